// Time, routines, delayed calls, the post queue and scene loads.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/scenes/scene_manager.h"
#include "platform/testing/harness.h"

using namespace platform;
using platform::testing::Harness;

namespace {

// The probe component for the time tests. Its routines write a log line on either side of each
// await, so a test reads from log how far a routine got and from resumedFrame in which frame it
// woke.
class Timed : public Component {
public:
    std::vector<std::string> log;
    // Stays -1 until waitThenMark gets past its wait, which lets a test tell "not resumed yet"
    // from any real frame number.
    std::int64_t resumedFrame = -1;
    int fixedSteps = 0;

    Routine waitThenMark(double seconds) {
        log.push_back("before");
        co_await wait(seconds);
        resumedFrame = Time::frameCount();
        log.push_back("after");
    }
    Routine realtime(double seconds) {
        co_await waitRealtime(seconds);
        log.push_back("realtime");
    }
    // Awaits another routine, so the log shows that inner starts at once, inside the same call,
    // and that outer goes on only after inner has ended.
    Routine outer() {
        log.push_back("outer-begin");
        co_await inner();
        log.push_back("outer-end");
    }
    Routine inner() {
        log.push_back("inner-begin");
        co_await nextFrame();
        log.push_back("inner-end");
    }
    Routine untilFlag() {
        co_await waitUntil([this] { return flag; });
        log.push_back("flag");
    }
    // Counts its first tick inside startRoutine, before the first await, then one per resumed
    // frame. It never ends by itself, so a tick count that stands still means the routine was
    // stopped.
    Routine forever() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
    bool flag = false;
    int ticks = 0;

protected:
    void fixedUpdate() override { ++fixedSteps; }
};

// Gives every test its own engine and a scene holding one object "T" with a Timed on it. The raw
// pointer t is taken while the scene is built and must not be used once a test has destroyed that
// object.
struct TimeFixture : ::testing::Test {
    Harness h;
    Timed* t = nullptr;
    void SetUp() override {
        h.loadBuilt("S", [this](SceneBuilder& b) { t = &b.object("T").add<Timed>(); });
    }
};

}  // namespace

TEST_F(TimeFixture, WaitResumesOnTheFirstFrameWhoseClockReachesItsEnd) {
    struct Case {
        double seconds;
        int frames;  // frames after the start frame at 1/60 s
    };
    // At 1/60 s a frame, 29 frames make 0.483 s and 30 make 0.5 s, so 0.49 and 0.5 both resume on
    // frame 30. A wait of zero still gives up the current frame and resumes on the next one.
    for (Case c : {Case{0.5, 30}, Case{0.49, 30}, Case{1.0 / 60.0, 1}, Case{0.0, 1}, Case{1.0, 60}}) {
        t->log.clear();
        t->resumedFrame = -1;
        const std::int64_t startFrame = Time::frameCount();
        t->startRoutine(t->waitThenMark(c.seconds));
        EXPECT_EQ(t->log, std::vector<std::string>{"before"}) << "runs synchronously to its first await";
        // Stops one frame short of the expected one to catch an early resume; for the one-frame
        // cases this steps zero frames.
        h.step(c.frames - 1);
        EXPECT_EQ(t->resumedFrame, -1) << c.seconds << " s resumed early";
        h.step();
        EXPECT_EQ(t->resumedFrame, startFrame + c.frames) << c.seconds << " s";
    }
}

TEST_F(TimeFixture, TimeScaleZeroStallsScaledWaitsAndFixedStepsButNotRealtime) {
    t->startRoutine(t->waitThenMark(0.1));
    t->startRoutine(t->realtime(0.1));
    const int fixedBefore = t->fixedSteps;
    Time::setTimeScale(0);
    // 30 frames are 0.5 s of real time, well past the realtime wait of 0.1 s, while the scaled
    // clock does not move at all. That is why "realtime" is logged and "after" is not.
    h.step(30);
    EXPECT_EQ(t->log, (std::vector<std::string>{"before", "realtime"}));
    EXPECT_EQ(t->fixedSteps, fixedBefore);
    EXPECT_EQ(Time::deltaTime(), 0.0);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 60.0, 1e-12);
    Time::setTimeScale(1);
    // The scaled wait still has its full 0.1 s to go: 7 frames give 0.117 s, one frame more than
    // the 6 that add up to 0.1 s.
    h.step(7);
    EXPECT_EQ(t->log.back(), "after");
}

