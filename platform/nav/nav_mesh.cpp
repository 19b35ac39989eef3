// The navmesh of a scene: the bake from its static colliders and the path queries.
#include "platform/nav/nav.h"

#include <algorithm>
#include <cmath>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "platform/core/system_order.h"
#include "platform/nav/detour.h"

#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform {

namespace {

// Room for the polygon route in calculatePath(). A longer route is cut at this many polygons; its
// last polygon is then not the goal's, so the path is reported as partial.
constexpr int kMaxPolys = 512;

// Triangle soup in world space: three floats per vertex and three indices per triangle. The
// indices count vertices, not floats, so readers multiply by 3 to reach a coordinate.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    int vertexCount() const { return static_cast<int>(verts.size() / 3); }
    void add(glm::vec3 v) { verts.insert(verts.end(), {v.x, v.y, v.z}); }
    void tri(int a, int b, int c) { tris.insert(tris.end(), {a, b, c}); }
};

// The bits of the corner number choose the signs: i = 5 (binary 101) is +x, -y, +z. Each corner
// goes through the matrix on its own, so rotated and unevenly scaled boxes come out right.
void addBox(Geometry& g, const glm::mat4& m, glm::vec3 centre, glm::vec3 half) {
    int base = g.vertexCount();
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner = centre + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        g.add(glm::vec3(m * glm::vec4(corner, 1)));
    }
    // Each row walks round one face, which lets the diagonal from the first to the third corner
    // split it into two triangles. Row one, 0 1 3 2, is the -z face; in the order 0 1 2 3 the
    // triangles would overlap.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        g.tri(base + f[0], base + f[1], base + f[2]);
        g.tri(base + f[0], base + f[2], base + f[3]);
    }
}

// Things that can move are left out of the bake. The mere presence of a Rigidbody is enough,
// kinematic or not, and character controllers are excluded by type because they are colliders too.
bool isStaticSolid(Collider& c) {
    if (!c.enabled() || !c.gameObject().activeInHierarchy() || c.destroyPending()) return false;
    if (c.isTrigger() || c.is2D() || dynamic_cast<CharacterController*>(&c)) return false;
    return c.getComponentInParent<Rigidbody>() == nullptr;
}

// Spheres and capsules are baked as their enclosing boxes, so they block slightly more than their
// real shape at the corners. Sizes are taken unscaled, since the matrix applies the scale. A
// collider of another kind adds nothing.
void addCollider(Geometry& g, Collider& c) {
    const glm::mat4& m = c.transform().localToWorldMatrix();
    if (auto* b = dynamic_cast<BoxCollider*>(&c)) {
        addBox(g, m, b->center(), glm::abs(b->size()) * 0.5f);
    } else if (auto* s = dynamic_cast<SphereCollider*>(&c)) {
        addBox(g, m, s->center(), glm::vec3(std::abs(s->radius())));
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
        glm::vec3 half(std::abs(cap->radius()));
        // The long axis is at least the radius. Radius 0.5 and height 2 along y give (0.5, 1,
        // 0.5); with height 0.6 the half height 0.3 is below the radius and 0.5 stays.
        half[cap->direction()] = std::max(half.x, std::abs(cap->height()) * 0.5f);
        addBox(g, m, cap->center(), half);
    } else if (auto* mc = dynamic_cast<MeshCollider*>(&c)) {
        const auto& mesh = mc->sharedMesh();
        if (!mesh) return;
        // Must be read before the vertices are appended: it shifts the mesh's own indices to where
        // its vertices start in the shared list.
        int base = g.vertexCount();
        for (glm::vec3 v : mesh->vertices) g.add(glm::vec3(m * glm::vec4(v, 1)));
        for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            auto a = mesh->indices[i], b = mesh->indices[i + 1], d = mesh->indices[i + 2];
            // An index past the mesh's vertices would make bake() read outside the vertex array or
            // join another collider's points, so that triangle is dropped. The loop condition
            // likewise drops an incomplete last triangle.
            if (a >= mesh->vertices.size() || b >= mesh->vertices.size() || d >= mesh->vertices.size())
                continue;
            g.tri(base + static_cast<int>(a), base + static_cast<int>(b), base + static_cast<int>(d));
        }
    }
}

