#pragma once
// Lighting and fog. Lit materials take one directional light (the brightest enabled
// Light) plus the scene's ambient colour; a scene without a light gets a soft key
// light from above and behind the viewer, so nothing is left pitch black. Fog and
// ambient are per scene (RenderSettings of the active scene).

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace platform::render {

enum class LightType { Directional };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    glm::vec4 color{1.0f, 0.97f, 0.92f, 1};
    float intensity = 1;

    // Shines along its object's forward axis.
    glm::vec3 direction() const;

    // The light lit materials use now, or null (then the default key light applies).
    static Light* sun();

protected:
    void onEnable() override;
    void onDisable() override;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings : public SceneExtension {
public:
    RenderSettings() = default;
    explicit RenderSettings(Scene&) {}

    glm::vec4 ambientLight{0.30f, 0.33f, 0.45f, 1};  // a soft blue-grey fill
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    glm::vec4 fogColor{0.11f, 0.14f, 0.31f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    // The active scene's settings (defaults when no World exists).
    static RenderSettings& active();
    static RenderSettings& of(Scene& scene) { return scene.extension<RenderSettings>(); }

    // How much fog (0 none .. 1 full) a point `distance` from the camera gets.
    float fogFactor(float distance) const;
};

// The default key light when a scene has none.
inline constexpr glm::vec3 kDefaultLightDirection{0.35f, -0.80f, 0.48f};
inline constexpr glm::vec4 kDefaultLightColor{0.95f, 0.93f, 0.88f, 1};

}  // namespace platform::render
