#include "planetsmash/fractured_sphere.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <tuple>

#include "platform/core/random.h"
#include "platform/log.h"

namespace planetsmash {

namespace log = platform::log;
using platform::render::Mesh;

namespace {

// A convex polytope as its faces: each face a convex loop of points on its plane
// dot(normal, x) = offset, with the solid on the side where dot(normal, x) <= offset.
struct Face {
    glm::vec3 normal{0};
    float offset = 0;
    bool outer = false;  // on the ball's surface
    std::vector<glm::vec3> loop;
};

struct Polytope {
    std::vector<Face> faces;

    float maxDistanceFrom(glm::vec3 p) const {
        float m = 0;
        for (const Face& f : faces)
            for (glm::vec3 v : f.loop) m = std::max(m, glm::length(v - p));
        return m;
    }
    bool empty() const { return faces.size() < 4; }
};

Polytope cube(float half) {
    Polytope p;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (float s : {1.0f, -1.0f}) {
            Face f;
            f.normal = axes[a] * s;
            f.offset = half;
            const glm::vec3 u = axes[(a + 1) % 3] * half, w = axes[(a + 2) % 3] * half;
            const glm::vec3 c = f.normal * half;
            f.loop = {c - u - w, c + u - w, c + u + w, c - u + w};
            p.faces.push_back(std::move(f));
        }
    }
    return p;
}

// The point where the edge a-b crosses the plane. The endpoints are put in a fixed order
// first, so the two faces that share the edge compute the very same point.
glm::vec3 crossing(glm::vec3 a, glm::vec3 b, glm::vec3 n, float offset) {
    if (std::tie(b.x, b.y, b.z) < std::tie(a.x, a.y, a.z)) std::swap(a, b);
    const float da = glm::dot(n, a) - offset, db = glm::dot(n, b) - offset;
    const float t = da / (da - db);
    return a + (b - a) * t;
}

void addUnique(std::vector<glm::vec3>& points, glm::vec3 p, float eps) {
    for (glm::vec3 q : points)
        if (glm::length(q - p) <= eps) return;
    points.push_back(p);
}

// Orders points lying on a plane with normal `n` by angle around their mean.
void sortAroundNormal(std::vector<glm::vec3>& pts, glm::vec3 n) {
    glm::vec3 c(0);
    for (glm::vec3 p : pts) c += p;
    c /= static_cast<float>(pts.size());
    const glm::vec3 helper = std::abs(n.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 t1 = glm::normalize(glm::cross(n, helper));
    const glm::vec3 t2 = glm::cross(n, t1);
    std::vector<std::pair<float, glm::vec3>> keyed;
    keyed.reserve(pts.size());
    for (glm::vec3 p : pts) keyed.push_back({std::atan2(glm::dot(p - c, t2), glm::dot(p - c, t1)), p});
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < pts.size(); ++i) pts[i] = keyed[i].second;
}

// Keeps the part of `poly` where dot(n, x) <= offset; the cut becomes a new face.
void clip(Polytope& poly, glm::vec3 n, float offset, bool outer, float eps) {
    bool anyOutside = false;
    for (const Face& f : poly.faces) {
        for (glm::vec3 v : f.loop) {
            if (glm::dot(n, v) - offset > eps) {
                anyOutside = true;
                break;
            }
        }
        if (anyOutside) break;
    }
    if (!anyOutside) return;

    std::vector<glm::vec3> cap;
    std::vector<Face> kept;
    kept.reserve(poly.faces.size() + 1);
    for (Face& f : poly.faces) {
        std::vector<glm::vec3> out;
        const std::size_t count = f.loop.size();
        for (std::size_t i = 0; i < count; ++i) {
            const glm::vec3 a = f.loop[i], b = f.loop[(i + 1) % count];
            const float da = glm::dot(n, a) - offset, db = glm::dot(n, b) - offset;
            const bool aIn = da <= eps, bIn = db <= eps;
            if (aIn) {
                out.push_back(a);
                if (std::abs(da) <= eps) addUnique(cap, a, eps);
            }
            if (aIn != bIn && std::abs(da) > eps && std::abs(db) > eps) {
                const glm::vec3 p = crossing(a, b, n, offset);
                out.push_back(p);
                addUnique(cap, p, eps);
            }
        }
        // Drop points that collapsed onto their neighbour.
        std::vector<glm::vec3> loop;
        for (glm::vec3 p : out)
            if (loop.empty() || glm::length(p - loop.back()) > eps) loop.push_back(p);
        while (loop.size() > 1 && glm::length(loop.front() - loop.back()) <= eps) loop.pop_back();
        if (loop.size() >= 3) {
            f.loop = std::move(loop);
            kept.push_back(std::move(f));
        }
    }
    if (cap.size() >= 3) {
        sortAroundNormal(cap, n);
        kept.push_back({n, offset, outer, std::move(cap)});
    }
    poly.faces = std::move(kept);
}

// Fibonacci-spiral directions: an even spread of `count` unit vectors.
std::vector<glm::vec3> spreadDirections(int count) {
    std::vector<glm::vec3> dirs;
    dirs.reserve(static_cast<std::size_t>(count));
    const double golden = std::numbers::pi * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < count; ++i) {
        const double y = 1.0 - (2.0 * i + 1.0) / count;
        const double r = std::sqrt(std::max(0.0, 1.0 - y * y));
        const double phi = golden * i;
        dirs.emplace_back(static_cast<float>(std::cos(phi) * r), static_cast<float>(y),
                          static_cast<float>(std::sin(phi) * r));
    }
    return dirs;
}

