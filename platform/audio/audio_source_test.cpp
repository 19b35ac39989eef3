// Sources in a headless engine: the silent device advances playback by exactly the
// frame time, so clip ends and positions are known to the frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/system_order.h"
#include "platform/render/camera.h"
#include "platform/testing/harness.h"

using namespace platform;
using platform::testing::Harness;

namespace {

constexpr double kFrame = 1.0 / 60.0;  // 735 output frames at 44.1 kHz

// Makes a mono clip with the same value in every sample, so the expected output is just that value
// times the gains. The length is rounded, not truncated, because a product such as 0.1 * 44100 may
// land slightly beside the whole number.
AudioClipRef clipOf(double seconds, float value = 0.5f) {
    return AudioClip::create(
        "test", 1, std::vector<float>(static_cast<std::size_t>(std::lround(seconds * 44100)), value));
}

struct AudioScene {
    Harness h;
    AudioSource* source = nullptr;
    explicit AudioScene(AudioClipRef clip = nullptr, bool playOnAwake = false) {
        h.loadBuilt("Audio", [&](SceneBuilder& b) {
            source = &b.object("Speaker").add<AudioSource>();
            // Both fields are set while the scene is being built, because onEnable() reads them to
            // decide whether to play.
            source->clip = clip;
            source->playOnAwake = playOnAwake;
        });
    }
    AudioSystem& audio() { return AudioSystem::of(h.world()); }
    const std::vector<float>& lastBlock() {
        // A cast to a reference throws std::bad_cast on a mismatch, so a test that runs on another
        // device fails here instead of reading a wrong object.
        return dynamic_cast<audio::SilentAudioDevice&>(audio().device()).lastBlock();
    }
    float lastBlockPeak() {
        // The result is 0 for an empty block as well as for a silent one.
        float m = 0;
        for (float s : lastBlock()) m = std::max(m, std::fabs(s));
        return m;
    }
};

}  // namespace

TEST(AudioSource, ClipEndsOnTheFrameItsTimeRunsOut) {
    struct Case {
        double seconds;
        float pitch;
        int frames;  // frames after play() in which it is still playing
    };
    // At 735 output frames a step, 0.5 s is 22050 frames or 30 steps, so the clip still plays
    // after 29 and is over after 30. Pitch 2 halves that to 15 steps, pitch 0.5 doubles it to 60,
    // and 0.25 s at pitch 1 again takes 15.
    const Case cases[] = {{0.5, 1.f, 29}, {0.5, 2.f, 14}, {0.5, 0.5f, 59}, {0.25, 1.f, 14}};
    for (const Case& c : cases) {
        AudioScene s(clipOf(c.seconds));
        s.source->pitch = c.pitch;
        s.source->play();
        EXPECT_TRUE(s.source->isPlaying()) << "playing from the call on";
        s.h.step(c.frames);
        EXPECT_TRUE(s.source->isPlaying()) << c.seconds << " s at pitch " << c.pitch;
        // Position counts clip time, not elapsed time: 14 steps at pitch 2 are 0.233 s of output
        // but 0.467 s into the clip.
        EXPECT_NEAR(s.source->time(), c.frames * kFrame * c.pitch, 1e-4);
        s.h.step();
        EXPECT_FALSE(s.source->isPlaying()) << c.seconds << " s at pitch " << c.pitch;
        EXPECT_EQ(s.source->time(), 0.0);
        EXPECT_EQ(s.audio().voicesInUse(), 0);
    }
}

TEST(AudioSource, PlayRestartsAndLoopKeepsGoing) {
    AudioScene s(clipOf(0.5));
    s.source->play();
    s.h.step(20);
    s.source->play();
    EXPECT_EQ(s.source->time(), 0.0) << "play() starts over";
    s.h.step(1);
    EXPECT_NEAR(s.source->time(), kFrame, 1e-4);
    EXPECT_EQ(s.audio().voicesInUse(), 1) << "the old voice was let go";

    s.source->loop = true;  // switched on while playing
    s.h.step(45);
    EXPECT_TRUE(s.source->isPlaying());
    // One step before the loop was switched on plus 45 after make 46 steps. The clip is 30 steps
    // long, so playback stands 16 steps into its second pass.
    EXPECT_NEAR(s.source->time(), 46 * kFrame - 0.5, 1e-4) << "wrapped past the end";
    s.source->loop = false;
    // 14 steps of this pass remain, so 30 are enough to reach the end and to show that no third
    // pass begins.
    s.h.step(30);
    EXPECT_FALSE(s.source->isPlaying()) << "with loop off it ends at the next end";
}

