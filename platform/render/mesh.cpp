/*
 * Builds triangle meshes on the CPU and does the box arithmetic around them. Each primitive
 * appends vertices and triangles through a small helper that fixes winding as it goes; round
 * shapes sweep rows of a profile around Y, with flat discs closing the cylinder. A last step names
 * the mesh and marks it dirty, so its bounds and revision match the filled arrays. Vertex data
 * stays in public arrays, so code that edits them has to mark the mesh dirty itself. Destruction
 * only queues GPU object names on a shared garbage list.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/math.h"
#include "platform/render/gpu_garbage.h"

namespace platform::render {

// Points exactly on a face count as inside: extents 0.5 around the origin contain x = 0.5.
bool Bounds::contains(glm::vec3 p) const {
    glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// A default box is the point at the origin, not an empty box, so growing it by (2, 0, 0) gives
// centre (1, 0, 0) and extents (1, 0, 0). Start from a real point if the origin must stay out.
void Bounds::encapsulate(glm::vec3 p) {
    glm::vec3 mn = glm::min(min(), p), mx = glm::max(max(), p);
    *this = fromMinMax(mn, mx);
}

// Sums the absolute matrix columns scaled by the extents, which gives the tight box without
// visiting eight corners. Extents (1, 1, 1) turned 45 degrees about Y become about (1.41, 1,
// 1.41). The resulting w is dropped, so `m` must be affine.
Bounds Bounds::transformed(const glm::mat4& m) const {
    glm::vec3 c(m * glm::vec4(center, 1));
    glm::mat3 a(m);
    glm::vec3 e(0);
    for (int col = 0; col < 3; ++col) e += glm::abs(a[col]) * extents[col];
    return {c, e};
}

Mesh::~Mesh() {
    auto& g = gpu::garbage();
    // Names from a generation the garbage list does not own are left alone, since the same numbers
    // could belong to other objects there.
    if (!g.owns(gpuGeneration_)) return;
    if (gpuVao_) g.vertexArrays.push_back(gpuVao_);
    if (gpuVbo_) g.buffers.push_back(gpuVbo_);
    if (gpuIbo_) g.buffers.push_back(gpuIbo_);
}

// A copy is a new mesh: it shares no GPU objects with the original.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices(o.vertices),
      normals(o.normals),
      uv(o.uv),
      colors(o.colors),
      indices(o.indices),
      bounds_(o.bounds_) {}

void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0));
    // `i + 2` stops before an incomplete last triangle, and the range check below skips triangles
    // with bad indices, so this can run on data that validate() would reject.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Unnormalised: larger triangles weigh more.
        glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float l = glm::length(n);
        // Vertices used by no triangle, or whose face normals cancel out, have no direction to
        // normalise; they get straight up instead of a division by zero.
        n = l > 1e-12f ? n / l : glm::vec3(0, 1, 0);
    }
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Seeding from the first vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    glm::vec3 mn = vertices[0], mx = vertices[0];
    for (const auto& v : vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_ = Bounds::fromMinMax(mn, mx);
}

// Normals are not touched here; after moving vertices, call recalculateNormals() as well if they
// should follow.
void Mesh::markDirty() {
    recalculateBounds();
    ++revision_;
}

// Stops at the first mismatch, and `why` is written only on failure. A mesh with no vertices and
// no indices passes.
bool Mesh::validate(std::string* why) const {
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    const std::size_t n = vertices.size();
    if (indices.size() % 3 != 0)
        return fail(fmt::format("{} indices is not a whole number of triangles", indices.size()));
    if (!normals.empty() && normals.size() != n)
        return fail(fmt::format("{} normals for {} vertices", normals.size(), n));
    if (!uv.empty() && uv.size() != n) return fail(fmt::format("{} uvs for {} vertices", uv.size(), n));
    if (!colors.empty() && colors.size() != n)
        return fail(fmt::format("{} colours for {} vertices", colors.size(), n));
    for (std::uint32_t i : indices)
        if (i >= n) return fail(fmt::format("index {} past the last of {} vertices", i, n));
    return true;
}

namespace {

// Appends to positions, normals and uvs together so the three arrays stay the same length; the
// returned index is what the triangle calls take.
struct Builder {
    Mesh& m;
    std::uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return static_cast<std::uint32_t>(m.vertices.size() - 1);
    }
    // Adds the triangle facing `outward` (the winding is fixed up to match); a
    // degenerate one (a pole of a sphere) is skipped.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
        glm::vec3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (glm::dot(n, n) < 1e-14f) return;
        // Only the sign of the dot product matters, so `outward` need not be unit length. Swapping
        // two corners reverses the winding.
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // Corners must run in order around the edge, in either direction; the split is along a-c.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, glm::vec3 outward) {
        triangle(a, b, c, outward);
        triangle(a, c, d, outward);
    }
};

std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    m->markDirty();
    return m;
}

// A lathe around Y: `profile` gives (radius, y, normal radial part, normal y part, v) per row.
struct Row {
    float radius, y, nr, ny, v;
};

// Each row gets `segments + 1` vertices: first and last share a position but carry u = 0 and u =
// 1, so the texture does not run backwards across the seam. `centreOf` returns the axis point that
// a patch at that height faces away from.
void lathe(Builder& b, const std::vector<Row>& rows, int segments, glm::vec3 (*centreOf)(float y)) {
    const std::uint32_t base = static_cast<std::uint32_t>(b.m.vertices.size());
    for (const Row& r : rows)
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 radial(std::cos(phi), 0, std::sin(phi));
            b.vertex(radial * r.radius + glm::vec3(0, r.y, 0),
                     glm::normalize(radial * r.nr + glm::vec3(0, r.ny, 0)),
                     {static_cast<float>(s) / static_cast<float>(segments), r.v});
        }
    const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            // With 32 segments the stride is 33, so segment 2 of row 1 starts at base + 35, and
            // `c` is the vertex below it in the next row.
            std::uint32_t a = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            std::uint32_t c = a + stride;
            glm::vec3 mid =
                (b.m.vertices[a] + b.m.vertices[a + 1] + b.m.vertices[c] + b.m.vertices[c + 1]) * 0.25f;
            glm::vec3 out = mid - centreOf(mid.y);
            b.triangle(a, a + 1, c, out);
            b.triangle(a + 1, c + 1, c, out);
        }
}

// Uses its own vertices, even where the rim meets a side wall, so the flat normal gives a hard
// edge. `facing` is 1 or -1 and sets both the normal and the visible side.
void disc(Builder& b, float y, float radius, int segments, float facing) {
    glm::vec3 n(0, facing, 0);
    std::uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(b.m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float phi = 2 * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
        glm::vec2 c(std::cos(phi), std::sin(phi));
        b.vertex({c.x * radius, y, c.y * radius}, n, c * 0.5f + 0.5f);
    }
    for (int s = 0; s < segments; ++s)
        b.triangle(centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1,
                   n);
}

}  // namespace

std::shared_ptr<Mesh> Mesh::cube() {
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    struct Face {
        glm::vec3 n, up;
    };
    const Face faces[] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
                          {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
    // Four separate vertices per face, 24 in all, because corners shared between faces would need
    // three normals each.
    for (const Face& f : faces) {
        // Seen from the front (looking along -n), `right` runs to the viewer's right.
        glm::vec3 right = glm::cross(f.up, -f.n);
        glm::vec3 c = f.n * 0.5f;
        std::uint32_t bl = b.vertex(c - right * 0.5f - f.up * 0.5f, f.n, {0, 0});
        std::uint32_t br = b.vertex(c + right * 0.5f - f.up * 0.5f, f.n, {1, 0});
        std::uint32_t tr = b.vertex(c + right * 0.5f + f.up * 0.5f, f.n, {1, 1});
        std::uint32_t tl = b.vertex(c - right * 0.5f + f.up * 0.5f, f.n, {0, 1});
        b.quad(bl, tl, tr, br, f.n);
    }
    return finish(m, "Cube");
}

std::shared_ptr<Mesh> Mesh::sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    std::vector<Row> rows;
    // Runs from the top pole to the bottom one. Pole rows have practically zero radius, so one
    // triangle of each patch there collapses and is dropped: 32 by 16 gives 960 triangles, not
    // 1024.
    for (int r = 0; r <= rings; ++r) {
        float theta = math::kPi * static_cast<float>(r) / static_cast<float>(rings);
        float s = std::sin(theta), c = std::cos(theta);
        rows.push_back({0.5f * s, 0.5f * c, s, c, 1.0f - static_cast<float>(r) / static_cast<float>(rings)});
    }
    lathe(b, rows, segments, [](float) { return glm::vec3(0); });
    return finish(m, "Sphere");
}

std::shared_ptr<Mesh> Mesh::cylinder(int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    lathe(b, {{0.5f, 1, 1, 0, 1}, {0.5f, -1, 1, 0, 0}}, segments, [](float y) { return glm::vec3(0, y, 0); });
    disc(b, 1, 0.5f, segments, 1);
    disc(b, -1, 0.5f, segments, -1);
    return finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Mesh::capsule(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    std::vector<Row> rows;
    // Two hemispheres of radius 0.5 whose centres sit at y = +-0.5; the rows at the
    // equators (one per hemisphere) bound the straight body between them.
    for (int half = 0; half < 2; ++half)
        for (int r = 0; r <= rings; ++r) {
            float theta = (math::kPi * 0.5f) *
                          (static_cast<float>(r) / static_cast<float>(rings) + static_cast<float>(half));
            float s = std::sin(theta), c = std::cos(theta);
            float y = 0.5f * c + (half == 0 ? 0.5f : -0.5f);
            // v follows height rather than arc length: the upper equator at y = 0.5 gets v = 0.75.
            rows.push_back({0.5f * s, y, s, c, (y + 1.0f) * 0.5f});
        }
    // Clamping gives the nearest point on the inner segment, so outward is radial along the body
    // and points away from the hemisphere's centre on the caps.
    lathe(b, rows, segments, [](float y) { return glm::vec3(0, std::clamp(y, -0.5f, 0.5f), 0); });
    return finish(m, "Capsule");
}

std::shared_ptr<Mesh> Mesh::plane(int subdivisions) {
    // At least one cell, as the count is a divisor below. Ten cells per side make 121 vertices and
    // 200 triangles.
    subdivisions = std::max(subdivisions, 1);
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    const int n = subdivisions + 1;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(subdivisions);
            float v = static_cast<float>(z) / static_cast<float>(subdivisions);
            b.vertex({(u - 0.5f) * 10, 0, (v - 0.5f) * 10}, {0, 1, 0}, {u, v});
        }
    for (int z = 0; z < subdivisions; ++z)
        for (int x = 0; x < subdivisions; ++x) {
            auto at = [&](int xx, int zz) { return static_cast<std::uint32_t>(zz * n + xx); };
            // This corner order winds downwards, so the upward vector makes the builder flip both
            // triangles.
            b.quad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1), {0, 1, 0});
        }
    return finish(m, "Plane");
}

std::shared_ptr<Mesh> Mesh::quad() {
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    glm::vec3 n(0, 0, -1);
    std::uint32_t bl = b.vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    std::uint32_t br = b.vertex({0.5f, -0.5f, 0}, n, {1, 0});
    std::uint32_t tr = b.vertex({0.5f, 0.5f, 0}, n, {1, 1});
    std::uint32_t tl = b.vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    b.quad(bl, tl, tr, br, n);
    return finish(m, "Quad");
}

std::shared_ptr<Mesh> Mesh::create(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return cube();
        case PrimitiveType::Sphere:
            return sphere();
        case PrimitiveType::Cylinder:
            return cylinder();
        case PrimitiveType::Capsule:
            return capsule();
        case PrimitiveType::Plane:
            return plane();
        case PrimitiveType::Quad:
            return quad();
    }
    // Reached only for a value outside the enumerators.
    return cube();
}

const std::shared_ptr<Mesh>& Mesh::primitive(PrimitiveType type) {
    // Indexed by enumerator value and filled on first request; a new PrimitiveType needs a larger
    // array.
    static std::shared_ptr<Mesh> cache[6];
    auto& slot = cache[static_cast<int>(type)];
    if (!slot) slot = create(type);
    return slot;
}

}  // namespace platform::render
