#pragma once
// The engine's random source. Every random number in the app comes from the World's
// Rng (through the Random facade), so a test that seeds it gets the same run twice.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

// PCG32 (O'Neill): small, fast, and the same sequence on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 0x853c49e6748fea9bULL) { seed_(seed); }
    void seed(std::uint64_t s) { seed_(s); }
    std::uint32_t next();
    // [0, 1)
    double nextDouble();
    // Whole numbers in [min, max): max exclusive; returns min when max <= min.
    int range(int min, int max);
    // Floats in [min, max], both inclusive.
    float range(float min, float max);
    float value();  // [0, 1] inclusive
    glm::vec3 insideUnitSphere();
    glm::vec2 insideUnitCircle();
    glm::vec3 onUnitSphere();
    glm::quat rotation();  // uniformly distributed

private:
    void seed_(std::uint64_t s);
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

class Random {
public:
    static void initState(std::uint64_t seed);
    static int range(int min, int max) { return rng().range(min, max); }
    static float range(float min, float max) { return rng().range(min, max); }
    static float value() { return rng().value(); }
    static glm::vec3 insideUnitSphere() { return rng().insideUnitSphere(); }
    static glm::vec2 insideUnitCircle() { return rng().insideUnitCircle(); }
    static glm::vec3 onUnitSphere() { return rng().onUnitSphere(); }
    static glm::quat rotation() { return rng().rotation(); }
    // The World's generator (a process-wide fallback when none exists).
    static Rng& rng();
    static void setRng(Rng* rng);
};

// Classic 2D Perlin gradient noise mapped to [0, 1]; 0.5 at integer lattice points.
float perlinNoise(float x, float y);

}  // namespace platform
