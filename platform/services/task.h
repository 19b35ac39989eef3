#pragma once
// Tasks as the vendor SDKs hand them out: an operation that ends completed (with a
// result), faulted (with an error text) or canceled. Continuations attached with
// continueWith run on a worker thread (WorkerPool), never on the caller's thread, once
// the task has ended; attaching to an ended task schedules the continuation at once.
// Thread-safe.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/worker.h"

namespace platform::services {

enum class TaskStatus { Running, Completed, Faulted, Canceled };

struct Unit {};

template <class T = Unit>
class Task {
public:
    Task() : state_(std::make_shared<State>()) {}

    TaskStatus status() const {
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    // Ended in any way (the SDKs' "is completed").
    bool isCompleted() const { return status() != TaskStatus::Running; }
    bool isCompletedSuccessfully() const { return status() == TaskStatus::Completed; }
    bool isFaulted() const { return status() == TaskStatus::Faulted; }
    bool isCanceled() const { return status() == TaskStatus::Canceled; }

    // The result of a completed task; a default T otherwise.
    T result() const {
        std::lock_guard lock(state_->mutex);
        return state_->result ? *state_->result : T{};
    }
    // Why a faulted task failed; empty otherwise.
    std::string error() const {
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }

    // Runs `fn(task)` on a worker once the task has ended.
    void continueWith(std::function<void(const Task&)> fn) const {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status == TaskStatus::Running) {
                state_->continuations.push_back(std::move(fn));
                return;
            }
        }
        schedule(std::move(fn));
    }

    // Blocks until the task ends or `timeout` passes; true when it ended. Tests only:
    // game code never waits on the main thread.
    bool wait(std::chrono::milliseconds timeout) const {
        std::unique_lock lock(state_->mutex);
        return state_->ended.wait_for(lock, timeout,
                                      [this] { return state_->status != TaskStatus::Running; });
    }

    // Ending the task; only the first call counts.
    void complete(T value) const { finish(TaskStatus::Completed, std::move(value), {}); }
    void fail(std::string why) const { finish(TaskStatus::Faulted, std::nullopt, std::move(why)); }
    void cancel() const { finish(TaskStatus::Canceled, std::nullopt, {}); }

    static Task completed(T value) {
        Task t;
        t.complete(std::move(value));
        return t;
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable ended;
        TaskStatus status = TaskStatus::Running;
        std::optional<T> result;
        std::string error;
        std::vector<std::function<void(const Task&)>> continuations;
    };

    void finish(TaskStatus status, std::optional<T> value, std::string why) const {
        std::vector<std::function<void(const Task&)>> run;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != TaskStatus::Running) return;
            state_->status = status;
            state_->result = std::move(value);
            state_->error = std::move(why);
            run.swap(state_->continuations);
        }
        state_->ended.notify_all();
        for (auto& fn : run) schedule(std::move(fn));
    }

    void schedule(std::function<void(const Task&)> fn) const {
        WorkerPool::post([task = *this, fn = std::move(fn)] { fn(task); });
    }

    std::shared_ptr<State> state_;
};

}  // namespace platform::services