// One NavMeshSource anywhere switches the whole scene to opt-in: from then on a collider counts
// when it has a source on its way up the hierarchy. The marks need a pass of their own, because a
// source may come after colliders that it excludes.
void gather(Scene& scene, Geometry& g) {
    bool marked = false;
    for (GameObject* root : scene.rootObjects())
        root->forEachInHierarchy([&](GameObject& o) {
            if (o.getComponent<NavMeshSource>()) marked = true;
        });
    for (GameObject* root : scene.rootObjects())
        root->forEachInHierarchy([&](GameObject& o) {
            if (o.destroyPending()) return;
            for (Collider* c : o.getComponents<Collider>()) {
                if (!isStaticSolid(*c)) continue;
                if (marked && !o.getComponentInParent<NavMeshSource>(true)) continue;
                addCollider(g, *c);
            }
        });
}

// Frees a Recast object when the scope ends, so that the early returns of bake() need no cleanup.
// The free functions accept the null left by a failed allocation.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    ~Owned() { Free(p); }
};

}  // namespace

NavMesh::NavMesh(Scene& scene)
    : scene_(scene), system_(&scene.world().ensureSystem<NavSystem>(systemOrder::kNavigation)) {
    // The system keeps a raw pointer, which the destructor takes out again.
    system_->meshes_.push_back(this);
}

NavMesh::~NavMesh() {
    // Agents leave with their objects, before the scene's extensions go; forget any left.
    for (NavMeshAgent* a : agents_) a->nav_ = nullptr, a->slot_ = -1;
    release();
    if (system_) std::erase(system_->meshes_, this);
}

void NavMesh::release() {
    // Every agent loses its crowd slot; they join the next crowd where they stand.
    for (NavMeshAgent* a : agents_) a->slot_ = -1;
    // Users are freed before what they use: the crowd and the query both refer to the mesh. Null
    // is fine for all three calls, so this also works before the first bake. Clearing the pointers
    // afterwards is what makes the path queries report that there is no mesh.
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    crowd_ = nullptr;
    query_ = nullptr;
    mesh_ = nullptr;
    polygons_ = 0;
}