glm::vec3 insideBall(platform::Rng& rng, float radius) {
    for (;;) {
        const glm::vec3 p{rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p * radius;
    }
}

// Best-candidate sampling: each new seed is the candidate farthest from the seeds so far.
// The ball's surface counts as a neighbour at twice the distance to it (the candidate's
// mirror image), so seeds do not crowd into a shell along the surface.
std::vector<glm::vec3> seedPoints(const FractureSettings& s) {
    platform::Rng rng(s.seed);
    std::vector<glm::vec3> seeds;
    seeds.reserve(static_cast<std::size_t>(s.cells));
    const float inner = s.radius * 0.97f;
    while (static_cast<int>(seeds.size()) < s.cells) {
        glm::vec3 best{0};
        float bestScore = -1;
        for (int k = 0; k < s.candidatesPerSeed; ++k) {
            const glm::vec3 c = insideBall(rng, inner);
            float score = 2.0f * (s.radius - glm::length(c));
            for (glm::vec3 p : seeds) score = std::min(score, glm::length(p - c));
            if (score > bestScore) {
                bestScore = score;
                best = c;
            }
        }
        // Coinciding seeds would leave a cell empty; draw again instead.
        if (bestScore <= s.radius * 1e-4f) continue;
        seeds.push_back(best);
    }
    return seeds;
}

glm::vec2 sphericalUv(glm::vec3 p) {
    const float len = glm::length(p);
    if (len <= 1e-12f) return {0.5f, 0.5f};
    const float u = 0.5f + std::atan2(p.z, p.x) / (2.0f * std::numbers::pi_v<float>);
    const float v = 0.5f + std::asin(std::clamp(p.y / len, -1.0f, 1.0f)) / std::numbers::pi_v<float>;
    return {u, v};
}

// Appends the faces of `poly` (all, or only those inside the ball) to `mesh`, relative to
// `centre` and lifted `lift` along each face's normal.
void appendFaces(Mesh& mesh, const Polytope& poly, glm::vec3 centre, bool cracksOnly, float lift) {
    for (const Face& f : poly.faces) {
        if (cracksOnly && f.outer) continue;
        std::vector<glm::vec3> loop = f.loop;
        // Front faces wind so that cross(b - a, c - a) points out of the solid. The loop's
        // area vector decides, since its first three points may lie almost on a line.
        glm::vec3 area(0);
        for (std::size_t i = 1; i + 1 < loop.size(); ++i)
            area += glm::cross(loop[i] - loop[0], loop[i + 1] - loop[0]);
        if (glm::dot(area, f.normal) < 0) std::reverse(loop.begin(), loop.end());
        std::vector<glm::vec2> uvs;
        uvs.reserve(loop.size());
        for (glm::vec3 p : loop) uvs.push_back(sphericalUv(p));
        // A face across the texture's seam takes the far side's u past 1 (the texture repeats).
        float uMin = 1, uMax = 0;
        for (glm::vec2 uv : uvs) uMin = std::min(uMin, uv.x), uMax = std::max(uMax, uv.x);
        if (uMax - uMin > 0.5f)
            for (glm::vec2& uv : uvs)
                if (uv.x < 0.5f) uv.x += 1.0f;
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        for (std::size_t i = 0; i < loop.size(); ++i) {
            mesh.vertices.push_back(loop[i] - centre + f.normal * lift);
            mesh.normals.push_back(f.outer ? glm::normalize(loop[i]) : f.normal);
            mesh.uv.push_back(uvs[i]);
        }
        for (std::uint32_t i = 1; i + 1 < loop.size(); ++i) {
            mesh.indices.push_back(first);
            mesh.indices.push_back(first + i);
            mesh.indices.push_back(first + i + 1);
        }
    }
    mesh.markDirty();
}

FractureSettings clamped(FractureSettings s) {
    if (s.cells < 1) {
        log::warn("fracture: {} cells asked for; making 1", s.cells);
        s.cells = 1;
    }
    if (!(s.radius > 0)) {
        log::warn("fracture: radius {} is not positive; using 1", s.radius);
        s.radius = 1;
    }
    if (s.surfaceFacets < 20) {
        log::warn("fracture: {} surface facets is too coarse; using 20", s.surfaceFacets);
        s.surfaceFacets = 20;
    }
    s.candidatesPerSeed = std::max(1, s.candidatesPerSeed);
    return s;
}

}  // namespace

