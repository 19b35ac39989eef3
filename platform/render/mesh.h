#pragma once
// Triangle meshes: the procedural primitives every game builds from, and custom
// vertex data (a planet split into parts, a track). Sizes follow the usual engine
// primitives: cube 1, sphere diameter 1, cylinder and capsule 2 high and 1 wide,
// plane 10 x 10 on XZ facing up, quad 1 x 1 on XY facing -Z (towards a camera
// looking along +Z).
//
// Winding: a triangle is front-facing when its corners run clockwise as seen from
// the front, so its face normal is normalize(cross(b - a, c - a)) in our left-handed
// frame. recalculateNormals() follows that rule; custom data must too.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform::render {

struct Bounds {
    glm::vec3 center{0};
    glm::vec3 extents{0};  // half the size
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    bool contains(glm::vec3 p) const;
    void encapsulate(glm::vec3 p);
    static Bounds fromMinMax(glm::vec3 mn, glm::vec3 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
    // The axis-aligned box around this box moved by `m`.
    Bounds transformed(const glm::mat4& m) const;
};

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;      // one per vertex, or empty (then recalculated on upload)
    std::vector<glm::vec2> uv;           // one per vertex, or empty (0, 0)
    std::vector<glm::vec4> colors;       // one per vertex, or empty (white)
    std::vector<std::uint32_t> indices;  // triangles

    // Smooth normals: each vertex gets the area-weighted sum of its triangles' normals.
    void recalculateNormals();
    void recalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    // Call after editing the arrays: bounds are recomputed and the GPU copy refreshed.
    void markDirty();
    std::uint64_t revision() const { return revision_; }

    // False (with `why`) when the arrays do not fit together: an index past the last
    // vertex, a count not divisible by 3, or per-vertex arrays of the wrong length.
    bool validate(std::string* why = nullptr) const;
    std::size_t triangleCount() const { return indices.size() / 3; }

    static std::shared_ptr<Mesh> cube();
    static std::shared_ptr<Mesh> sphere(int segments = 32, int rings = 16);
    static std::shared_ptr<Mesh> cylinder(int segments = 32);
    static std::shared_ptr<Mesh> capsule(int segments = 32, int rings = 8);
    static std::shared_ptr<Mesh> plane(int subdivisions = 10);
    static std::shared_ptr<Mesh> quad();
    static std::shared_ptr<Mesh> create(PrimitiveType type);
    // One shared instance per primitive type (do not edit it; create() gives a copy to edit).
    static const std::shared_ptr<Mesh>& primitive(PrimitiveType type);

    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    // Backend-owned GPU objects (GL renderer only).
    unsigned gpuVao_ = 0, gpuVbo_ = 0, gpuIbo_ = 0;
    std::uint64_t gpuRevision_ = 0;
    bool gpuValid_ = false;
    unsigned gpuGeneration_ = 0;

private:
    Bounds bounds_;
    std::uint64_t revision_ = 1;
};

}  // namespace platform::render
