/*
 * Computes RGBA pixels on the CPU from layered noise and simple distance formulas, then wraps them
 * in textures and sprites. A shading function goes to pixelsOf, which calls it once per pixel;
 * planet and molten shaders first turn (u, v) into a point on the unit sphere, while sprites go
 * through spriteOf and see a point in -1..1. Pictures that take no argument are kept by once()
 * until the program ends, and those picked by a small index sit in mutex-guarded arrays, so
 * callers share one object and a change to it shows everywhere. Orb icons, beam icons and planet
 * materials are built anew on each call.
 */
#include "planetsmash/scenes/art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <numbers>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace planetsmash::art {

namespace render = platform::render;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Splits 0xRRGGBB into channels in 0..1 with no gamma conversion: 0x3FA7FF gives about (0.247,
// 0.655, 1).
glm::vec3 hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
}

// ---- noise: value noise on an integer lattice, hashed; deterministic everywhere ----

float lattice(int x, int y, int z) {
    // Unsigned arithmetic wraps by definition, so negative lattice coordinates hash as well as
    // positive ones.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(y) * 0xd8163841u ^
                      static_cast<std::uint32_t>(z) * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // Keeps the low 24 bits, which a float holds exactly, so the result lies in 0..1 and never
    // reaches 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Has zero slope at 0 and 1, so neighbouring noise cells join without a visible crease;
// smooth(0.25) is 0.156.
float smooth(float t) {
    return t * t * (3 - 2 * t);
}

float noise(glm::vec3 p) {
    // floor, not a plain cast, keeps t in 0..1 below zero: -0.3 falls in cell -1 with t = 0.7,
    // where truncation would give cell 0 and a negative t.
    const glm::vec3 f = glm::floor(p);
    const int x = static_cast<int>(f.x), y = static_cast<int>(f.y), z = static_cast<int>(f.z);
    const glm::vec3 t = p - f;
    const float u = smooth(t.x), v = smooth(t.y), w = smooth(t.z);
    auto lerp = [](float a, float b, float s) { return a + (b - a) * s; };
    const float x00 = lerp(lattice(x, y, z), lattice(x + 1, y, z), u);
    const float x10 = lerp(lattice(x, y + 1, z), lattice(x + 1, y + 1, z), u);
    const float x01 = lerp(lattice(x, y, z + 1), lattice(x + 1, y, z + 1), u);
    const float x11 = lerp(lattice(x, y + 1, z + 1), lattice(x + 1, y + 1, z + 1), u);
    return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

// Fractal sum of `octaves` layers, 0..1.
float fbm(glm::vec3 p, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += noise(p) * amp;
        // Dividing by the summed weights keeps the result in 0..1 for any layer count: three
        // layers weigh 0.5, 0.25 and 0.125, so norm is 0.875. With octaves at 0 this would be 0 /
        // 0, so pass at least 1.
        norm += amp;
        amp *= 0.5f;
        // Doubles the detail roughly per layer. The shift moves the origin too; without it p = 0
        // would hit the same lattice point in every layer.
        p = p * 2.03f + glm::vec3(17.1f, 3.7f, 9.2f);
    }
    return sum / norm;
}

// 1 along the noise's mid-level lines, falling off away from them: cracks and ridges.
float ridge(glm::vec3 p, int octaves) {
    // Equals 1 - 2 * |fbm - 0.5|, so a threshold on it is a line width: values above 0.9 are the
    // places where fbm is within 0.05 of the middle.
    return 1.0f - std::abs(fbm(p, octaves) * 2.0f - 1.0f);
}

glm::vec3 mix(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Linear ramp from 0 at lo to 1 at hi, flat outside: band(0.6, 0.5, 0.75) is 0.4. lo and hi must
// differ, since their difference is the divisor.
float band(float x, float lo, float hi) {
    return std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
}

// ---- the planets: a colour for each point of the unit sphere ----

glm::vec3 terra(glm::vec3 d) {
    const float h = fbm(d * 2.1f, 6);
    glm::vec3 c;
    // The two branches do not meet in colour at 0.5: bright blue jumps to sand, which draws a
    // sharp coastline. Inland, h = 0.6 gives land = 0.4, already fully green, and brown begins at
    // land = 0.45.
    if (h < 0.5f) {
        c = mix(hex(0x0B2A6B), hex(0x1F6FC4), band(h, 0.25f, 0.5f));
    } else {
        const float land = band(h, 0.5f, 0.75f);
        c = mix(mix(hex(0xD9C27A), hex(0x3C8D3A), band(land, 0.0f, 0.12f)), hex(0x7A5A36),
                band(land, 0.45f, 1.0f));
    }
    // Noise moves the ice edge by up to 0.075 either way, so the caps are not perfect circles.
    const float lat = std::abs(d.y) + (fbm(d * 6.0f, 3) - 0.5f) * 0.15f;
    c = mix(c, hex(0xF2F6FF), band(lat, 0.78f, 0.84f));
    // The offset samples a distant region of the noise, so clouds do not follow the coasts. They
    // are mixed last and therefore cover the ice as well.
    const float cloud = fbm(d * 3.3f + glm::vec3(40, 0, 0), 5);
    return mix(c, glm::vec3(1), band(cloud, 0.56f, 0.72f) * 0.85f);
}

glm::vec3 magma(glm::vec3 d) {
    const float rock = fbm(d * 3.0f, 5);
    glm::vec3 c = mix(hex(0x1A1110), hex(0x4A2E26), rock);
    const float crack = ridge(d * 2.4f + glm::vec3(7, 0, 0), 5);
    // Orange starts where fbm is within 0.09 of the middle and yellow within 0.025, so the yellow
    // lies inside the orange. Swapping the two mixes would paint orange over it.
    c = mix(c, hex(0xFF5A1F), band(crack, 0.82f, 0.93f));
    c = mix(c, hex(0xFFD36B), band(crack, 0.95f, 0.99f));
    return c;
}

glm::vec3 glacia(glm::vec3 d) {
    const float snow = fbm(d * 2.6f, 5);
    glm::vec3 c = mix(hex(0x9FC8EA), hex(0xF4FAFF), band(snow, 0.35f, 0.7f));
    const float crevasse = ridge(d * 3.1f + glm::vec3(0, 5, 0), 4);
    return mix(c, hex(0x2E6FA8), band(crevasse, 0.9f, 0.98f) * 0.8f);
}

glm::vec3 jovia(glm::vec3 d) {
    // Shifts the latitude used for the stripes by up to 0.11 either way, which bends them; the
    // storm below uses the unshifted point.
    const float warp = (fbm(d * 3.0f, 4) - 0.5f) * 0.22f;
    const float y = d.y + warp;
    const float stripe = 0.5f + 0.5f * std::sin(y * 17.0f) * std::cos(y * 5.0f);
    glm::vec3 c = mix(hex(0xE9D6B0), hex(0xC0763C), stripe);
    c = mix(c, hex(0x8A4B2A), band(std::sin(y * 41.0f), 0.7f, 1.0f) * 0.6f);
    // The storm: an oval south of the equator.
    const glm::vec3 spot = glm::normalize(glm::vec3(0.75f, -0.32f, 0.55f));
    const glm::vec3 off = d - spot;
    // Stretching y by 1.9 before measuring flattens the shape: the full-strength core reaches 0.14
    // sideways but only about 0.074 up or down.
    const float e = glm::length(glm::vec3(off.x, off.y * 1.9f, off.z));
    c = mix(c, hex(0xB5392A), (1.0f - band(e, 0.14f, 0.24f)) * 0.9f);
    return c;
}

glm::vec3 toxica(glm::vec3 d) {
    // Three separate noise values displace the point at which the final noise is read, which folds
    // plain blobs into swirls. The different offsets keep the three from being equal, which would
    // push every point along one diagonal.
    const glm::vec3 q{fbm(d * 2.0f, 4), fbm(d * 2.0f + glm::vec3(5.2f, 1.3f, 2.8f), 4),
                      fbm(d * 2.0f + glm::vec3(1.7f, 9.2f, 4.1f), 4)};
    const float swirl = fbm(d * 2.4f + q * 3.0f, 5);
    // The ramps climb through swirl without overlapping: green is complete at 0.65, purple runs
    // from 0.66 to 0.8 and yellow from 0.82 to 0.9.
    glm::vec3 c = mix(hex(0x143D2A), hex(0x63E36B), band(swirl, 0.35f, 0.65f));
    c = mix(c, hex(0x7B3FBF), band(swirl, 0.66f, 0.8f));
    return mix(c, hex(0xD8FF7A), band(swirl, 0.82f, 0.9f));
}

// What sets one planet apart. `colour` expects a unit vector and returns RGB; `accent` is 0xRRGGBB
// for hex().
struct PlanetLook {
    const char* name;
    std::uint32_t accent;
    float glossiness;
    glm::vec3 (*colour)(glm::vec3);
};

// Position in this table is the planet index used by the public functions. If kPlanetCount grows
// without a new row, the extra entry has a null name and a null colour function.
constexpr std::array<PlanetLook, kPlanetCount> kPlanets{{
    {"Terra", 0x3FA7FF, 0.35f, terra},
    {"Magma", 0xFF6A2A, 0.15f, magma},
    {"Glacia", 0xBFE6FF, 0.55f, glacia},
    {"Jovia", 0xE0A060, 0.2f, jovia},
    {"Toxica", 0x63E36B, 0.3f, toxica},
}};

// Out-of-range indices go to the nearest end: -1 gives Terra and 9 gives Toxica.
const PlanetLook& look(int planet) {
    return kPlanets[static_cast<std::size_t>(std::clamp(planet, 0, kPlanetCount - 1))];
}

// Fills w * h RGBA pixels, four bytes each, with row 0 at the low end of v. `shade` is called only
// before this returns, so it may capture locals by reference.
std::vector<std::uint8_t> pixelsOf(int w, int h, const std::function<glm::vec4(float, float)>& shade) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples pixel centres, so u and v never reach 0 or 1. The clamp must come before the
            // conversion to bytes: a channel of 1.1 would round to 281 and wrap to 25.
            const glm::vec4 c = glm::clamp(shade((x + 0.5f) / w, (y + 0.5f) / h), glm::vec4(0), glm::vec4(1));
            std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
            for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::lround(c[i] * 255.0f));
        }
    return px;
}

