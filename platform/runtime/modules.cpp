#include "platform/runtime/modules.h"

#include <memory>

#include "platform/audio/audio_system.h"
#include "platform/core/system_order.h"
#include "platform/engine/engine.h"
#include "platform/pointer/pointer_router.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/null_renderer.h"
#include "platform/services/services.h"
#include "platform/ui/anim_properties.h"

namespace platform {

namespace {

// The services' way to pause, resume and quit the engine. An engine backend, so it lives
// exactly as long as the engine, and the services lose it before the engine goes.
class EngineAppControl : public System, public services::AppControl {
public:
    explicit EngineAppControl(Engine& engine) : engine_(engine) {}
    ~EngineAppControl() override {
        if (services::appControl() == this) services::setAppControl(nullptr);
    }
    void pause(std::string_view reason) override { engine_.pause(reason); }
    void resume(std::string_view reason) override { engine_.resume(reason); }
    void quit() override { engine_.quit(); }

private:
    Engine& engine_;
};

}  // namespace

void installModules(Engine& engine) {
    auto control = std::make_unique<EngineAppControl>(engine);
    services::installServices(engine.headless(), control.get());
    engine.addBackend(std::move(control), systemOrder::kAppControl);

    // Rendering: the GL renderer in the app (the context is current by now), the
    // recording null renderer headless. Its render hook draws every camera, then the overlay.
    if (engine.headless())
        engine.addBackend(std::make_unique<render::NullRenderer>(), systemOrder::kRender);
    else
        engine.addBackend(std::make_unique<render::GlRenderer>(), systemOrder::kRender);

    // Audio: the SDL output device in the app (silent if it will not open), silent headless.
    // Spatial sounds are heard from the main camera.
    auto audio = std::make_unique<AudioSystem>(engine.world(), !engine.headless());
    AudioSystem* audioSystem = audio.get();
    audioSystem->setListenerSource([]() -> std::optional<audio::ListenerPose> {
        const render::Camera* camera = render::Camera::main();
        if (!camera) return std::nullopt;
        const Transform& t = camera->transform();
        return audio::ListenerPose{t.position(), t.right()};
    });
    engine.pausedChanged().add([audioSystem](bool paused) { audioSystem->setPaused(paused); });
    engine.addBackend(std::move(audio), systemOrder::kAudio);

    // Pointer events: one UI and one collider raycast per pointer and frame; collider rays
    // come from the main camera.
    pointer::install(engine.world());

    // Animation curves can drive UI colours and alphas by name.
    anim::registerUiProperties();
}

}  // namespace platform