TEST_F(TimeFixture, TimeScaleRefusesValuesThatCannotBeStepped) {
    struct Case {
        double asked, kept;
    };
    // Negative values and NaN become 0, while positive infinity is ignored and the earlier scale
    // stays.
    const double inf = std::numeric_limits<double>::infinity();
    for (Case c :
         {Case{2.0, 2.0}, Case{-1.0, 0.0}, Case{std::nan(""), 0.0}, Case{inf, 0.5}, Case{-inf, 0.0}}) {
        // Sets a known scale first, so that a kept 0.5 can only mean the request was ignored, not
        // clamped.
        Time::setTimeScale(0.5);
        Time::setTimeScale(c.asked);
        EXPECT_EQ(Time::timeScale(), c.kept) << c.asked;
        h.step();  // an endless time scale would never finish its fixed steps
        EXPECT_TRUE(std::isfinite(Time::time())) << c.asked;
    }
    Time::setTimeScale(1);
}

TEST_F(TimeFixture, FixedStepsFollowTheAccumulatorAndFrameDeltaIsCapped) {
    const int before = t->fixedSteps;
    // The frame rate and the fixed rate differ: 60 frames of 1/60 s feed the accumulator 1 s,
    // which is 50 steps of 0.02 s, so some frames run no fixed step.
    h.step(60);  // one second at 0.02 s steps
    EXPECT_EQ(t->fixedSteps - before, 50);
    Clock& clock = h.world().clock();
    const double timeBefore = clock.time;
    // A frame of 5 s may move the clock only by maximumDeltaTime; without the cap one long stall
    // would be followed by 250 fixed steps at 0.02 s.
    h.world().step(5.0);  // a stall
    EXPECT_NEAR(clock.time - timeBefore, clock.maximumDeltaTime, 1e-12);
}

TEST_F(TimeFixture, SubRoutinesRunToTheirEndAndStopAllEndsEverything) {
    t->startRoutine(t->outer());
    EXPECT_EQ(t->log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    // One frame finishes both routines: when inner ends, outer carries on in the same frame
    // instead of waiting for the next one.
    h.step();
    EXPECT_EQ(t->log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));

    auto handle = t->startRoutine(t->forever());
    t->startRoutine(t->untilFlag());
    h.step(3);
    EXPECT_TRUE(t->isRoutineRunning(handle));
    // Stops one routine by its handle while untilFlag keeps waiting on the same component; the
    // flag check further down shows that the second one was left alone.
    t->stopRoutine(handle);
    const int ticks = t->ticks;
    h.step(3);
    EXPECT_EQ(t->ticks, ticks);
    t->flag = true;
    h.step();
    EXPECT_EQ(t->log.back(), "flag");

    t->startRoutine(t->forever());
    t->stopAllRoutines();
    // Already counts the tick that forever made inside startRoutine, so any later change would
    // come from a resumed frame.
    const int after = t->ticks;
    h.step(2);
    EXPECT_EQ(t->ticks, after);
}