// The old mesh goes first, so a failed bake leaves the scene without one rather than with the
// previous result. The colliders become triangles, then voxels, regions, contours and polygons,
// and finally a single Detour tile with its query and crowd.
bool NavMesh::bake(const NavMeshBuildSettings& in) {
    release();
    NavMeshBuildSettings s = in;
    s.agentRadius = std::max(0.01f, s.agentRadius);
    s.agentHeight = std::max(0.05f, s.agentHeight);
    // Stopping at 89 degrees keeps the cosine used below above zero, so a vertical wall, whose
    // normal has y = 0, does not pass as walkable.
    s.maxSlope = std::clamp(s.maxSlope, 0.0f, 89.0f);
    s.stepHeight = std::max(0.0f, s.stepHeight);
    settings_ = s;

    Geometry g;
    gather(scene_, g);
    sourceTriangles_ = static_cast<int>(g.tris.size() / 3);
    if (g.tris.empty()) {
        log::warn("nav: scene '{}' has no static geometry to bake", scene_.name());
        return false;
    }

    const float cs = s.cellSize > 0 ? s.cellSize : std::max(0.05f, s.agentRadius / 3.0f);
    const float ch = std::max(0.02f, cs * 0.5f);
    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so rounding does not admit an agent where
    // it would not fit. With cells of 0.2 and voxels 0.1 high, height 1.85 becomes 19 voxels, a
    // step of 0.45 becomes 4 and radius 0.5 becomes 3 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.stepHeight / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas count cells, so they shrink with the cell size: at 0.2 per cell, 64 cells are
    // 2.56 square units. Isolated regions below that are dropped, and regions under 400 cells are
    // merged with neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;
    rcCalcBounds(g.verts.data(), g.vertexCount(), cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // room above the highest floor
    rcCalcGridSize(cfg.bmin, cfg.bmax, cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> hf{rcAllocHeightfield()};
    if (!hf.p || !rcCreateHeightfield(&ctx, *hf.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch)) {
        log::error("nav: heightfield of {}x{} cells failed", cfg.width, cfg.height);
        return false;
    }
    // Walkable by slope whatever the winding (faces pointing down merge into the solid
    // below them, so marking them changes nothing).
    const int nt = sourceTriangles_;
    // Steep and degenerate triangles keep the null area but are still rasterized, so they stand as
    // obstacles. At a limit of 45 degrees the threshold is about 0.707: a 30 degree ramp with
    // normal y 0.866 passes, a wall with 0 does not.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
    const float cosSlope = std::cos(s.maxSlope * 3.14159265f / 180.0f);
    for (int i = 0; i < nt; ++i) {
        const float* a = &g.verts[static_cast<std::size_t>(g.tris[3 * i]) * 3];
        const float* b = &g.verts[static_cast<std::size_t>(g.tris[3 * i + 1]) * 3];
        const float* c = &g.verts[static_cast<std::size_t>(g.tris[3 * i + 2]) * 3];
        glm::vec3 n = glm::cross(glm::vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]),
                                 glm::vec3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
        float len = glm::length(n);
        if (len > 1e-12f && std::abs(n.y / len) >= cosSlope)
            areas[static_cast<std::size_t>(i)] = RC_WALKABLE_AREA;
    }
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), g.vertexCount(), g.tris.data(), areas.data(), nt, *hf.p,
                              cfg.walkableClimb)) {
        log::error("nav: rasterizing {} triangles failed", nt);
        return false;
    }
    // The first filter can make spans walkable again, which lets the mesh flow over kerbs within
    // the climb. It therefore runs before the ledge filter, whose result it could otherwise undo.
    // The last one removes floor without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf.p);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
    // Each step needs the one before it, and the chain stops at the first failure. Erosion pulls
    // the walkable area back from walls by the agent's radius, so later queries can treat the
    // agent as a point. The regions are grown from the distance field.
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p, *chf.p) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p) || !rcBuildDistanceField(&ctx, *chf.p) ||
        !rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        log::error("nav: building regions failed");
        return false;
    }
    Owned<rcContourSet, rcFreeContourSet> cset{rcAllocContourSet()};
    if (!cset.p || !rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p)) {
        log::error("nav: building contours failed");
        return false;
    }
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh{rcAllocPolyMesh()};
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p)) {
        log::error("nav: building polygons failed");
        return false;
    }
    // Adds height detail inside the polygons by sampling the compact heightfield, which is why
    // that field has to live until here.
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh{rcAllocPolyMeshDetail()};
    if (!dmesh.p || !rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *dmesh.p)) {
        log::error("nav: building the detail mesh failed");
        return false;
    }
    if (pmesh.p->npolys == 0) {
        log::warn("nav: scene '{}' has no walkable area for agents of radius {} and height {}", scene_.name(),
                  s.agentRadius, s.agentHeight);
        return false;
    }
    // The query filter set up below includes kWalkFlag alone, so a polygon with flags 0 is
    // invisible to searches.
    for (int i = 0; i < pmesh.p->npolys; ++i)
        pmesh.p->flags[i] = pmesh.p->areas[i] == RC_WALKABLE_AREA ? nav_detail::kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh.p->verts;
    params.vertCount = pmesh.p->nverts;
    params.polys = pmesh.p->polys;
    params.polyAreas = pmesh.p->areas;
    params.polyFlags = pmesh.p->flags;
    params.polyCount = pmesh.p->npolys;
    params.nvp = pmesh.p->nvp;
    params.detailMeshes = dmesh.p->meshes;
    params.detailVerts = dmesh.p->verts;
    params.detailVertsCount = dmesh.p->nverts;
    params.detailTris = dmesh.p->tris;
    params.detailTriCount = dmesh.p->ntris;
    // These three are in world units, unlike their namesakes in cfg, which count cells and voxels.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.stepHeight;
    rcVcopy(params.bmin, pmesh.p->bmin);
    rcVcopy(params.bmax, pmesh.p->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        log::error("nav: creating navmesh data failed (too many vertices for one tile?)");
        return false;
    }
    mesh_ = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA a successful init hands the buffer to the mesh, which then frees it.
    // Until that point it still belongs to bake(), hence the explicit dtFree here and plain
    // release() in the later failures.
    if (!mesh_ || dtStatusFailed(mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh_);
        mesh_ = nullptr;
        log::error("nav: navmesh init failed");
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    // 2048 is the size of the node pool for a search; one that runs out of nodes ends with a
    // partial path.
    if (!query_ || dtStatusFailed(query_->init(mesh_, 2048))) {
        release();
        log::error("nav: navmesh query init failed");
        return false;
    }
    filter_ = std::make_unique<dtQueryFilter>();
    filter_->setIncludeFlags(nav_detail::kWalkFlag);
    filter_->setExcludeFlags(0);
    polygons_ = pmesh.p->npolys;
    if (!makeCrowd()) {
        release();
        return false;
    }
    pathsPlanned_ = 0;
    return true;
}

