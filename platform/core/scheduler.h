#pragma once
// Runs routines and delayed calls for the World (frame step 7: delayed calls that
// are due, then routines that are due).
//
// Resume rule: a wait of s seconds started when the clock read t0 resumes in the
// routine phase of the first later frame whose clock reads at least t0 + s (within
// kTimeEpsilon). nextFrame() resumes in the next frame. Delayed calls follow the same
// rule. Nothing started or rescheduled during a frame runs again in that frame.
//
// Each owner's routines and delayed calls are linked from the owner, so stopping,
// cancelling or dropping them costs what that owner has, not what the world has; the
// entries are reused, so a steady game that keeps starting delayed calls allocates
// nothing for them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/time/routine.h"
#include "platform/time/routine_state.h"
#include "platform/time/time.h"

namespace platform {

namespace detail {
// A routine or a delayed call, in its owner's list while it is live.
struct ScheduledEntry {
    const Object* owner = nullptr;  // null once unlinked
    Handle ownerHandle;
    ScheduledEntry* prevOfOwner = nullptr;
    ScheduledEntry* nextOfOwner = nullptr;
    bool isRoutine = false;
};
}  // namespace detail

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the body at once up to its first co_await. The returned handle is empty
    // when the routine already ended.
    RoutineHandle start(const Object& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Object& owner);
    [[nodiscard]] bool isRunning(RoutineHandle handle) const;
    [[nodiscard]] std::size_t routineCount() const;

    void invoke(const Object& owner, std::string_view name, double delay, double rate,
                std::function<void()> fn);
    void cancelInvoke(const Object& owner, std::string_view name);  // empty name: every call of the owner
    [[nodiscard]] bool isInvoking(const Object& owner, std::string_view name) const;  // empty name: any

    // Forgets everything of an owner that is being freed (costs what the owner has).
    void dropOwner(const Object& owner);
    // Frame step 7.
    void runDueInvokes();
    void resumeDueRoutines();

private:
    // A started routine: its coroutine state and the component that owns it.
    struct RoutineEntry : detail::RoutineState, detail::ScheduledEntry {};
    struct InvokeEntry : detail::ScheduledEntry {
        std::string name;
        double due = 0;
        double rate = 0;
        std::int64_t frame = 0;
        std::function<void()> fn;
        bool cancelled = false;
    };

    static void link(const Object& owner, detail::ScheduledEntry& e);
    static void unlink(detail::ScheduledEntry& e);
    bool ownerLive(const detail::ScheduledEntry& e) const;
    void kill(RoutineEntry& s);
    void cancel(InvokeEntry& e);
    void compactRoutines();

    const Clock& clock_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<InvokeEntry>> invokes_;
    // Finished entries kept for reuse.
    std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;
    std::vector<std::unique_ptr<InvokeEntry>> spareInvokes_;
    std::uint64_t nextId_ = 0;
    bool routinesDirty_ = false;
    bool invokesDirty_ = false;
    int resumeDepth_ = 0;
};

}  // namespace platform