TEST_F(TimeFixture, DeactivationStopsRoutinesButNotDelayedCallsAndDisableStopsNeither) {
    int calls = 0;
    t->startRoutine(t->forever());
    t->invoke("Ping", 0.1, [&] { ++calls; });
    t->setEnabled(false);
    // With the tick made at the start, two frames bring the count to 3 if the disabled component's
    // routine keeps running.
    h.step(2);
    EXPECT_GT(t->ticks, 1) << "enabled = false keeps routines running";
    t->gameObject().setActive(false);
    const int ticks = t->ticks;
    // The call is due at 0.1 s, about frame 6. Two frames have passed, so it falls inside these
    // ten, while the object is inactive.
    h.step(10);
    EXPECT_EQ(t->ticks, ticks);
    EXPECT_EQ(calls, 1) << "the delayed call kept its schedule on the inactive object";
    EXPECT_FALSE(t->startRoutine(t->forever())) << "refused on an inactive object";
    EXPECT_TRUE(h.logged("inactive"));
}

TEST_F(TimeFixture, DelayedCallsByNameCanBeCancelledAndRepeat) {
    int once = 0, repeats = 0;
    t->invoke("Once", 0.5, [&] { ++once; });
    // With no initial delay and a period of 0.25 s, about three calls fit in the 30 frames stepped
    // below. The check asks for at least two, so it does not depend on whether the call due at the
    // very end makes it in.
    t->invokeRepeating("Tick", 0.0, 0.25, [&] { ++repeats; });
    EXPECT_TRUE(t->isInvoking("Once"));
    h.step(29);
    EXPECT_EQ(once, 0);
    h.step();
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(t->isInvoking("Once"));
    t->cancelInvoke("Tick");
    const int r = repeats;
    h.step(60);
    EXPECT_EQ(repeats, r);
    EXPECT_GE(r, 2);
}

// A routine or delayed call that ends itself from its own code: the frame or the call
// must stay alive until it returns, and nothing runs again afterwards.
TEST_F(TimeFixture, RoutinesAndDelayedCallsThatStopThemselvesFromTheirOwnCode) {
    struct Self : Component {
        // Assigned only when startRoutine returns, which is after the body has run to its first
        // await. A body that stops itself by handle must therefore not do so in its first step.
        RoutineHandle handle;
        int steps = 0;
        Routine stopsByHandle() {
            for (;;) {
                ++steps;
                // Stopping does not cut the body off here: it runs on to the next await, suspends
                // there and is not resumed, so steps stays at 3.
                if (steps == 3) stopRoutine(handle);
                co_await nextFrame();
            }
        }
        Routine stopsInItsPredicate() {
            // Captures enough that the predicate lives on the heap, so a predicate freed
            // while it runs shows under the address sanitizer.
            std::array<int, 16> limit{};
            limit.back() = 100;
            co_await waitUntil([this, limit] {
                ++steps;
                // Stops the routine while its own predicate is still on the call stack. The
                // predicate then reads its captured limit once more, so it has to outlive the
                // stop.
                if (steps == 3) stopAllRoutines();
                return steps > limit.back();
            });
            steps = 1000;  // never reached
        }
        // The stop comes from the inner routine but must end the outer one too. If the outer loop
        // went on, it would call this again and steps would pass 1.
        Routine innerStops() {
            ++steps;
            co_await nextFrame();
            stopAllRoutines();
            co_await nextFrame();
            steps = 1000;
        }
        Routine stopsInsideASubRoutine() {
            for (;;) {
                co_await innerStops();
                co_await nextFrame();
            }
        }
    };
    struct Case {
        const char* what;
        Routine (Self::*body)();
        int steps;
    };
    // The count is the last step each body may reach. Six frames leave room for more, so a routine
    // that survived its own stop would show a higher number or 1000.
    for (Case c : {Case{"by its handle", &Self::stopsByHandle, 3},
                   Case{"in its waitUntil predicate", &Self::stopsInItsPredicate, 3},
                   Case{"inside a sub-routine", &Self::stopsInsideASubRoutine, 1}}) {
        auto& s = t->gameObject().add<Self>();
        s.handle = s.startRoutine((s.*c.body)());
        h.step(6);
        EXPECT_EQ(s.steps, c.steps) << c.what;
        EXPECT_FALSE(s.isRoutineRunning(s.handle)) << c.what;
        // Removes the component and lets a frame sweep it, so the next case starts with a single
        // fresh Self on the object.
        destroy(s);
        h.step();
    }

    int repeats = 0, restarted = 0;
    // Cancels itself during its second call, so the count must stay at 2 for the rest of the 60
    // frames.
    t->invokeRepeating("Tick", 0, 0.05, [&] {
        if (++repeats == 2) t->cancelInvoke("Tick");
    });
    // The first call raises the count to 1 and schedules a replacement under the same name; the
    // replacement raises it to 2 and schedules nothing. A total of 2 shows that finishing the
    // first call did not remove the new one.
    t->invoke("Again", 0.1, [&] {
        // Rescheduling itself by name from inside: the new call waits its full delay.
        if (++restarted < 3) t->invoke("Again", 0.1, [&] { ++restarted; });
    });
    h.step(60);
    EXPECT_EQ(repeats, 2);
    EXPECT_FALSE(t->isInvoking("Tick"));
    EXPECT_EQ(restarted, 2);
}