std::vector<FractureCell> fractureSphere(const FractureSettings& asked) {
    const FractureSettings s = clamped(asked);
    const std::vector<glm::vec3> seeds = seedPoints(s);
    const std::vector<glm::vec3> facets = spreadDirections(s.surfaceFacets);
    const float eps = s.radius * 1e-5f;

    std::vector<FractureCell> cells;
    cells.reserve(seeds.size());
    std::vector<std::pair<float, std::size_t>> byDistance;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const glm::vec3 site = seeds[i];
        Polytope poly = cube(s.radius * 1.05f);
        byDistance.clear();
        for (std::size_t j = 0; j < seeds.size(); ++j)
            if (j != i) byDistance.push_back({glm::length(seeds[j] - site), j});
        std::sort(byDistance.begin(), byDistance.end());
        float reach = poly.maxDistanceFrom(site);
        for (auto [distance, j] : byDistance) {
            // A seed farther than twice the cell's reach cannot cut it any more.
            if (distance * 0.5f > reach) break;
            const glm::vec3 n = (seeds[j] - site) / distance;
            clip(poly, n, glm::dot(n, (seeds[j] + site) * 0.5f), false, eps);
            reach = poly.maxDistanceFrom(site);
        }
        // Only a facet near the cell's direction can reach it: a corner v lies beyond the
        // plane of facet d only when d is within acos(radius / |v|) of v.
        glm::vec3 mean(0);
        float farthest = 0;
        int count = 0;
        for (const Face& f : poly.faces)
            for (glm::vec3 v : f.loop) mean += v, ++count, farthest = std::max(farthest, glm::length(v));
        if (farthest > s.radius + eps) {
            const glm::vec3 axis = glm::length(mean) > eps ? glm::normalize(mean) : glm::vec3(0, 1, 0);
            float spread = 0;  // widest angle of a corner from the axis
            for (const Face& f : poly.faces)
                for (glm::vec3 v : f.loop)
                    if (glm::length(v) > eps)
                        spread = std::max(
                            spread, std::acos(std::clamp(glm::dot(axis, glm::normalize(v)), -1.0f, 1.0f)));
            const float reachAngle = spread + std::acos(std::clamp(s.radius / farthest, 0.0f, 1.0f)) + 1e-3f;
            const float minCos = reachAngle >= std::numbers::pi_v<float> ? -2.0f : std::cos(reachAngle);
            for (glm::vec3 d : facets)
                if (glm::dot(d, axis) >= minCos) clip(poly, d, s.radius, true, eps);
        }

        FractureCell cell;
        cell.site = site;
        std::vector<glm::vec3> corners;
        for (const Face& f : poly.faces) {
            cell.onSurface = cell.onSurface || f.outer;
            for (glm::vec3 v : f.loop) addUnique(corners, v, eps);
        }
        glm::vec3 c(0);
        for (glm::vec3 v : corners) c += v;
        cell.centre = corners.empty() ? site : c / static_cast<float>(corners.size());
        cell.mesh = std::make_shared<Mesh>();
        cell.mesh->name = "Cell " + std::to_string(i);
        appendFaces(*cell.mesh, poly, cell.centre, false, 0);
        cell.crackMesh = std::make_shared<Mesh>();
        cell.crackMesh->name = "Cracks " + std::to_string(i);
        appendFaces(*cell.crackMesh, poly, cell.centre, true, s.crackLift);
        cells.push_back(std::move(cell));
    }
    return cells;
}

const std::vector<FractureCell>& sharedFracture(const FractureSettings& settings) {
    using Key = std::tuple<int, float, std::uint64_t, int, int, float>;
    static std::mutex mutex;
    static std::map<Key, std::vector<FractureCell>> made;
    const Key key{
        settings.cells,    settings.radius, settings.seed, settings.surfaceFacets, settings.candidatesPerSeed,
        settings.crackLift};
    std::lock_guard lock(mutex);
    auto it = made.find(key);
    if (it == made.end()) it = made.emplace(key, fractureSphere(settings)).first;
    return it->second;
}

float meshVolume(const Mesh& mesh) {
    double v = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::dvec3 a = mesh.vertices[mesh.indices[t]], b = mesh.vertices[mesh.indices[t + 1]],
                         c = mesh.vertices[mesh.indices[t + 2]];
        v += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(v / 6.0);
}

}  // namespace planetsmash
