// The tap-smash sound manager: music that is not restarted, the saved on/off setting
// applied to both sources, random effect pitch, and the refusals.
#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/prefs.h"
#include "platform/testing/harness.h"
#include "tapsmash/constants.h"
#include "tapsmash/prefs_store.h"
#include "tapsmash/sound_manager.h"

using namespace tapsmash;
using platform::AudioSource;
using platform::Prefs;
using platform::testing::Harness;

namespace {

// Makes 44100 * 4 = 176400 equal samples, because the music test needs a clip that has not run out
// after the half second it steps.
Clip tone(std::string name) {
    return platform::AudioClip::create(std::move(name), 1, std::vector<float>(44100 * 4, 0.1f));
}

struct Sound : ::testing::Test {
    Harness h;
    SmashSoundManager* sm = nullptr;
    AudioSource *music = nullptr, *fx = nullptr;
    Clip menu = tone("menu"), game = tone("game"), smash = tone("smash");

    // The references are set inside the callback because awake compares the two sources once and
    // keeps the answer. With oneSource, music and fx point at the same object.
    void build(bool oneSource = false) {
        h.loadBuilt("Sound", [&](platform::SceneBuilder& b) {
            b.object("Prefs").add<SmashPrefsInitializer>();
            auto& holder = b.object("Sound");
            music = &holder.child("Music").add<AudioSource>();
            fx = oneSource ? music : &holder.child("Effects").add<AudioSource>();
            // Neither source may start by itself, or the isPlaying checks would say nothing about
            // the manager's own calls.
            music->playOnAwake = fx->playOnAwake = false;
            sm = &holder.add<SmashSoundManager>();
            sm->backgroundAudioSource = music;
            sm->fxAudioSource = fx;
            sm->menuBackgroundMusic = menu;
            sm->gameBackgroundMusic = game;
            sm->clickOnDestroyObjectSound = smash;
        });
        // Lets start run, which applies the saved setting to the volumes.
        h.step();
    }
};

}  // namespace

TEST_F(Sound, MusicAlreadySetIsNotRestartedAndNewMusicLoops) {
    build();
    sm->PlayMusic(menu);
    EXPECT_TRUE(music->loop);
    EXPECT_FALSE(music->playOnAwake);
    h.stepSeconds(0.5);
    const double into = music->time();
    ASSERT_GT(into, 0.0);
    sm->PlayMusic(menu);
    EXPECT_GE(music->time(), into) << "the same music keeps going";

    // Stopping leaves the clip set, so PlayMusic returns at its same-clip check before it reaches
    // play.
    music->stop();
    sm->PlayMusic(menu);
    EXPECT_FALSE(music->isPlaying()) << "set but stopped: still nothing happens";

    sm->PlayMusic(game);
    EXPECT_EQ(music->clip, game);
    EXPECT_TRUE(music->isPlaying());
    // New music begins from its start, so its time is below the half second or so that the first
    // clip had reached.
    EXPECT_LT(music->time(), into);
}

TEST_F(Sound, TheSavedSettingSetsBothVolumesAtOnceAndTheMusicPlaysOnSilently) {
    // Stored before the scene is built, since start reads it.
    Prefs::setInt(SmashConstants::kSoundKey, 0);
    build();
    EXPECT_EQ(music->volume, 0.0f) << "applied on the first frame";
    EXPECT_EQ(fx->volume, 0.0f);
    EXPECT_FALSE(sm->musicState);

    sm->SetSoundEnabled(true);
    EXPECT_EQ(Prefs::getInt(SmashConstants::kSoundKey), 1);
    EXPECT_EQ(music->volume, 1.0f);
    EXPECT_EQ(fx->volume, 1.0f);
    // Music has to be running here for the last check to show that switching off changes the
    // volume alone.
    sm->PlayMusic(game);
    h.step();

    sm->SetSoundEnabled(false);
    EXPECT_EQ(Prefs::getInt(SmashConstants::kSoundKey), 0);
    EXPECT_EQ(music->volume, 0.0f);
    EXPECT_EQ(fx->volume, 0.0f);
    EXPECT_FALSE(sm->musicState);
    EXPECT_TRUE(music->isPlaying()) << "silent, not stopped";
}

TEST_F(Sound, EffectsPlayAtARandomPitchInTheRangeUnlessTurnedOff) {
    build();
    // Both start outside the pitch range, so the first effect replaces them.
    float lowest = 10, highest = 0;
    // With an even spread, one draw misses the lowest tenth of the range, 0.90 to 0.92, nine times
    // in ten; 200 draws in a row miss it less than once in a billion runs.
    for (int i = 0; i < 200; ++i) {
        sm->PlayFx(smash);
        lowest = std::min(lowest, fx->pitch);
        highest = std::max(highest, fx->pitch);
    }
    EXPECT_GE(lowest, 0.9f);
    EXPECT_LE(highest, 1.1f);
    EXPECT_LT(lowest, 0.92f) << "spread over the range";
    EXPECT_GT(highest, 1.08f);
    EXPECT_EQ(fx->clip, smash);
    EXPECT_FALSE(fx->loop);
    EXPECT_TRUE(fx->isPlaying());

    sm->randomizeSoundPitch = false;
    // Set by hand so that an unchanged value shows PlayFx left the pitch alone.
    fx->pitch = 1;
    sm->PlayFx(smash);
    EXPECT_EQ(fx->pitch, 1.0f);
}

TEST_F(Sound, RefusalsPlayNothing) {
    struct Case {
        const char* what;
        bool oneSource;
        bool noClip;
        const char* logged;
    };
    const Case cases[] = {
        {"one source for music and effects", true, false, "share one source"},
        {"no effect clip", false, true, "no effect clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.oneSource);
        h.clearLog();
        sm->PlayFx(c.noClip ? nullptr : smash);
        EXPECT_TRUE(h.logged(c.logged));
        // Has to come before PlayMusic: in the shared case fx is also the music source and would
        // then hold the game clip.
        EXPECT_EQ(fx->clip, nullptr);
        EXPECT_FALSE(fx->isPlaying());
        sm->PlayMusic(game);
        EXPECT_EQ(music->clip, game) << "music still plays";
        EXPECT_TRUE(music->isPlaying());
    }
    // Uses the manager from the last pass of the loop, whose music source still holds the game
    // clip. A null clip is refused before the source is touched.
    sm->PlayMusic(nullptr);
    EXPECT_TRUE(h.logged("no music clip"));
    EXPECT_EQ(music->clip, game);
}