TEST_F(TimeFixture, RoutinesOfADestroyedOwnerAreNeverResumed) {
    t->startRoutine(t->forever());
    t->startRoutine(t->outer());  // waiting inside a sub-routine: both frames go (LeakSanitizer)
    destroy(t->gameObject());
    h.step(3);  // would crash under ASan if the frame were resumed
    EXPECT_EQ(h.find("T"), nullptr);
}

TEST_F(TimeFixture, PostedCallsRunOnTheMainThreadAndDropWhenTheOwnerIsGone) {
    std::atomic<int> ran{0};
    const auto mainThread = std::this_thread::get_id();
    bool onMain = false;
    Ref<Object> owner(t);
    std::thread worker([&] {
        h.world().post([&] {
            onMain = std::this_thread::get_id() == mainThread;
            ++ran;
        });
        // Tied to an owner, unlike the post above: it runs only if that object still exists when
        // the queue is drained.
        h.world().post(owner, [&] { ++ran; });
    });
    // Joining first ensures both calls are queued before the step below, so the result does not
    // depend on thread timing.
    worker.join();
    destroy(t->gameObject());
    h.step();  // the destroy is swept at the end of this frame; both calls run first
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(onMain);
    h.world().post(owner, [&] { ++ran; });
    h.step();
    EXPECT_EQ(ran, 2) << "the owner is gone";
}

// ---- scene loads ----------------------------------------------------------------

namespace {

// One list for the component hooks and the sceneLoaded listener, so their order relative to each
// other can be checked. The order test clears it after its first scene has settled.
std::vector<std::string> gOrder;

class Marker : public Component {
public:
    std::string id;

protected:
    void awake() override { gOrder.push_back(gameObject().name() + ".awake"); }
    void start() override { gOrder.push_back(gameObject().name() + ".start"); }
    void onDestroy() override { gOrder.push_back(gameObject().name() + ".destroy"); }
};

std::vector<SceneEntry> threeScenes() {
    auto scene = [](std::string name) {
        // The builder captures the name by value because it runs later, when the lambda's own
        // parameter is gone.
        return SceneEntry{name, [name](SceneBuilder& b) { b.object(name + "Obj").add<Marker>(); }};
    };
    return {scene("Zero"), scene("One"), scene("Two")};
}

}  // namespace