TexturePtr makePlanetTexture(int planet) {
    const int w = 512, h = 256;
    const PlanetLook& l = look(planet);
    auto px = pixelsOf(w, h, [&l](float u, float v) {
        // u = 0.5 looks along +x and v = 0 is the point (0, -1, 0). Because colours come from the
        // 3D point and not from (u, v), the left and right edges of the picture meet without a
        // seam.
        const float lon = (u - 0.5f) * 2.0f * kPi, lat = (v - 0.5f) * kPi;
        const glm::vec3 d{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
        return glm::vec4(l.colour(d), 1.0f);
    });
    auto tex = render::Texture::fromPixels(w, h, std::move(px));
    tex->repeat = true;  // faces across the seam run u past 1
    tex->name = std::string("planet/") + l.name;
    return tex;
}

// Square sprites drawn with a shading function of the point in -1..1 (straight alpha).
SpritePtr spriteOf(const std::string& name, int size, const std::function<glm::vec4(glm::vec2)>& shade) {
    auto px = pixelsOf(size, size, [&shade](float u, float v) { return shade({u * 2 - 1, v * 2 - 1}); });
    auto tex = render::Texture::fromPixels(size, size, std::move(px));
    return render::Sprite::create(std::move(tex), name, 100);
}

// Runs `make` on the first call and hands back the same object afterwards. Every lambda has its
// own type, so each call site gets its own static, and C++ makes its initialisation thread-safe.
// Use it only with lambdas that capture nothing: values captured on later calls would be ignored.
template <class Make>
const auto& once(Make make) {
    static const auto made = make();
    return made;
}

}  // namespace