TEST(AudioSource, OneShotsOverlapTheMainVoiceAndEachOther) {
    AudioScene s(clipOf(1.0, 0.1f));
    s.source->play();
    auto shot = clipOf(0.1, 0.2f);
    s.source->playOneShot(shot);
    s.source->playOneShot(shot, 0.5f);
    s.h.step();
    EXPECT_EQ(s.audio().voicesInUse(), 3);
    // The main voice gives 0.1, the first shot 0.2, and the second 0.2 times its scale of 0.5,
    // which adds up to 0.4.
    EXPECT_NEAR(s.lastBlock()[0], 0.1f + 0.2f + 0.1f, 1e-6) << "all three heard together";
    // A shot of 0.1 s lasts 6 steps; 7 have now run since both were started, while the main clip
    // needs 60.
    s.h.step(6);
    EXPECT_EQ(s.audio().voicesInUse(), 1) << "one-shots free their voices when done";
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_NEAR(s.source->time(), 7 * kFrame, 1e-4) << "one-shots do not disturb the main voice";

    // A one-shot alone counts as playing, and stop() ends it.
    s.source->stop();
    s.source->playOneShot(shot);
    EXPECT_TRUE(s.source->isPlaying());
    s.source->stop();
    EXPECT_FALSE(s.source->isPlaying());
    // isPlaying() must turn false at the call to stop(), whereas the voice count is checked after
    // a frame has run.
    s.h.step();
    EXPECT_EQ(s.audio().voicesInUse(), 0);
}

TEST(AudioSource, PauseHoldsThePositionAndUnpauseGoesOn) {
    AudioScene s(clipOf(1.0));
    s.source->play();
    s.h.step(10);
    s.source->pause();
    EXPECT_FALSE(s.source->isPlaying());
    s.h.step(20);
    // pause() keeps the main voice's index, so time() still answers with the held position,
    // although isPlaying() is false.
    EXPECT_NEAR(s.source->time(), 10 * kFrame, 1e-4);
    EXPECT_EQ(s.lastBlockPeak(), 0.f);
    s.source->unpause();
    s.h.step(5);
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_NEAR(s.source->time(), 15 * kFrame, 1e-4);
}

TEST(AudioSource, VolumeMuteAndListenerVolumeReachTheOutput) {
    AudioScene s(clipOf(1.0, 0.5f));
    s.source->play();
    s.h.step();
    EXPECT_FLOAT_EQ(s.lastBlock()[0], 0.5f);
    s.source->volume = 0.5f;
    // Gain changes glide, so after each change the test takes two steps and reads the last sample
    // of the block, when the new gain has been reached.
    s.h.step(2);
    EXPECT_FLOAT_EQ(s.lastBlock().back(), 0.25f);
    s.source->mute = true;
    s.h.step(2);
    EXPECT_EQ(s.lastBlock().back(), 0.f);
    EXPECT_TRUE(s.source->isPlaying()) << "muted sources keep playing";
    s.source->mute = false;
    AudioListener::setVolume(0.5f);
    s.h.step(2);
    // Clip value 0.5, source volume 0.5 and listener volume 0.5 multiply to 0.125.
    EXPECT_FLOAT_EQ(s.lastBlock().back(), 0.125f);
    AudioListener::setVolume(7.f);
    EXPECT_EQ(AudioListener::volume(), 1.f) << "clamped";
    // Broken values (a corrupt saved volume, say) never reach the mix.
    AudioListener::setVolume(std::nanf(""));
    // NaN is not clamped to a bound here: the last good value, 1, has to stay.
    EXPECT_EQ(AudioListener::volume(), 1.f);
    s.source->volume = std::nanf("");
    s.source->pitch = std::nanf("");
    s.source->playOneShot(clipOf(0.5, 0.5f), std::nanf(""));
    s.h.step(2);
    // ASSERT stops at the first bad sample; EXPECT would report each one in the block. A NaN
    // volume must come out as silence, while the voice itself goes on playing.
    for (float v : s.lastBlock()) ASSERT_EQ(v, 0.f);
    EXPECT_TRUE(s.source->isPlaying());
}

