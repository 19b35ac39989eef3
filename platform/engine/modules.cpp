// Backends that need the window (or, headless, their stand-ins) are created here, in
// the order they must come up. Each module adds its own lines.
#include "platform/anim/ui_properties.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_scene.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/null_renderer.h"
#include "platform/services/services.h"

namespace platform {

void installModules(Engine& engine) {
    // Services: the drawn ad, banner and consent stand-ins in the app, scripted ones headless.
    services::installServices(engine);

    // Rendering: the GL renderer in the app (the context is current by now), the
    // recording null renderer headless. Its render hook draws every camera, then the overlay.
    if (engine.headless())
        engine.addBackend(std::make_unique<render::NullRenderer>(), render::RenderBackend::kOrder);
    else
        engine.addBackend(std::make_unique<render::GlRenderer>(), render::RenderBackend::kOrder);

    // Audio: the SDL output device in the app (silent if it will not open), silent headless.
    auto audio = std::make_unique<AudioSystem>(engine.world(), !engine.headless());
    AudioSystem* audioSystem = audio.get();
    engine.pausedChanged().add([audioSystem](bool paused) { audioSystem->setPaused(paused); });
    engine.addBackend(std::move(audio), kAudioSystemOrder);

    // Physics: pointer events on colliders cast their rays from the main camera.
    engine.world().ensureSystem<PhysicsSystem>(20).setPointerRaySource(
        [](glm::vec2 screen) -> std::optional<PointerRay> {
            const render::Camera* camera = render::Camera::main();
            if (!camera) return std::nullopt;
            render::Ray ray = camera->screenPointToRay(screen);
            return PointerRay{ray.origin, ray.direction};
        });

    // Animation curves can drive UI colours and alphas by name.
    anim::registerUiProperties();
}

}  // namespace platform
