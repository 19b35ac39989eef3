#pragma once
// A solid ball broken into convex cells: the Voronoi cells of seeded points inside the ball,
// each clipped to the ball's surface. Every cell is one mesh, with texture coordinates from
// a spherical projection about the ball's centre, so one planet texture spans all the parts
// and lines up across the cracks. The outer faces shade as the smooth sphere; the faces
// inside the ball are flat.
//
// Deterministic: the same settings give the same cells (vertex for vertex) on every run and
// platform, since the only randomness is the generator's own seeded Rng.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace planetsmash {

struct FractureSettings {
    int cells = 199;             // number of cells, one per seed point (at least 1)
    float radius = 1;            // ball radius, world units
    std::uint64_t seed = 1;      // drives the seed points
    int surfaceFacets = 420;     // tangent planes approximating the sphere (at least 20)
    int candidatesPerSeed = 12;  // best-candidate sampling: more spreads the seeds more evenly
    float crackLift = 0.004f;    // how far the crack faces stand off the cell's own, units
};

struct FractureCell {
    // Vertices relative to `centre`: place the part object at `centre` (in the ball's space).
    std::shared_ptr<platform::render::Mesh> mesh;
    // The faces inside the ball only (the cell's side of each crack), lifted `crackLift` off
    // the cell along their normals: shown where a neighbour has gone, they cover the cell's
    // own crack faces.
    std::shared_ptr<platform::render::Mesh> crackMesh;
    glm::vec3 centre{0};     // the cell's vertex centroid, ball space
    glm::vec3 site{0};       // the seed point the cell belongs to, ball space
    bool onSurface = false;  // some face of the cell lies on the ball's surface
};

// The cells of the ball centred on the origin. Settings out of range are clamped (with a
// log line). Cost grows with cells x (neighbours + facets); 199 cells take a few ms.
std::vector<FractureCell> fractureSphere(const FractureSettings& settings);

// The same cells, made once per distinct settings for the life of the program and shared
// (scene loads reuse them). Do not edit the meshes.
const std::vector<FractureCell>& sharedFracture(const FractureSettings& settings);

// Volume enclosed by a closed triangle mesh (positive when its faces point outwards).
float meshVolume(const platform::render::Mesh& mesh);

}  // namespace planetsmash
