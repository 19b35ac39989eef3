#pragma once
// Small Detour helpers the navmesh and its crowd share (inside the nav module only).

#include <DetourNavMeshQuery.h>
#include <glm/glm.hpp>

#include "platform/nav/nav.h"

namespace platform::nav_detail {

inline constexpr unsigned short kWalkFlag = 1;
inline constexpr int kMaxCorners = 128;

// How far from the mesh a position may be and still count as on it.
inline glm::vec3 nearExtents(const NavMeshBuildSettings& s) {
    return {s.agentRadius * 2 + 0.5f, s.agentHeight + s.stepHeight, s.agentRadius * 2 + 0.5f};
}

inline bool nearest(const dtNavMeshQuery& q, const dtQueryFilter& f, glm::vec3 p, glm::vec3 extents,
                    dtPolyRef& ref, glm::vec3& out) {
    float ext[3] = {extents.x, extents.y, extents.z};
    float pt[3];
    ref = 0;
    if (dtStatusFailed(q.findNearestPoly(&p.x, ext, &f, &ref, pt)) || ref == 0) return false;
    out = {pt[0], pt[1], pt[2]};
    return true;
}

// A destination off the mesh snaps to the nearest polygon: the search widens up to 64
// times the near extents.
inline bool snapDestination(const dtNavMeshQuery& q, const dtQueryFilter& f, glm::vec3 to, glm::vec3 near,
                            dtPolyRef& ref, glm::vec3& out) {
    ref = 0;
    for (float scale = 1; scale <= 64 && !ref; scale *= 4)
        if (!nearest(q, f, to, near * scale, ref, out)) ref = 0;
    return ref != 0;
}

}  // namespace platform::nav_detail
