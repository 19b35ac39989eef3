// The persistent sound managers: one instance across loads, clips restarting on their
// sources, the sibling's toggle over the app-wide listener volume.
#include "shell/sound_manager.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"
#include "platform/testing/harness.h"
#include "platform/ui/image.h"
#include "shell/scenes/art.h"
#include "shell/scenes/widgets.h"

namespace shell {
namespace {

using platform::testing::Harness;
namespace sound = platform::audio::sound;

// The source sits on a child, so it stays or goes with the manager's object. With playOnAwake off,
// any playback a test sees was started by a manager call.
platform::AudioSource& source(platform::GameObject& parent, const char* name) {
    auto& s = parent.child(name).add<platform::AudioSource>();
    s.playOnAwake = false;
    return s;
}

// A scene with a hub sound manager (and a marker so scenes differ).
void hubManagerScene(platform::SceneBuilder& s) {
    auto& g = s.object("SoundManager");
    auto& music = source(g, "Music");
    auto& sfx = source(g, "Sfx");
    auto& jingles = source(g, "Jingles");
    auto& m = g.add<Kessimar::SoundManager>();
    const auto& lib = platform::audio::sounds();
    m.mainMenuSound = lib.get(sound::menuMusic);
    m.gamePlaySound = lib.get(sound::missionsMusic);
    m.buttonClick = lib.get(sound::click);
    m.levelFailed = lib.get(sound::levelFail);
    m.levelComplete = lib.get(sound::levelComplete);
    // The sources are assigned after add, so the loop checks in the tests also depend on awake
    // running later than these lines.
    m.musicSource = &music;
    m.sfxSource = &sfx;
    m.levelFail_CompleteSource = &jingles;
}

TEST(HubSoundManager, SecondManagerRemovesItselfWhileTheFirstPlaysOn) {
    // Both scenes use the same builder, so loading B brings in a second manager that has to give
    // way to the first.
    Harness h({.buildList = {{"A", hubManagerScene}, {"B", hubManagerScene}}});
    ASSERT_TRUE(h.load(0));
    auto* first = Kessimar::SoundManager::_SoundManager.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->musicSource->loop) << "the music source loops";
    EXPECT_FALSE(first->sfxSource->loop);
    EXPECT_FALSE(first->levelFail_CompleteSource->loop);
    EXPECT_FALSE(first->musicSource->isPlaying()) << "nothing plays on wake";

    first->PlayGameplayMusic(0.65f);
    EXPECT_EQ(first->musicSource->clip, first->gamePlaySound);
    EXPECT_FLOAT_EQ(first->musicSource->volume, 0.65f);
    // Thirty steps before the load and thirty after make the time check meaningful: a track that
    // restarted would be at most about thirty steps in, not past the time recorded here.
    h.step(30);
    const double before = first->musicSource->time();
    h.world().scenes().load(1);
    // These steps also give the load and the duplicate's removal time to finish before the
    // instances are counted.
    h.step(30);
    EXPECT_EQ(Kessimar::SoundManager::_SoundManager.get(), first);
    // The pointer check above shows that the first manager is still the kept one; this count shows
    // that the second is really gone rather than merely ignored.
    EXPECT_EQ(h.world().findObjectsOfType<Kessimar::SoundManager>().size(), 1u);
    EXPECT_TRUE(first->musicSource->isPlaying());
    EXPECT_GT(first->musicSource->time(), before) << "the music went on through the load";

    // The jingles share one source: the second replaces the first from its start.
    first->PlayLevelFailed();
    EXPECT_EQ(first->levelFail_CompleteSource->clip, first->levelFailed);
    // No step runs between the two calls, so the fail jingle is still the current one when this
    // replaces it.
    first->PlayLevelComplete();
    EXPECT_EQ(first->levelFail_CompleteSource->clip, first->levelComplete);
    EXPECT_TRUE(first->levelFail_CompleteSource->isPlaying());

