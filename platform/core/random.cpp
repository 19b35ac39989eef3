/*
 * Produces repeatable pseudo-random numbers, shapes and rotations from a 64-bit state, plus
 * gradient noise that uses no generator at all. Every Rng draw goes through next(), so the same
 * seed and the same sequence of calls give the same results, and an added or removed draw shifts
 * all that follow. Random forwards to one shared generator, either the one installed or a
 * fallback.
 */
#include "platform/core/random.h"

#include <cmath>

#include "platform/core/math.h"

namespace platform {

void Rng::seed_(std::uint64_t s) {
    state_ = 0;
    // The increment must be odd for the state to run through its full 2^64 period.
    inc_ = (s << 1u) | 1u;
    next();
    state_ += s ^ 0xda3e39cb94b95bdbULL;
    next();
}

std::uint32_t Rng::next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    // The output is mixed from the old state, and its top five bits choose how far to rotate.
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined for a 32-bit value, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double Rng::nextDouble() {
    // Dividing by 2^32 keeps the result below 1.
    return next() * (1.0 / 4294967296.0);
}

int Rng::range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can overflow int. The result excludes max.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps it unbiased.
    std::uint64_t limit = (0x100000000ULL / span) * span;
    // With a span of 6 the limit is 4294967292, so the top four values are redrawn; a plain modulo
    // would favour small results.
    std::uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Rng::value() {
    // Divides by 2^32 - 1, so 1 itself can come out and the float range includes max.
    return static_cast<float>(next() * (1.0 / 4294967295.0));
}

float Rng::range(float min, float max) {
    return min + (max - min) * value();
}

// Redraws points from the enclosing cube until one falls inside, which keeps the density even but
// makes the number of draws vary.
glm::vec3 Rng::insideUnitSphere() {
    for (;;) {
        glm::vec3 p(range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

glm::vec2 Rng::insideUnitCircle() {
    for (;;) {
        glm::vec2 p(range(-1.f, 1.f), range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

glm::vec3 Rng::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        float len = glm::length(p);
        // Points too near the centre are redrawn, as their direction would be imprecise or
        // undefined.
        if (len > 1e-4f) return p / len;
    }
}

glm::quat Rng::rotation() {
    // Shoemake's uniform random unit quaternion.
    double u1 = nextDouble(), u2 = nextDouble() * 2 * M_PI, u3 = nextDouble() * 2 * M_PI;
    // The squares of a and b add up to 1, so the four parts form a unit quaternion.
    double a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return glm::normalize(
        glm::quat(static_cast<float>(b * std::cos(u3)), static_cast<float>(a * std::sin(u2)),
                  static_cast<float>(a * std::cos(u2)), static_cast<float>(b * std::sin(u3))));
}

namespace {
Rng* gRng = nullptr;
Rng& fallbackRng() {
    static Rng r;
    return r;
}
}  // namespace

Rng& Random::rng() {
    return gRng ? *gRng : fallbackRng();
}
// The pointer is not owned: the generator must outlive its use here. Null returns to the fallback.
void Random::setRng(Rng* rng) {
    gRng = rng;
}
// Seeds whichever generator is current; one installed later keeps its own state.
void Random::initState(std::uint64_t seed) {
    rng().seed(seed);
}

namespace {

// Ken Perlin's reference permutation.
constexpr unsigned char kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int perm(int i) {
    // Wraps sums past the table's end, so the noise repeats every 256 units.
    return kPerm[i & 255];
}
float fade(float t) {
    // Slope is zero at 0 and 1, so neighbouring cells join without a crease.
    return t * t * t * (t * (t * 6 - 15) + 10);
}
// Dot product of the offset with one of eight directions, picked by the low three bits.
float grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

float perlinNoise(float x, float y) {
    float fx = std::floor(x), fy = std::floor(y);
    // floor keeps negative input continuous: x = -0.25 falls in cell -1, masked to 255, at offset
    // 0.75.
    int xi = static_cast<int>(fx) & 255, yi = static_cast<int>(fy) & 255;
    float xf = x - fx, yf = y - fy;
    float u = fade(xf), v = fade(yf);
    int aa = perm(perm(xi) + yi), ab = perm(perm(xi) + yi + 1);
    int ba = perm(perm(xi + 1) + yi), bb = perm(perm(xi + 1) + yi + 1);
    float x1 = math::lerpUnclamped(grad(aa, xf, yf), grad(ba, xf - 1, yf), u);
    float x2 = math::lerpUnclamped(grad(ab, xf, yf - 1), grad(bb, xf - 1, yf - 1), u);
    float n = math::lerpUnclamped(x1, x2, v);  // about -1..1
    // At whole-number coordinates the noise is 0, so the result there is exactly 0.5.
    return math::clamp01(n * 0.5f + 0.5f);
}

}  // namespace platform
