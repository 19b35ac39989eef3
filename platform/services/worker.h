#pragma once
// The worker threads vendor SDK stand-ins run their work and callbacks on.
//
// Real SDKs answer on threads of their own; so do ours, which keeps game code honest
// about marshalling to the main thread (World::post). Jobs may be delayed (a simulated
// network round trip). Process-wide; the threads are joined at exit, when queued jobs
// that have not started are dropped and `shuttingDown()` turns true so long transfers
// can give up early.

#include <chrono>
#include <functional>

namespace platform::services {

class WorkerPool {
public:
    using Job = std::function<void()>;

    // Runs `job` on a worker as soon as one is free.
    static void post(Job job);
    // Runs `job` on a worker once `seconds` of real time have passed.
    static void postAfter(double seconds, Job job);

    // Blocks until no job is queued, delayed or running (tests), or `timeout` passed.
    // True when idle.
    static bool waitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // True from the start of process teardown on.
    static bool shuttingDown();

    // True on a worker thread of this pool.
    static bool onWorker();
};

}  // namespace platform::services