// Neither scene has a source, so the volume has to last without one to hold it.
TEST(AudioSource, ListenerVolumeSurvivesSceneLoads) {
    Harness h;
    h.loadBuilt("A", [](SceneBuilder&) {});
    AudioListener::setVolume(0.f);
    h.step();
    h.loadBuilt("B", [](SceneBuilder&) {});
    h.step();
    EXPECT_EQ(AudioListener::volume(), 0.f);
}

TEST(AudioSource, NoClipPlaysNothingSilently) {
    AudioScene s;
    // Drops the lines logged while the scene was loading, so the final check sees just what the
    // two play calls wrote.
    s.h.clearLog();
    s.source->play();
    s.source->playOneShot(nullptr);
    s.h.step();
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.audio().voicesInUse(), 0);
    EXPECT_TRUE(s.h.logLines().empty());
}

TEST(AudioSource, PlayOnAwakeAndDisableStops) {
    AudioScene s(clipOf(1.0), true);
    EXPECT_TRUE(s.source->isPlaying()) << "played when enabled";
    s.h.step(3);
    s.source->gameObject().setActive(false);
    // No step is needed for this, since onDisable() calls stop() directly.
    EXPECT_FALSE(s.source->isPlaying());
    s.h.step();
    EXPECT_EQ(s.audio().voicesInUse(), 0);
    s.source->gameObject().setActive(true);
    EXPECT_TRUE(s.source->isPlaying()) << "enabled again: starts again";
    EXPECT_EQ(s.source->time(), 0.0);
}

// Both clips last 60 steps and just 3 are run, so they would still be heard if destroying the
// object did not end them.
TEST(AudioSource, DestroyedSourceLetsItsVoicesGo) {
    AudioScene s(clipOf(1.0));
    s.source->play();
    s.source->playOneShot(clipOf(1.0));
    s.h.step();
    platform::destroy(s.source->gameObject());
    s.h.step(2);
    EXPECT_EQ(s.audio().voicesInUse(), 0);
    EXPECT_EQ(s.lastBlockPeak(), 0.f);
}

TEST(AudioSource, ClipAtPointFreesItselfWhenDone) {
    AudioScene s;
    AudioSource::playClipAtPoint(clipOf(0.25), {1, 2, 3}, 0.5f);
    GameObject* temp = s.h.find("One shot audio");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->transform().position(), glm::vec3(1, 2, 3));
    // The raw pointer would dangle once the object is destroyed, while the Ref then tests as
    // empty.
    Ref<GameObject> ref(temp);
    Time::setTimeScale(0);  // audio runs in real time; a frozen game still frees it
    // The clip lasts 15 steps: after 14 the object must still exist, and after 16 it must be gone.
    s.h.step(14);
    EXPECT_TRUE(ref);
    s.h.step(2);
    EXPECT_FALSE(ref) << "destroyed once the clip ended";
    Time::setTimeScale(1);
}