TEST(SceneLoads, ImmediateLoadOrderAndLastRequestWins) {
    Harness h({.buildList = threeScenes()});
    ASSERT_TRUE(h.load(0));
    // Lets the first scene run its start before the list is cleared, so only events of the load
    // under test are recorded.
    h.step();
    gOrder.clear();
    h.world().scenes().sceneLoaded().add([](Scene& s) { gOrder.push_back("loaded:" + s.name()); });
    EXPECT_FALSE(SceneManager::isLoadPending());
    SceneManager::loadScene(1);
    // Replaces the pending request for "One" before the frame ends, so no "OneObj" line may appear
    // in the list.
    SceneManager::loadScene("Two");
    EXPECT_EQ(h.activeSceneName(), "Zero") << "applied at the end of the frame";
    EXPECT_TRUE(SceneManager::isLoadPending());
    h.step();
    EXPECT_FALSE(SceneManager::isLoadPending());
    EXPECT_EQ(gOrder, (std::vector<std::string>{"ZeroObj.destroy", "TwoObj.awake", "loaded:Two"}));
    // Objects of the new scene are woken during the load, but their start waits for the following
    // frame.
    h.step();
    EXPECT_EQ(gOrder.back(), "TwoObj.start");
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 2);
}

TEST(SceneLoads, UnknownSceneIsAnErrorLineAndNoLoad) {
    Harness h({.buildList = threeScenes()});
    h.load(0);
    SceneManager::loadScene("Nowhere");
    // The build list has indices 0 to 2, so 7 is out of range; it must be refused just like an
    // unknown name.
    SceneManager::loadScene(7);
    EXPECT_EQ(SceneManager::loadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(SceneManager::isLoadPending());
    h.step(2);
    EXPECT_EQ(h.activeSceneName(), "Zero");
    EXPECT_TRUE(h.logged("Nowhere"));
}

TEST(SceneLoads, BackgroundLoadReportsProgressAndIsDoneWhenActiveAndCanBeReplaced) {
    Harness h({.buildList = threeScenes()});
    h.load(0);
    auto op = SceneManager::loadSceneAsync(1);
    ASSERT_TRUE(op);
    float last = -1;
    int frames = 0;
    // The limit of 100 frames keeps a load that never finishes from hanging the test; the isDone
    // check after the loop then fails instead.
    while (!op->isDone() && frames < 100) {
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        EXPECT_EQ(h.activeSceneName(), "Zero");
        EXPECT_TRUE(SceneManager::isLoadPending()) << "frame " << frames;
        h.step();
        ++frames;
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(SceneManager::isLoadPending());
    EXPECT_EQ(h.activeSceneName(), "One") << "done means the new scene is active";
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_GT(frames, 5) << "spread over frames so bars move";

    auto slow = SceneManager::loadSceneAsync(2);
    // Three frames are too few for the background load to finish, so the request below meets it
    // halfway and must cancel it.
    h.step(3);
    SceneManager::loadScene(0);
    h.step();
    EXPECT_TRUE(slow->cancelled());
    EXPECT_EQ(h.activeSceneName(), "Zero");
    h.step(60);
    EXPECT_EQ(h.activeSceneName(), "Zero") << "the cancelled load never lands";
}

namespace {
class Persistent : public Component {
public:
    int ticks = 0, invoked = 0;
    Routine count() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }

protected:
    // Both timers begin here, on the first frame after the load, so they are already running when
    // the test asks for the next scene.
    void start() override {
        startRoutine(count());
        invoke("Later", 0.5, [this] { ++invoked; });
    }
};
}  // namespace

TEST(SceneLoads, RoutinesAndDelayedCallsOfPersistentObjectsSurviveLoads) {
    std::vector<SceneEntry> list = threeScenes();
    // Replaces the builder of scene "Zero", which now creates only the object that outlives its
    // scene.
    list[0].build = [](SceneBuilder& b) {
        auto& g = b.object("Keeper");
        g.add<Persistent>();
        dontDestroyOnLoad(g);
    };
    Harness h({.buildList = list});
    h.load(0);
    h.step();
    auto* p = h.component<Persistent>("Keeper");
    ASSERT_NE(p, nullptr);
    SceneManager::loadScene(1);
    // The load lands at the end of the first of these frames, and the delayed call is due about 30
    // frames after start. It can therefore fire only if its schedule carried over, and the count
    // of exactly one shows it was not repeated.
    h.step(40);
    EXPECT_GE(p->ticks, 40);
    EXPECT_EQ(p->invoked, 1);
}
