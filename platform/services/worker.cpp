/*
 * Runs posted jobs on a fixed set of threads that share one heap ordered by due time. An immediate
 * job is simply one due now, so both ways of posting take the same path. One mutex guards the
 * heap, the running count and the stop flag, and it is released while a job runs. The pool is
 * built on first use and joined at process exit.
 */
#include "platform/services/worker.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/log.h"

namespace platform::services {

namespace {

using Clock = std::chrono::steady_clock;

// Kept outside the pool, so asking about shutdown does not start the threads.
std::atomic<bool> gShuttingDown{false};
thread_local bool tOnWorker = false;

class Pool {
public:
    Pool() {
        // The log is set up before the pool, so it is torn down after it: jobs still
        // finishing at exit may log.
        log::info("services: {} worker threads", kThreads);
        for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { run(); });
    }
    ~Pool() {
        gShuttingDown.store(true);
        {
            // Set under the lock, so a worker between its check of the flag and its wait cannot
            // miss the wake-up.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        // Jobs already running finish first, while the members they rely on are still alive.
        for (auto& t : threads_) t.join();
    }

    void post(Clock::time_point due, WorkerPool::Job job) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            jobs_.push_back({due, seq_++, std::move(job)});
            std::push_heap(jobs_.begin(), jobs_.end(), later);
        }
        wake_.notify_one();
    }

    bool waitIdle(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && running_ == 0; });
    }

private:
    static constexpr int kThreads = 4;
    struct Entry {
        Clock::time_point due;
        std::uint64_t seq;  // keeps jobs with the same due time in posting order
        WorkerPool::Job job;
    };
    // The standard heap keeps the greatest element in front, so ordering by "later" puts the
    // earliest job there. With equal due times, seq 3 runs before seq 4.
    static bool later(const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }

    void run() {
        tOnWorker = true;
        std::unique_lock lock(mutex_);
        for (;;) {
            if (stopping_) return;
            if (jobs_.empty()) {
                wake_.wait(lock);
                continue;
            }
            const auto due = jobs_.front().due;
            if (Clock::now() < due) {
                // A post or the stop can end this wait early, so the loop looks at the front again
                // instead of assuming the same job is due.
                wake_.wait_until(lock, due);
                continue;
            }
            std::pop_heap(jobs_.begin(), jobs_.end(), later);
            WorkerPool::Job job = std::move(jobs_.back().job);
            jobs_.pop_back();
            // Counted before the lock is released, so waitIdle() cannot see an empty heap and no
            // running job while this one is in hand.
            ++running_;
            // Unlocked so other workers can proceed and the job itself can post more work.
            lock.unlock();
            // A job that throws must not take the thread (and the process) with it.
            try {
                job();
            } catch (const std::exception& e) {
                log::error("services worker: a job failed: {}", e.what());
            } catch (...) {
                log::error("services worker: a job failed with an unknown error");
            }
            job = nullptr;  // release what it captured before reporting idle
            lock.lock();
            --running_;
            if (jobs_.empty() && running_ == 0) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Entry> jobs_;  // a min-heap on (due, seq)
    std::uint64_t seq_ = 0;
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

Pool& pool() {
    static Pool p;
    return p;
}

}  // namespace

void WorkerPool::post(Job job) {
    pool().post(Clock::now(), std::move(job));
}

void WorkerPool::postAfter(double seconds, Job job) {
    const auto delay =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(seconds, 0.0)));
    pool().post(Clock::now() + delay, std::move(job));
}

// Called from inside a job it can only time out, as that job counts as running.
bool WorkerPool::waitIdle(std::chrono::milliseconds timeout) {
    return pool().waitIdle(timeout);
}

bool WorkerPool::shuttingDown() {
    return gShuttingDown.load();
}

bool WorkerPool::onWorker() {
    return tOnWorker;
}

}  // namespace platform::services