std::optional<glm::vec3> NavMesh::samplePosition(glm::vec3 p, float maxDistance) const {
    // Written as a negated comparison so that a NaN distance is refused as well.
    if (!query_ || !(maxDistance > 0)) return std::nullopt;
    dtPolyRef ref;
    glm::vec3 out;
    if (!nav_detail::nearest(*query_, *filter_, p, glm::vec3(maxDistance), ref, out)) return std::nullopt;
    // The search takes an extent per axis, so it can find points beyond maxDistance. For 0.5, a
    // point off by 0.4 on each axis is within the extents but 0.69 away, and is rejected here.
    if (glm::length(out - p) > maxDistance) return std::nullopt;
    return out;
}

// Finds a corridor of polygons first, then pulls a straight line through it to get the corners. A
// path that stops short of the goal still returns true, with partial set. On failure corners is
// empty.
bool NavMesh::calculatePath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners,
                            bool* partial) const {
    corners.clear();
    if (partial) *partial = false;
    if (!query_) return false;
    const glm::vec3 near = nav_detail::nearExtents(settings_);
    dtPolyRef startRef, endRef = 0;
    glm::vec3 start, end;
    if (!nav_detail::nearest(*query_, *filter_, from, near, startRef, start)) return false;
    if (!nav_detail::snapDestination(*query_, *filter_, to, near, endRef, end)) return false;
    dtPolyRef path[kMaxPolys];
    int count = 0;
    if (dtStatusFailed(
            query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), path, &count, kMaxPolys)) ||
        count == 0)
        return false;
    // The goal was not reached, so the end moves to the nearest point of the last polygon.
    // Otherwise the straight path would aim at a point outside its corridor.
    if (path[count - 1] != endRef) {
        if (partial) *partial = true;
        float closest[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(path[count - 1], &end.x, closest, nullptr)))
            end = {closest[0], closest[1], closest[2]};
    }
    float pts[nav_detail::kMaxCorners * 3];
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, path, count, pts, nullptr, nullptr, &n,
                                                nav_detail::kMaxCorners)))
        return false;
    for (int i = 0; i < n; ++i) corners.push_back({pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]});
    return !corners.empty();
}

// Without a mesh, with a start too far from it, or when the query fails, the move is not
// constrained and the wanted position comes back as it was.
glm::vec3 NavMesh::moveAlongSurface(glm::vec3 from, glm::vec3 to) const {
    if (!query_) return to;
    dtPolyRef ref;
    glm::vec3 start;
    if (!nav_detail::nearest(*query_, *filter_, from, nav_detail::nearExtents(settings_), ref, start))
        return to;
    float result[3];
    dtPolyRef visited[16];
    int nv = 0;
    if (dtStatusFailed(
            query_->moveAlongSurface(ref, &start.x, &to.x, filter_.get(), result, visited, &nv, 16)) ||
        nv == 0)
        return to;
    // The surface move works out x and z but does not put y on the surface. The height comes from
    // the last polygon visited, where the move ended; if that fails, the unadjusted y stays.
    float h = result[1];
    if (dtStatusSucceed(query_->getPolyHeight(visited[nv - 1], result, &h))) result[1] = h;
    return {result[0], result[1], result[2]};
}

// Bakes on first use with the settings of the first surface found in root order. A failed bake is
// not remembered here, so a later call tries again.
NavMesh* NavMesh::of(Scene& scene) {
    NavMesh& nm = scene.extension<NavMesh>();
    if (nm.isBaked()) return &nm;
    NavMeshSurface* surface = nullptr;
    for (GameObject* root : scene.rootObjects()) {
        if (surface) break;
        surface = root->getComponentInChildren<NavMeshSurface>();
    }
    if (surface && nm.bake(surface->settings)) return &nm;
    return nullptr;
}

void NavMeshSurface::bake() {
    gameObject().scene().extension<NavMesh>().bake(settings);
}

// Leaves an existing mesh alone, so an earlier NavMesh::of() or another surface's start() is not
// followed by a second bake. With several surfaces the first successful one decides the settings;
// an explicit bake() replaces the mesh regardless.
void NavMeshSurface::start() {
    NavMesh& nm = gameObject().scene().extension<NavMesh>();
    if (!nm.isBaked()) nm.bake(settings);
}

}  // namespace platform
