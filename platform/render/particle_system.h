#pragma once
// CPU particles. A system emits (a steady rate plus timed bursts) from its shape,
// moves its particles under gravity in scaled time (or unscaled, when asked), fades
// and shrinks them over their lifetime, and draws them all as camera-facing quads in
// one batch. With playOnAwake it plays every time its object is activated; a system
// whose object is deactivated stops and drops its particles.
//
// play/stop/clear act on the systems of child objects too (withChildren).

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ref.h"
#include "platform/render/renderer.h"

namespace platform::render {

// A constant, or a random value between two constants (both inclusive).
struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally as a float
    MinMax(float a, float b) : min(a), max(b) {}
    float sample(float t01) const { return min + (max - min) * t01; }
};

// Colour keys over 0..1 (sorted by time); between keys colours interpolate.
struct Gradient {
    std::vector<std::pair<float, glm::vec4>> keys;
    glm::vec4 evaluate(float t) const;
    // From `a` to `b`.
    static Gradient between(glm::vec4 a, glm::vec4 b) { return {{{0.f, a}, {1.f, b}}}; }
};

struct Burst {
    float time = 0;  // seconds into each cycle of the system
    int count = 10;
    int cycles = 1;  // repeats within one cycle of the system
    float interval = 0.01f;
};

enum class ParticleShape { Cone, Sphere, Hemisphere, Box };
enum class SimulationSpace { Local, World };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Renderer {
public:
    // Main.
    float duration = 5;
    bool looping = true;
    float startDelay = 0;
    MinMax startLifetime{5};
    MinMax startSpeed{5};
    MinMax startSize{1};
    MinMax startRotation{0};  // degrees, around the view axis
    glm::vec4 startColor{1};
    glm::vec4 startColorMax{-1};  // x < 0: no range; else a random colour between the two
    float gravityModifier = 0;    // x 9.81 m/s^2 downwards
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    int maxParticles = 1000;  // also capped by the quality level's budget

    // Emission.
    float rateOverTime = 10;
    std::vector<Burst> bursts;

    // Shape (local space; cones and boxes emit along +Z).
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;  // cone half-angle, degrees
    float shapeRadius = 1;  // cone base / sphere radius
    glm::vec3 shapeBoxSize{1};

    // Over lifetime.
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;  // multiplies the start colour
    bool sizeOverLifetimeEnabled = false;
    float sizeOverLifetimeStart = 1, sizeOverLifetimeEnd = 0;  // multipliers, linear

    void play(bool withChildren = true);
    void stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void pause(bool withChildren = true);
    void clear(bool withChildren = true);
    // Emits `count` particles now (within the budget), playing or not.
    void emit(int count);
    // Advances by `dt` seconds as update() would.
    void simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const;
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    // The live-particle cap in force: maxParticles within the quality budget.
    int particleBudget() const;

    struct Particle {
        glm::vec3 position;  // world or local, per simulationSpace
        glm::vec3 velocity;
        glm::vec4 color;
        float size;
        float rotation;  // radians
        float age;
        float lifetime;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    Bounds bounds() const override;
    bool collect(const Camera& camera, DrawItem& item) override;
    std::uint32_t writeVertices(const Camera& camera, DynVertex* out, std::uint32_t max) override;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;
    const std::shared_ptr<Material>& defaultMaterial() const override { return Material::defaultParticle(); }

private:
    void spawn(int count);
    void playSelf();
    void stopSelf(StopBehavior behavior);
    template <class F>
    void forSelfAndChildren(bool withChildren, F&& f);

    std::vector<Particle> particles_;
    std::vector<int> burstFired_;  // per burst: repeats fired in this cycle
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0;  // within the current cycle
    float delayLeft_ = 0;
    float emitCarry_ = 0;  // fractional particles owed by the rate
    glm::vec3 boundsMin_{0}, boundsMax_{0};
    float maxSize_ = 0;
};

// The soft round dot particles use when their material has no texture.
const std::shared_ptr<Texture>& defaultParticleTexture();

// Dissolves the renderer on its object: StartDissolve switches that renderer's own
// material to the dissolve shader (keeping its colour and texture) and drives
// _DissolveAmount from 0 to 1 over `duration` seconds of scaled time; when the
// object is fully gone the renderer is disabled.
class DissolveEffect : public Component {
public:
    float duration = 1.5f;
    glm::vec4 edgeColor{1.0f, 0.55f, 0.1f, 1};

    void StartDissolve();
    bool isDissolving() const { return running_; }
    float amount() const { return amount_; }

protected:
    void update() override;

private:
    bool running_ = false;
    float amount_ = 0;
    Ref<Renderer> renderer_;
};

}  // namespace platform::render