    // The clip operations keep the volume the music had.
    first->musicSource->volume = 0.3f;
    first->PlayMenuClip();
    EXPECT_EQ(first->musicSource->clip, first->mainMenuSound);
    EXPECT_FLOAT_EQ(first->musicSource->volume, 0.3f);
}

TEST(HubSoundManager, MissingClipOrSourcePlaysNothing) {
    Harness h;
    Kessimar::SoundManager* m = nullptr;
    // The builder captures m by reference to hand the manager out. The pointer stays usable
    // because this scene is not replaced during the test.
    h.loadBuilt("S", [&](platform::SceneBuilder& s) {
        auto& g = s.object("SoundManager");
        auto& music = source(g, "Music");
        m = &g.add<Kessimar::SoundManager>();
        m->musicSource = &music;  // no clips, no sfx source
    });
    // The source exists but mainMenuSound is empty, so playOn takes its stop branch and logs
    // nothing.
    m->PlayMenuMusic(1);
    EXPECT_FALSE(m->musicSource->isPlaying());
    // Here both source and clip are missing. playOn checks the source first, so the warning names
    // the source.
    m->PlayButtonClick();
    EXPECT_TRUE(h.logged("no source for the button click"));
}

TEST(SiblingSoundManager, ToggleMutesTheListenerAcrossLoads) {
    auto scene = [](platform::SceneBuilder& s) {
        // The icon hangs under the canvas while the manager has a root object of its own, so a
        // load can destroy the icon and keep the manager.
        auto& canvas = scenes::kit::canvas(s);
        auto& icon = scenes::kit::image(canvas.gameObject(), "Icon", glm::vec4(1), art::soundOnIcon());
        auto& g = s.object("Sound");
        auto& music = source(g, "Music");
        auto& m = g.add<SoundManager>();
        m.musicSource = &music;
        m.mainMenuSound = platform::audio::sounds().get(sound::menuMusic);
        m.soundButton = &icon;
        m.soundOn = art::soundOnIcon();
        m.SoundOff = art::soundOffIcon();
    };
    Harness h({.buildList = {{"A", scene}, {"B", scene}}});
    ASSERT_TRUE(h.load(0));
    // The listener volume is app-wide and could carry over from another test, so it starts from a
    // known value.
    platform::AudioListener::setVolume(1);
    SoundManager* kept = SoundManager::_SoundManager.get();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->musicSource->loop);
    // The flag starts true, so this first toggle turns sound off: flag false, volume 0, off icon.
    kept->SoundToggle();
    EXPECT_FALSE(kept->isSoundOn);
    EXPECT_EQ(platform::AudioListener::volume(), 0.0f);
    EXPECT_EQ(kept->soundButton->sprite, kept->SoundOff);

    h.world().scenes().load(1);
    h.step();
    EXPECT_EQ(SoundManager::_SoundManager.get(), kept) << "the later copy removed itself";
    EXPECT_EQ(platform::AudioListener::volume(), 0.0f) << "still silent in the next scene";
    // Neither of these two calls touches isSoundOn, which stays false from the first toggle; that
    // is why the later toggle turns sound on.
    kept->UnmuteListener();
    EXPECT_EQ(platform::AudioListener::volume(), 1.0f);
    kept->MuteListener();
    EXPECT_EQ(platform::AudioListener::volume(), 0.0f);
    // The kept manager's icon went with the first scene: the toggle still works.
    EXPECT_FALSE(kept->soundButton);
    // The flag goes from false to true and the volume from 0 to 1, while the empty icon reference
    // is simply skipped.
    kept->SoundToggle();
    EXPECT_TRUE(kept->isSoundOn);
    EXPECT_EQ(platform::AudioListener::volume(), 1.0f);

    // The key is spelled out instead of using the constant, so changing the stored name would make
    // this check fail. The saved 0.4 replaces the 1 left by the toggle.
    h.prefs().setFloat("MasterVolume", 0.4f);
    kept->ApplySavedMasterVolume();
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.4f);
    // Puts the shared listener back to full volume so that later tests do not inherit 0.4.
    platform::AudioListener::setVolume(1);
}

}  // namespace
}  // namespace shell