// A sound at a point fades and pans for the main camera; 2D sources do not.
TEST(AudioSource, ClipsAtAPointAreHeardFromTheMainCamera) {
    Harness h;
    GameObject* eye = nullptr;
    AudioSource* music = nullptr;
    h.loadBuilt("Room", [&](SceneBuilder& b) {
        eye = &b.object("Eye").setTag(kMainCameraTag);
        eye->add<render::Camera>();
        music = &b.object("Music").at({40, 0, 0}).add<AudioSource>();
        music->playOnAwake = false;
        music->clip = clipOf(2.0, 0.25f);
    });
    auto& device = dynamic_cast<audio::SilentAudioDevice&>(AudioSystem::of(h.world()).device());
    auto lastFrame = [&] {
        const auto& block = device.lastBlock();
        // Samples are interleaved left, right, so x is the left ear and y the right ear of the
        // last output frame.
        return glm::vec2(block[block.size() - 2], block.back());
    };
    // The factor for the ear turned away from a sound that is fully to one side; the near ear gets
    // the distance gain unreduced.
    const float far = 1 - audio::kPanDepth;
    // A door 4 units to the right at full volume: a quarter, mostly in the right ear.
    AudioSource::playClipAtPoint(clipOf(1.0, 0.5f), {4, 0, 0}, 1);
    h.step();
    // The default minDistance of 1 over a distance of 4 gives the gain of 0.25, so the right ear
    // hears 0.125 and the left that times the far factor.
    EXPECT_NEAR(lastFrame().x, 0.5f * 0.25f * far, 1e-5f);
    EXPECT_NEAR(lastFrame().y, 0.5f * 0.25f, 1e-5f);
    // The player turns round: the door is on the left now (after the gain glide).
    eye->transform().setRotation(math::euler(0, 180, 0));
    h.step(2);
    EXPECT_NEAR(lastFrame().x, 0.5f * 0.25f, 1e-5f);
    EXPECT_NEAR(lastFrame().y, 0.5f * 0.25f * far, 1e-5f);
    // The caller's volume scales what is heard.
    h.step(60);  // the door's clip is over
    // This point is directly behind the turned camera, so both ears get the same: clip value 0.5,
    // caller's volume 0.5 and a roll-off of 1/2 make 0.125.
    AudioSource::playClipAtPoint(clipOf(1.0, 0.5f), {0, 0, 2}, 0.5f);
    h.step();
    EXPECT_NEAR(lastFrame().x, 0.5f * 0.5f * 0.5f, 1e-5f);
    EXPECT_NEAR(lastFrame().y, 0.5f * 0.5f * 0.5f, 1e-5f);
    // A 2D source far away plays as loud as ever, in both ears.
    h.step(60);
    music->play();
    h.step();
    EXPECT_EQ(lastFrame(), glm::vec2(0.25f, 0.25f));
    // Made spatial, it follows its object.
    music->spatial = true;
    // With full volume up to 10 units, the object at 40 units gets 10 / 40 = 0.25, and at 20 units
    // it gets 10 / 20 = 0.5.
    music->minDistance = 10;
    h.step(2);
    EXPECT_NEAR(lastFrame().x, 0.25f * 0.25f, 1e-5f) << "40 units to the turned camera's left";
    EXPECT_NEAR(lastFrame().y, 0.25f * 0.25f * far, 1e-5f);
    music->transform().setPosition({0, 0, -20});
    h.step(2);
    EXPECT_NEAR(lastFrame().x, 0.25f * 0.5f, 1e-5f) << "20 units ahead of the turned camera";
    EXPECT_NEAR(lastFrame().y, 0.25f * 0.5f, 1e-5f);
    // Without a camera a spatial sound plays as a 2D one.
    destroy(*eye);
    h.step(3);
    // Exactly the clip's own value: neither roll-off nor pan is left, although the source is still
    // spatial and 20 units from the origin.
    EXPECT_EQ(lastFrame(), glm::vec2(0.25f, 0.25f));
}

TEST(AudioSource, EnginePauseSilencesAndHoldsPlayback) {
    AudioScene s(clipOf(1.0));
    s.source->play();
    s.h.step(6);
    // The pause goes through the engine, not the source, so the source's own paused_ flag plays no
    // part. resume() is given the same string.
    s.h.engine().pause("ad");
    s.h.step(30);
    EXPECT_EQ(s.lastBlockPeak(), 0.f);
    EXPECT_NEAR(s.source->time(), 6 * kFrame, 1e-4);
    s.h.engine().resume("ad");
    s.h.step(6);
    // 6 steps before the pause and 6 after it make 12; the 30 in between must not count.
    EXPECT_NEAR(s.source->time(), 12 * kFrame, 1e-4);
    EXPECT_GT(s.lastBlockPeak(), 0.f);
}