const char* planetName(int planet) {
    return look(planet).name;
}

glm::vec4 planetAccent(int planet) {
    return glm::vec4(hex(look(planet).accent), 1);
}

TexturePtr planetTexture(int planet) {
    static std::mutex mutex;
    static std::array<TexturePtr, kPlanetCount> made;
    // Clamped here as well as in look(), because the index also addresses `made`.
    const auto i = static_cast<std::size_t>(std::clamp(planet, 0, kPlanetCount - 1));
    // Held while the picture is drawn, so two threads asking for the same planet cannot both build
    // it; a request for another planet waits too.
    std::lock_guard lock(mutex);
    if (!made[i]) made[i] = makePlanetTexture(static_cast<int>(i));
    return made[i];
}

// Only the material is new: its texture is the shared one, so edits to the texture reach the other
// materials of that planet.
std::shared_ptr<render::Material> planetMaterial(int planet) {
    auto m = render::Material::create(render::ShaderKind::Lit, glm::vec4(1));
    m->name = std::string("Planet ") + planetName(planet);
    m->setMainTexture(planetTexture(planet));
    m->setFloat("_Glossiness", look(planet).glossiness);
    return m;
}

TexturePtr moltenTexture() {
    return once([] {
        const int w = 256, h = 128;
        auto px = pixelsOf(w, h, [](float u, float v) {
            // Same projection as makePlanetTexture, so the texture fits the same UVs.
            const float lon = (u - 0.5f) * 2.0f * kPi, lat = (v - 0.5f) * kPi;
            const glm::vec3 d{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
            const float heat = fbm(d * 4.0f, 5);
            const float vein = ridge(d * 6.0f + glm::vec3(3, 1, 2), 4);
            glm::vec3 c = mix(hex(0x5A0F08), hex(0xE8461A), band(heat, 0.3f, 0.65f));
            c = mix(c, hex(0xFFC14D), band(vein, 0.85f, 0.97f));
            return glm::vec4(c, 1);
        });
        auto tex = render::Texture::fromPixels(w, h, std::move(px));
        tex->repeat = true;
        return tex;
    });
}

SpritePtr orbIcon(const std::string& name, glm::vec4 color) {
    return spriteOf(name, 96, [color](glm::vec2 p) {
        const float r = glm::length(p);
        const float core = 1.0f - band(r, 0.18f, 0.42f);
        const float body = 1.0f - band(r, 0.5f, 0.62f);
        // Without the max, the squared negative base would light up the corners, where r exceeds
        // 1. The alpha of `color` is not used; opacity comes from body and glow.
        const float glow = std::pow(std::max(0.0f, 1.0f - r), 2.0f);
        const glm::vec3 c = mix(glm::vec3(color) * 0.9f, glm::vec3(1), core);
        const float a = std::max(body, glow * 0.7f);
        return glm::vec4(c, a);
    });
}

SpritePtr beamIcon(const std::string& name, glm::vec4 color) {
    return spriteOf(name, 96, [color](glm::vec2 p) {
        // A diagonal bar with a white-hot core and a soft halo.
        const float across = std::abs(p.x - p.y) * 0.7071f;
        const float along = std::abs(p.x + p.y) * 0.7071f;
        const float fade = 1.0f - band(along, 0.8f, 1.0f);
        const float core = (1.0f - band(across, 0.04f, 0.12f)) * fade;
        const float halo = std::pow(std::max(0.0f, 1.0f - across / 0.45f), 2.0f) * fade;
        return glm::vec4(mix(glm::vec3(color), glm::vec3(1), core), std::max(core, halo));
    });
}

SpritePtr ringSprite() {
    return once([] {
        return spriteOf("planet/ring", 128, [](glm::vec2 p) {
            const float r = glm::length(p);
            // Solid within 0.03 of radius 0.86 and gone at 0.1; the weaker glow reaches out to
            // 0.3.
            const float ring = 1.0f - band(std::abs(r - 0.86f), 0.03f, 0.1f);
            const float glow = std::pow(std::max(0.0f, 1.0f - std::abs(r - 0.86f) / 0.3f), 2.0f) * 0.5f;
            return glm::vec4(1, 1, 1, std::max(ring, glow));
        });
    });
}

SpritePtr lockSprite() {
    return once([] {
        return spriteOf("planet/lock", 128, [](glm::vec2 p) {
            // Body: a rounded box; shackle: a half ring above it.
            const glm::vec2 q =
                glm::abs(p - glm::vec2(0, -0.25f)) - glm::vec2(0.5f, 0.38f) + glm::vec2(0.12f);
            // Signed distance, negative inside, to a box with half size 0.5 by 0.38. It is shrunk
            // by the corner radius 0.12 on entry and grown back here, which rounds the corners.
            const float box =
                glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - 0.12f;
            const glm::vec2 s = p - glm::vec2(0, 0.18f);
            const float shackle =
                s.y < 0 ? std::abs(std::abs(s.x) - 0.3f) - 0.08f : std::abs(glm::length(s) - 0.3f) - 0.08f;
            const float keyhole = glm::length(p - glm::vec2(0, -0.2f)) - 0.09f;
            // max with the negated circle cuts the keyhole out of the body; min then joins the
            // shackle.
            const float shape = std::min(std::max(box, -keyhole), shackle);
            // The sprite is 128 pixels over 2 units, so 64 pixels per unit makes the edge ramp one
            // pixel wide, with alpha 0.5 on the outline.
            return glm::vec4(1, 1, 1, std::clamp(0.5f - shape * 64.0f, 0.0f, 1.0f));
        });
    });
}

SpritePtr arrowSprite() {
    return once([] {
        return spriteOf("planet/arrow", 96, [](glm::vec2 p) {
            // Two strokes meeting at the right.
            auto seg = [](glm::vec2 q, glm::vec2 a, glm::vec2 b) {
                const glm::vec2 pa = q - a, ba = b - a;
                // Clamping t to the segment gives the strokes round ends; a and b must differ, as
                // their squared distance is the divisor.
                const float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
                return glm::length(pa - ba * t);
            };
            const float d =
                std::min(seg(p, {-0.25f, 0.55f}, {0.3f, 0}), seg(p, {-0.25f, -0.55f}, {0.3f, 0})) - 0.13f;
            // 96 pixels over 2 units is 48 per unit: again a one-pixel soft edge.
            return glm::vec4(1, 1, 1, std::clamp(0.5f - d * 48.0f, 0.0f, 1.0f));
        });
    });
}

TexturePtr beamTexture(int style) {
    static std::mutex mutex;
    static std::array<TexturePtr, 3> made;
    const auto i = static_cast<std::size_t>(std::clamp(style, 0, 2));
    std::lock_guard lock(mutex);
    if (made[i]) return made[i];
    const int w = 128, h = 32;
    auto px = pixelsOf(w, h, [i](float u, float v) {
        const float across = std::abs(v - 0.5f) * 2.0f;
        float pulse;
        switch (i) {
            case 0:
                // A whole sine cycle across the strip, so the value at u = 1 matches u = 0 when it
                // repeats.
                pulse = 0.75f + 0.25f * std::sin(u * 2 * kPi);
                break;  // smooth
            case 1:
                // |sin| over three half turns gives three beads and is 0 at both ends, so this one
                // tiles too.
                pulse = 0.6f + 0.4f * std::pow(std::abs(std::sin(u * 3 * kPi)), 3.0f);
                break;  // beads
            default:
                pulse = 0.55f + 0.45f * fbm(glm::vec3(u * 8, 0, 0), 3);
                break;  // crackle
        }
        const float core = 1.0f - band(across, 0.08f, 0.25f);
        const float halo = std::pow(std::max(0.0f, 1.0f - across), 1.6f);
        // The pulse scales only the halo; the core along the middle of the strip stays opaque.
        const float a = std::clamp(std::max(core, halo * 0.75f * pulse), 0.0f, 1.0f);
        return glm::vec4(glm::vec3(std::max(core, 0.55f)), a);
    });
    made[i] = render::Texture::fromPixels(w, h, std::move(px));
    made[i]->repeat = true;
    return made[i];
}

TexturePtr softRingTexture() {
    return once([] {
        auto px = pixelsOf(128, 128, [](float u, float v) {
            const float r = glm::length(glm::vec2(u * 2 - 1, v * 2 - 1));
            // Peaks at radius 0.8 and is 0 at 0.6 and 1, so the ring ends just at the edge of the
            // square; r = 0.9 gives 0.25.
            const float a = std::pow(std::max(0.0f, 1.0f - std::abs(r - 0.8f) / 0.2f), 2.0f);
            return glm::vec4(1, 1, 1, a);
        });
        return render::Texture::fromPixels(128, 128, std::move(px));
    });
}

TexturePtr nebulaTexture() {
    return once([] {
        auto px = pixelsOf(256, 256, [](float u, float v) {
            const glm::vec2 p{u * 2 - 1, v * 2 - 1};
            const float r = glm::length(p);
            const float cloud = fbm(glm::vec3(p * 2.5f, 3.3f), 5);
            // The 1 - r * r factor reaches 0 at the rim, so the square's edges never show. A cloud
            // value of 0.6 at r = 0.5 gives 0.55 * 0.75, about 0.41.
            const float a = std::clamp((cloud - 0.35f) * 2.2f, 0.0f, 1.0f) * std::max(0.0f, 1.0f - r * r);
            return glm::vec4(1, 1, 1, a);
        });
        return render::Texture::fromPixels(256, 256, std::move(px));
    });
}

}  // namespace planetsmash::art
