/*
 * Builds the two objects that both scene builders add to their scenes: a sound object whose
 * manager is wired to two audio sources and the shared clip library, and a fader that carries a
 * template for its overlay. Each function returns a reference to the component it added, so the
 * caller can wire it further. The splash scene does that with the fader, while the game scene
 * leaves both as they are built here.
 */
#include "tapsmash/scenes/common.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/ui/builder.h"
#include "platform/ui/image.h"
#include "tapsmash/scene_fader.h"
#include "tapsmash/sound_manager.h"

namespace tapsmash::scenes {

namespace sound = platform::audio::sound;

SmashSoundManager& addSoundManager(platform::SceneBuilder& scene) {
    auto& holder = scene.object("Sound Manager");
    auto& music = holder.child("Music").add<platform::AudioSource>();
    // Neither source may start by itself, so a clip sounds only when something asks for it; of the
    // two, only the music is set to loop.
    music.playOnAwake = false;
    music.loop = true;
    auto& fx = holder.child("Effects").add<platform::AudioSource>();
    fx.playOnAwake = false;

    auto& manager = holder.add<SmashSoundManager>();
    const auto& lib = platform::audio::sounds();
    manager.backgroundAudioSource = &music;
    manager.fxAudioSource = &fx;
    manager.menuBackgroundMusic = lib.get(sound::menuMusic);
    manager.gameBackgroundMusic = lib.get(sound::tapSmashMusic);
    manager.buttonClickSound = lib.get(sound::click);
    manager.gameOverSound = lib.get(sound::levelFail);
    manager.clickOnDestroyObjectSound = lib.get(sound::glassBreak);
    manager.clickOnPowerUp = lib.get(sound::powerUp);
    manager.explosionSound = lib.get(sound::explosion);
    return manager;
}

SceneFader& addFader(platform::SceneBuilder& scene) {
    auto& fader = scene.object("Scene Fader").add<SceneFader>();
    fader.enableFade = true;
    fader.fadeDuration = 0.6f;
    fader.fadeImageColor = platform::ui::style::rgb(0x0B1026);
    // The template has a name, a function that fills the new object, and a factory for its
    // transform, since a UI image needs a RectTransform.
    fader.fadeImage = platform::Prefab{"Fade Overlay",
                                       [](platform::GameObject& g) {
                                           auto& image = g.add<platform::ui::Image>();
                                           image.raycastTarget = false;
                                           g.add<FadeOverlayImage>();
                                       },
                                       [] { return std::make_unique<platform::ui::RectTransform>(); }};
    return fader;
}

}  // namespace tapsmash::scenes