// Without the harness nothing has added an audio system to this world, so play() has to obtain
// one. The 0.1 s clip lasts 6 steps, which is why it still plays after 5 and is over after one
// more.
TEST(AudioSource, BareWorldInstallsASilentSystem) {
    World w;
    GameObject& g = w.createObject(w.activeScene(), "Speaker");
    auto* src = g.addComponent<AudioSource>();
    src->clip = clipOf(0.1);
    src->play();
    for (int i = 0; i < 5; ++i) w.step(kFrame);
    EXPECT_TRUE(src->isPlaying());
    w.step(kFrame);
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, PersistentSourceKeepsPlayingAcrossLoads) {
    Harness h;
    AudioSource* music = nullptr;
    AudioSource* local = nullptr;
    h.loadBuilt("A", [&](SceneBuilder& b) {
        music = &b.object("Music").add<AudioSource>();
        local = &b.object("Local").add<AudioSource>();
        for (AudioSource* s : {music, local}) {
            s->playOnAwake = false;
            s->clip = clipOf(2.0);
        }
    });
    platform::dontDestroyOnLoad(music->gameObject());
    music->play();
    local->play();
    h.step(5);
    h.loadBuilt("B", [](SceneBuilder&) {});
    // The load destroys the object behind `local`, so that pointer must not be used from here on;
    // its voice is checked through the voice count. At 2 s its clip would otherwise still be
    // playing.
    h.step();
    EXPECT_TRUE(music->isPlaying());
    // 5 steps before the load and 1 after it.
    EXPECT_NEAR(music->time(), 6 * kFrame, 1e-4) << "not restarted by the load";
    EXPECT_EQ(AudioSystem::of(h.world()).voicesInUse(), 1) << "the unloaded scene's source was stopped";
}

// The real device path: SDL's callback thread runs the mixer while the main thread
// starts, stops and drops voices (SDL's dummy driver plays in real time, silently).
TEST(AudioDevice, SdlCallbackThreadPlaysWhileTheMainThreadHandsOff) {
    // Has to come before the AudioSystem is created, since SDL picks its driver when its audio
    // subsystem starts. The last argument overwrites a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    World w;
    auto sys = std::make_unique<AudioSystem>(w, true);
    if (std::string(sys->device().name()) != "sdl")
        GTEST_SKIP() << "SDL audio could not open its dummy driver";
    w.addSystem(*sys, systemOrder::kAudio);
    GameObject& g = w.createObject(w.activeScene(), "Speaker");
    auto* src = g.addComponent<AudioSource>();
    src->playOnAwake = false;
    src->clip = clipOf(0.05);
    src->play();
    // Churn: one-shots from short-lived clips, restarts and stops, every frame.
    for (int i = 0; i < 60; ++i) {
        // The caller's only reference to this clip ends with the statement, so the playing side
        // has to keep the samples alive while the callback thread reads them.
        src->playOneShot(clipOf(0.02, 0.1f));
        if (i % 7 == 0) src->play();
        // At i = 0 both conditions hold, so a main voice is started and stopped within one frame;
        // later the two fall on different frames.
        if (i % 13 == 0) src->stop();
        w.step(kFrame);
        // This device plays by the real clock, not by the step, so real time has to pass for
        // voices to advance.
        SDL_Delay(2);
    }
    src->play();
    bool ended = false;
    // The bound turns a lost end report into a failure instead of a hang: 5000 rounds of at least
    // 2 ms give a 0.05 s clip about 10 s to finish.
    for (int i = 0; i < 5000 && !ended; ++i) {
        w.step(kFrame);
        SDL_Delay(2);
        ended = !src->isPlaying();
    }
    EXPECT_TRUE(ended) << "the callback thread reported the clip's end";
    w.shutdown();
    // `sys` is declared after `w` and so is destroyed before it; the world must let go of the
    // system first.
    w.removeSystem(*sys);
}
