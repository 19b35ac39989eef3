/*
 * Simulates particles on the CPU, turns them into camera-facing quads, and animates a material's
 * dissolve amount. Playing a system resets its cycle state; update() then passes the frame time to
 * simulate(), which ages and moves particles, emits new ones through spawn() and stores the box
 * that bounds() reads. For drawing, collect() announces six vertices per particle and
 * writeVertices() fills them in. The playing, paused and emitting flags are separate, because live
 * particles outlast emission.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/quality.h"
#include "platform/time/time.h"

namespace platform::render {

namespace {
constexpr float kGravity = 9.81f;
}

// Times outside the keys take the nearest end colour, and no keys at all give white, which leaves
// a multiplied colour unchanged. With keys at 0 and 1, t = 0.25 gives the first colour plus a
// quarter of the difference.
glm::vec4 Gradient::evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1);
    if (t <= keys.front().first) return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            float span = keys[i].first - keys[i - 1].first;
            // Keys closer than 1e-6 snap to the later colour instead of dividing by almost zero.
            float f = span > 1e-6f ? (t - keys[i - 1].first) / span : 1.0f;
            return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * f;
        }
    return keys.back().second;
}

const std::shared_ptr<Texture>& defaultParticleTexture() {
    static std::shared_ptr<Texture> tex = [] {
        const int n = 64;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Samples pixel centres mapped to -1..1, so the dot is symmetric: x = 0 gives
                // -0.984 and x = 63 gives 0.984.
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                      dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                // A bright core with a soft falloff.
                float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                // Smoothstep flattens the falloff at both ends: 0.25 becomes about 0.16, while 0.5
                // stays 0.5.
                a = a * a * (3 - 2 * a);
                std::uint8_t* p = px.data() + (static_cast<std::size_t>(y) * n + x) * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
            }
        auto t = Texture::fromPixels(n, n, std::move(px), true);
        t->name = "Default-Particle";
        return t;
    }();
    return tex;
}

// Never negative, which playSelf() needs when it converts the result to an unsigned size.
int ParticleSystem::particleBudget() const {
    return std::max(0, std::min(maxParticles, QualitySettings::current().maxParticlesPerSystem));
}

bool ParticleSystem::isEmitting() const {
    return playing_ && !paused_ && emitting_;
}

// With children, this system is reached only through the component lookup, so that lookup has to
// include the object itself.
template <class F>
void ParticleSystem::forSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject().getComponentsInChildren<ParticleSystem>(true)) f(*p);
}

// Resuming from pause keeps the cycle where it was, and a system already emitting is left alone. A
// one-shot that has finished emitting but still has live particles starts a new cycle and keeps
// those particles.
void ParticleSystem::playSelf() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    delayLeft_ = std::max(0.0f, startDelay);
    emitCarry_ = 0;
    burstFired_.assign(bursts.size(), 0);
    particles_.reserve(static_cast<std::size_t>(particleBudget()));
}

// Without the clear, live particles go on moving and ageing, since simulate() checks only paused_
// before it handles them.
void ParticleSystem::stopSelf(StopBehavior behavior) {
    playing_ = false;
    paused_ = false;
    emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::play(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& p) { p.playSelf(); });
}
void ParticleSystem::stop(bool withChildren, StopBehavior behavior) {
    forSelfAndChildren(withChildren, [behavior](ParticleSystem& p) { p.stopSelf(behavior); });
}
void ParticleSystem::pause(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // A stopped system is not paused, so its leftover particles can still die out and a later
        // play starts a fresh cycle rather than just lifting the pause.
        if (p.playing_) p.paused_ = true;
    });
}
void ParticleSystem::clear(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::onEnable() {
    Renderer::onEnable();
    if (playOnAwake) playSelf();
}

// Resets all three flags, so a later playSelf() starts from the beginning instead of resuming.
void ParticleSystem::onDisable() {
    stopSelf(StopBehavior::StopEmittingAndClear);
    Renderer::onDisable();
}

void ParticleSystem::emit(int count) {
    spawn(std::max(0, count));
}

// Requests beyond the budget are dropped, not queued: with a budget of 100 and 95 alive, asking
// for 10 adds 5. If the budget fell below the live count, room is negative and nothing is added,
// but no particle is removed.
void ParticleSystem::spawn(int count) {
    const int room = particleBudget() - static_cast<int>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    Rng& rng = Random::rng();
    const bool world = simulationSpace == SimulationSpace::World;
    const Transform& t = transform();
    const glm::mat4& m = t.localToWorldMatrix();
    const glm::quat rot = t.rotation();
    for (int i = 0; i < count; ++i) {
        glm::vec3 pos(0), dir(0, 0, 1);
        switch (shape) {
            case ParticleShape::Cone: {
                glm::vec2 c = rng.insideUnitCircle();
                pos = glm::vec3(c * shapeRadius, 0);
                // Directions spread with the distance from the axis, as a cone's do.
                float tilt = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
                // The same disc point sets position and direction. At 25 degrees the tangent is
                // 0.466, so a particle at the rim leans 25 degrees and one halfway out about 13.
                // The clamp to 89 keeps the tangent finite.
                dir = glm::normalize(glm::vec3(c * tilt, 1.0f));
                break;
            }
            case ParticleShape::Sphere:
                dir = rng.onUnitSphere();
                // The cube root spreads particles evenly through the volume: a random 0.125 lands
                // at half the radius, which encloses an eighth of the sphere.
                pos = dir * (shapeRadius * std::cbrt(rng.value()));
                break;
            case ParticleShape::Hemisphere:
                dir = rng.onUnitSphere();
                if (dir.z < 0) dir.z = -dir.z;
                pos = dir * (shapeRadius * std::cbrt(rng.value()));
                break;
            case ParticleShape::Box:
                pos = (glm::vec3(rng.value(), rng.value(), rng.value()) - 0.5f) * shapeBoxSize;
                break;
        }
        Particle p;
        float speed = startSpeed.sample(rng.value());
        if (world) {
            p.position = glm::vec3(m * glm::vec4(pos, 1));
            // World particles take the object's pose at birth and do not follow it afterwards.
            // Velocity uses the rotation alone, so the object's scale does not change the speed.
            p.velocity = rot * dir * speed;
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
        p.color = startColor;
        // One random number serves all channels, so the result lies on the straight line between
        // the two colours.
        if (startColorMax.x >= 0) p.color = startColor + (startColorMax - startColor) * rng.value();
        p.size = std::max(0.0f, startSize.sample(rng.value()));
        p.rotation = glm::radians(startRotation.sample(rng.value()));
        p.age = 0;
        // The minimum keeps the division by lifetime in writeVertices() finite.
        p.lifetime = std::max(1e-3f, startLifetime.sample(rng.value()));
        particles_.push_back(p);
    }
}

void ParticleSystem::update() {
    float dt = static_cast<float>(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    simulate(dt);
}

// Existing particles move before new ones are emitted, so a newborn stays at its spawn point with
// age 0 until the next step. A paused system or a step of zero or less changes nothing, the stored
// bounds included.
void ParticleSystem::simulate(float dt) {
    if (paused_ || dt <= 0) return;

    // Age and move what is alive; the dead are swapped out (order does not matter).
    glm::vec3 g(0, -kGravity * gravityModifier, 0);
    // Local velocities are turned by the object's matrix when drawn, so gravity is first rotated
    // the opposite way to keep pulling down in the world.
    if (simulationSpace == SimulationSpace::Local) g = glm::inverse(transform().rotation()) * g;
    // Starts inside out so that the first particle sets both corners. With no particles it stays
    // so, and bounds() returns before reading it.
    glm::vec3 mn(1e30f), mx(-1e30f);
    float maxSize = 0;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i does not advance, so the moved particle still
            // gets its own step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        mn = glm::min(mn, p.position);
        mx = glm::max(mx, p.position);
        maxSize = std::max(maxSize, p.size);
        ++i;
    }

    if (playing_ && emitting_) {
        float step = dt;
        // The delay uses up only its part of the step: 0.3 s left in a 0.5 s step leaves 0.2 s for
        // emission.
        if (delayLeft_ > 0) {
            float used = std::min(delayLeft_, step);
            delayLeft_ -= used;
            step -= used;
        }
        // A step is cut at each cycle end. With a duration of 1, time_ at 0.9 and a step of 0.3,
        // the chunks are 0.1 and 0.2. The minimum cycle length keeps a zero duration from looping
        // without progress.
        while (step > 0 && emitting_) {
            const float cycle = std::max(duration, 1e-3f);
            const float chunk = std::min(step, cycle - time_);
            const float from = time_, to = time_ + chunk;
            // Fractions carry over between steps. At 10 per second and 0.016 s each step owes
            // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
            emitCarry_ += std::max(0.0f, rateOverTime) * chunk;
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            if (burstFired_.size() != bursts.size()) burstFired_.assign(bursts.size(), 0);
            const bool cycleEnds = to >= cycle - 1e-6f;
            for (std::size_t b = 0; b < bursts.size(); ++b) {
                const Burst& burst = bursts[b];
                int& fired = burstFired_[b];
                while (fired < std::max(1, burst.cycles)) {
                    // A burst at 0.5 with three cycles and interval 0.1 is due at 0.5, 0.6 and
                    // 0.7. The half-open range leaves a repeat exactly at `to` for the next chunk,
                    // so it fires once.
                    float at = burst.time + static_cast<float>(fired) * std::max(burst.interval, 0.0f);
                    // Due in [from, to); the end of the cycle itself still counts.
                    if (at >= to && !(cycleEnds && at <= cycle)) break;
                    // Repeats due before this chunk are counted but not emitted, so counters reset
                    // in mid-cycle do not replay them.
                    if (at >= from || from <= 0) n += std::max(0, burst.count);
                    ++fired;
                }
            }
            spawn(n);
            time_ = to;
            step -= chunk;
            if (time_ >= cycle - 1e-6f) {
                if (looping) {
                    time_ = 0;
                    std::fill(burstFired_.begin(), burstFired_.end(), 0);
                } else {
                    // Ends the loop even with step time left; playing_ stays true until the
                    // remaining particles die.
                    emitting_ = false;
                }
            }
        }
        // Spawned this frame: include them in the bounds.
        for (std::size_t i = 0; i < particles_.size(); ++i) {
            mn = glm::min(mn, particles_[i].position);
            mx = glm::max(mx, particles_[i].position);
            maxSize = std::max(maxSize, particles_[i].size);
        }
    }
    // A finished one-shot stops being "playing" once its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    boundsMin_ = mn;
    boundsMax_ = mx;
    maxSize_ = maxSize;
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return {transform().position(), glm::vec3(0)};
    Bounds b = Bounds::fromMinMax(boundsMin_, boundsMax_);
    if (simulationSpace == SimulationSpace::Local) b = b.transformed(transform().localToWorldMatrix());
    // The box so far encloses only particle centres, and a quad turned by 45 degrees reaches about
    // 0.71 of its size beyond its centre.
    b.extents += glm::vec3(maxSize_);
    return b;
}

bool ParticleSystem::collect(const Camera&, DrawItem& item) {
    if (particles_.empty()) return false;
    item.vertexCount = static_cast<std::uint32_t>(particles_.size() * 6);
    // Set only as a fallback, so a texture on the material wins. The raw pointer stays valid
    // because the function's static keeps the texture alive.
    if (!drawMaterial().mainTexture()) item.texture = defaultParticleTexture().get();
    return true;
}

std::uint32_t ParticleSystem::writeVertices(const Camera& camera, DynVertex* out, std::uint32_t max) {
    const glm::quat camRot = camera.transform().rotation();
    const glm::vec3 right = camRot * glm::vec3(1, 0, 0);
    const glm::vec3 up = camRot * glm::vec3(0, 1, 0);
    const bool local = simulationSpace == SimulationSpace::Local;
    const glm::mat4& m = transform().localToWorldMatrix();
    // Local-space particles keep the object's scale in their size.
    const float scale = local ? std::cbrt(std::abs(glm::determinant(glm::mat3(m)))) : 1.0f;
    std::uint32_t written = 0;
    for (const Particle& p : particles_) {
        // Stops at whole quads: room for 20 vertices takes three particles and 18 vertices.
        if (written + 6 > max) break;
        float life = p.age / p.lifetime;
        glm::vec4 c = p.color;
        if (colorOverLifetimeEnabled) c *= colorOverLifetime.evaluate(life);
        // The scale is the cube root of the matrix's volume factor, so an object scaled 1, 1, 8
        // doubles the size evenly.
        float size = p.size * scale;
        if (sizeOverLifetimeEnabled)
            size *= sizeOverLifetimeStart + (sizeOverLifetimeEnd - sizeOverLifetimeStart) * life;
        glm::vec3 centre = local ? glm::vec3(m * glm::vec4(p.position, 1)) : p.position;
        float h = size * 0.5f;
        float cs = std::cos(p.rotation) * h, sn = std::sin(p.rotation) * h;
        // Both half-axes lie in the camera plane, turned by the particle's rotation. At 0 they are
        // right and up; at 90 degrees ax points up and ay points left.
        glm::vec3 ax = right * cs + up * sn;
        glm::vec3 ay = -right * sn + up * cs;
        DynVertex bl{centre - ax - ay, {0, 0}, c}, br{centre + ax - ay, {1, 0}, c};
        DynVertex tr{centre + ax + ay, {1, 1}, c}, tl{centre - ax + ay, {0, 1}, c};
        out[written++] = bl;
        out[written++] = tl;
        out[written++] = tr;
        out[written++] = bl;
        out[written++] = tr;
        out[written++] = br;
    }
    return written;
}

// ---- dissolve ----

void DissolveEffect::StartDissolve() {
    // Calling this again during a dissolve restarts it from 0.
    Renderer* r = getComponent<Renderer>();
    if (!r) {
        log::warn("dissolve on {}: no renderer to dissolve", gameObject().name());
        return;
    }
    renderer_ = r;
    Material& m = r->material();
    if (m.shader().kind != ShaderKind::Dissolve) m.setShader(Shader::get(ShaderKind::Dissolve));
    m.setColor(Material::kEdgeColor, edgeColor);
    amount_ = 0;
    // Written at once, so the material does not keep an amount from an earlier run until the next
    // update.
    m.setFloat(Material::kDissolveAmount, 0);
    running_ = true;
}

void DissolveEffect::update() {
    if (!running_) return;
    // The renderer may vanish during the effect, so the reference is checked on each update and
    // the effect then just ends.
    Renderer* r = renderer_.get();
    if (!r) {
        running_ = false;
        return;
    }
    float dt = static_cast<float>(Time::deltaTime());
    // With a duration of 1.5, a 0.3 s frame adds 0.2. A duration of zero or less finishes on the
    // first update.
    amount_ = duration > 0 ? std::min(1.0f, amount_ + dt / duration) : 1.0f;
    r->material().setFloat(Material::kDissolveAmount, amount_);
    if (amount_ >= 1.0f) {
        running_ = false;
        r->setEnabled(false);
    }
}

}  // namespace platform::render
