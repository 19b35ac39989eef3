// The engine's own behaviour headless: pause as a backgrounded app, end-of-frame
// preference commits, and the harness's input and stepping.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/testing/harness.h"

using namespace platform;
using platform::testing::Harness;

namespace {

// Its update count shows whether game code ran in a frame, which is how the pause test detects the
// freeze.
class Counter : public Component {
public:
    int updates = 0, taps = 0;

protected:
    void update() override {
        ++updates;
        if (Input::getMouseButtonDown(0)) ++taps;
    }
};

// What a zoom control reads: the right button held, the wheel.
class ZoomProbe : public Component {
public:
    int rightDowns = 0, rightUps = 0, rightHeldFrames = 0, leftDowns = 0;
    float wheel = 0;
    glm::vec2 pressedAt{-1};

protected:
    void update() override {
        // Down and up are true in a single frame, while the plain query holds for as long as the
        // button does. The comma puts both actions under the if.
        if (Input::getMouseButtonDown(1)) ++rightDowns, pressedAt = Input::mousePosition();
        if (Input::getMouseButtonUp(1)) ++rightUps;
        if (Input::getMouseButton(1)) ++rightHeldFrames;
        if (Input::getMouseButtonDown(0)) ++leftDowns;
        wheel += Input::mouseScrollDelta().y;
    }
};

// pausedFrame() is called in paused frames alone, render() in both kinds, so the two counts
// together tell them apart.
class OverlayProbe : public System {
public:
    int pausedFrames = 0, renders = 0;
    void pausedFrame(double) override { ++pausedFrames; }
    void render() override { ++renders; }
};

}  // namespace

TEST(Engine, PauseFreezesTheGameButOverlaysStillRun) {
    Harness h;
    Counter* c = nullptr;
    // The scene owns the component; the test borrows the pointer and may use it only while the
    // scene is loaded.
    h.loadBuilt("S", [&](SceneBuilder& b) { c = &b.object("C").add<Counter>(); });
    OverlayProbe overlay;
    h.world().addSystem(overlay, 95);
    std::vector<bool> changes;
    h.engine().pausedChanged().add([&](bool p) { changes.push_back(p); });

    h.step(2);
    const double t = Time::time();
    h.engine().pause("ad");
    // The engine is already paused, so this second reason must not notify the listener again.
    h.engine().pause("focus");
    h.step(10);
    EXPECT_EQ(c->updates, 2);
    EXPECT_EQ(Time::time(), t) << "time is frozen";
    EXPECT_EQ(overlay.pausedFrames, 10);
    // Two live frames plus ten paused ones.
    EXPECT_EQ(overlay.renders, 12);
    h.engine().resume("ad");
    EXPECT_TRUE(h.engine().paused()) << "reasons nest";
    h.engine().resume("focus");
    h.step();
    EXPECT_EQ(c->updates, 3);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // The overlay is declared after the harness and destroyed before it, so the world must let go
    // of it here.
    h.world().removeSystem(overlay);
}

TEST(Engine, WritesOfAFrameAreCommittedAtItsEnd) {
    Harness h;
    h.loadBuilt("S", [](SceneBuilder&) {});
    // Written between frames, so the value stays pending until the next step reaches its end.
    Prefs::setInt("Coins", 5);
    EXPECT_TRUE(h.prefs().dirty());
    h.step();
    EXPECT_FALSE(h.prefs().dirty());
    EXPECT_EQ(Prefs::getInt("Coins"), 5);
}

// What a quit asks to keep is in the file at once, and what the last onDestroy
// callbacks write while the engine shuts down is committed too.
TEST(Engine, QuitAndShutdownCommitThePreferenceFile) {
    struct SavesOnExit : Component {
        void onDestroy() override { Prefs::setInt("SavedOnExit", 7); }
    };
    // The process id keeps test runs that share the temporary folder apart.
    const auto dir = std::filesystem::temp_directory_path() / ("engine-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.db";
    // Opens the file through a second store, so it sees what was committed rather than the
    // engine's pending writes. A result of -1 means the key is absent.
    auto stored = [&](std::string_view key) {
        auto reader = PrefsStore::openFile(file);
        return reader->getInt(key, -1);
    };
    {
        EngineConfig config;
        config.prefsFile = file;
        config.buildList = {{"S", [](SceneBuilder& b) { b.object("Saver").add<SavesOnExit>(); }}};
        Engine engine(std::move(config));
        ASSERT_TRUE(engine.start(0));
        engine.step();
        // Written after the step, so no frame end follows and only the quit can have saved it.
        Prefs::setInt("Coins", 12);
        engine.quit();
        EXPECT_EQ(stored("Coins"), 12) << "committed by the quit, before the frame ends";
    }
    // Checked after the block closes, because onDestroy runs, and its write is committed, inside
    // the engine's destructor.
    EXPECT_EQ(stored("SavedOnExit"), 7);
    std::filesystem::remove_all(dir);
}

TEST(Harness, TapsReachGameCodeAndSecondsBecomeWholeFrames) {
    Harness h;
    Counter* c = nullptr;
    h.loadBuilt("S", [&](SceneBuilder& b) { c = &b.object("C").add<Counter>(); });
    // No step follows before the check, so tap() itself has to run the frame that delivers the
    // press.
    h.tap({100, 100});
    EXPECT_EQ(c->taps, 1) << "press and release inside one frame still count as a press";
    const auto frame = Time::frameCount();
    h.stepSeconds(0.5);
    // Half a second at 60 frames per second is 30 frames.
    EXPECT_EQ(Time::frameCount() - frame, 30);
    EXPECT_TRUE(h.stepUntil([&] { return c->updates >= 40; }));
    h.engine().requestScreenshot("nothing.png");
    EXPECT_TRUE(h.logged("headless"));
}

TEST(Harness, InjectsAnyMouseButtonAndTheWheel) {
    Harness h;
    ZoomProbe* z = nullptr;
    h.loadBuilt("S", [&](SceneBuilder& b) { z = &b.object("Z").add<ZoomProbe>(); });
    h.mouseDown(1, {300, 200});
    h.step(5);
    EXPECT_EQ(z->rightDowns, 1);
    // The frame of the press already counts as held, so five steps give five.
    EXPECT_EQ(z->rightHeldFrames, 5);
    EXPECT_EQ(z->pressedAt, glm::vec2(300, 200));
    h.mouseUp(1, {300, 200});
    h.step();
    EXPECT_EQ(z->rightUps, 1);
    // In the frame of the release the button no longer reads as held, so the count stays at five.
    EXPECT_EQ(z->rightHeldFrames, 5);
    h.click(1, {10, 10});
    EXPECT_EQ(z->rightDowns, 2);
    EXPECT_EQ(z->rightUps, 2);
    EXPECT_EQ(z->leftDowns, 0) << "the right button is no tap";
    h.wheel(2);
    // Turns made before a step add up: 2 and -0.5 reach the probe as 1.5.
    h.wheel(-0.5f);
    h.step();
    EXPECT_FLOAT_EQ(z->wheel, 1.5f);
    h.step();
    EXPECT_FLOAT_EQ(z->wheel, 1.5f) << "a turn is reported in one frame only";
}
