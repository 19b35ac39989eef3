// Agents as one Detour crowd per navmesh: joining and leaving, planning destinations,
// and the per-frame step that moves, turns and reports every agent.
#include <algorithm>
#include <cmath>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/nav/detour.h"
#include "platform/nav/nav.h"

namespace platform {

namespace {

// A corridor holds at most this many polygons (the crowd's own path limit). A longer way
// is walked as a partial path that the crowd extends as the agent nears its end.
constexpr int kMaxCrowdPath = 256;

glm::vec3 vec(const float* p) {
    return {p[0], p[1], p[2]};
}

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The crowd's view of an agent; `maxSpeed` is this frame's (braking, stopped).
dtCrowdAgentParams paramsOf(const NavMeshAgent& a, float maxSpeed) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.05f, a.height);
    // No acceleration limit means speed changes at once.
    p.maxAcceleration = a.acceleration > 0 ? a.acceleration : 1e6f;
    p.maxSpeed = std::max(0.0f, maxSpeed);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

}  // namespace

bool NavMesh::makeCrowd() {
    crowd_ = dtAllocCrowd();
    // The placement extents (twice this radius) are how far the crowd looks for the mesh
    // when an agent's polygon goes away.
    const float maxRadius = std::max(0.5f, settings_.agentRadius) * 2;
    if (!crowd_ || !crowd_->init(kMaxAgents, maxRadius, mesh_)) {
        log::error("nav: the crowd of scene '{}' could not be made", scene_.name());
        return false;
    }
    crowd_->getEditableFilter(0)->setIncludeFlags(nav_detail::kWalkFlag);
    crowd_->getEditableFilter(0)->setExcludeFlags(0);
    // Adaptive velocity sampling of good quality (7 directions, 2 rings, 3 refinements).
    dtObstacleAvoidanceParams avoid{};
    avoid.velBias = 0.5f;
    avoid.weightDesVel = 2.0f;
    avoid.weightCurVel = 0.75f;
    avoid.weightSide = 0.75f;
    avoid.weightToi = 2.5f;
    avoid.horizTime = 2.5f;
    avoid.gridSize = 33;
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 3;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
    return true;
}

int NavMesh::join(NavMeshAgent& a) {
    if (a.slot_ >= 0) return a.slot_;
    if (!crowd_) return -1;
    dtPolyRef ref;
    glm::vec3 on;
    const glm::vec3 at = a.transform().position();
    if (!nav_detail::nearest(*query_, *filter_, at, nav_detail::nearExtents(settings_), ref, on)) return -1;
    const dtCrowdAgentParams params = paramsOf(a, 0);
    const int slot = crowd_->addAgent(&on.x, &params);
    if (slot < 0) {
        if (!warnedFull_)
            log::warn("nav: the crowd of scene '{}' is full ({} agents); '{}' stands still", scene_.name(),
                      kMaxAgents, a.gameObject().name());
        warnedFull_ = true;
        return -1;
    }
    a.slot_ = slot;
    a.position_ = vec(crowd_->getAgent(slot)->npos);
    a.written_ = at;
    a.velocity_ = glm::vec3(0);
    return slot;
}

void NavMesh::leave(NavMeshAgent& a) {
    if (crowd_ && a.slot_ >= 0) crowd_->removeAgent(a.slot_);
    if (a.slot_ >= 0) warnedFull_ = false;
    a.slot_ = -1;
}

bool NavMesh::plan(NavMeshAgent& a, glm::vec3 target) {
    const int slot = join(a);
    if (slot < 0) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
    const dtPolyRef startRef = ag->corridor.getFirstPoly();
    if (!startRef) return false;
    const glm::vec3 near = nav_detail::nearExtents(settings_);
    dtPolyRef endRef;
    glm::vec3 end;
    if (!nav_detail::snapDestination(*query_, *filter_, target, near, endRef, end)) return false;
    dtPolyRef path[kMaxCrowdPath];
    int count = 0;
    ++pathsPlanned_;
    if (dtStatusFailed(query_->findPath(startRef, endRef, ag->npos, &end.x, filter_.get(), path, &count,
                                        kMaxCrowdPath)) ||
        count == 0)
        return false;
    // A path that ends short of the goal walks to the nearest point of its last polygon.
    glm::vec3 reach = end;
    if (path[count - 1] != endRef) {
        float closest[3];
        if (dtStatusFailed(query_->closestPointOnPoly(path[count - 1], &end.x, closest, nullptr)))
            return false;
        reach = vec(closest);
    }
    // The crowd's own request would search over several frames and start again at every
    // new target; a chase sets one every frame, so the whole corridor is handed over here
    // in the state the crowd gives a finished search.
    ag->corridor.setCorridor(&reach.x, path, count);
    ag->boundary.reset();
    ag->partial = path[count - 1] != endRef;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetRef = endRef;
    dtVcopy(ag->targetPos, &end.x);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    a.planned_ = end;
    a.destination_ = reach;
    a.hasPath_ = true;
    refreshCorners(a);
    return true;
}

bool NavMesh::moveTarget(NavMeshAgent& a, glm::vec3 target) {
    if (!crowd_ || a.slot_ < 0 || !a.hasPath_) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.slot_);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial) return false;
    dtPolyRef endRef;
    glm::vec3 end;
    if (!nav_detail::nearest(*query_, *filter_, target, nav_detail::nearExtents(settings_), endRef, end))
        return false;
    if (glm::length(end - a.planned_) >= NavMeshAgent::kReplanDistance) return false;
    if (!ag->corridor.moveTargetPosition(&end.x, query_, filter_.get())) return false;
    // The end moves along the surface; where a wall stops it short, a search finds the way.
    if (ag->corridor.getLastPoly() != endRef || glm::length(vec(ag->corridor.getTarget()) - end) > 1e-3f)
        return false;
    ag->targetRef = endRef;
    dtVcopy(ag->targetPos, &end.x);
    a.destination_ = end;
    return true;
}

void NavMesh::refreshCorners(NavMeshAgent& a) {
    a.corners_.clear();
    a.remaining_ = 0;
    if (!a.hasPath_ || a.slot_ < 0 || !crowd_) return;
    const dtCrowdAgent* ag = crowd_->getAgent(a.slot_);
    const dtPathCorridor& c = ag->corridor;
    if (c.getPathCount() == 0) return;
    float pts[nav_detail::kMaxCorners * 3];
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), pts,
                                                nullptr, nullptr, &n, nav_detail::kMaxCorners)))
        return;
    for (int i = 0; i < n; ++i) {
        a.corners_.push_back(vec(&pts[3 * i]));
        if (i > 0) a.remaining_ += glm::length(a.corners_[i] - a.corners_[i - 1]);
    }
}

void NavMesh::stepAgents(float dt) {
    if (!crowd_ || agents_.empty() || !(dt > 0)) return;
    for (NavMeshAgent* a : agents_) {
        // Moved by code since the crowd last placed it: it joins again where it now is.
        if (a->slot_ >= 0 && a->updatePosition && a->transform().position() != a->written_) leave(*a);
        const bool fresh = a->slot_ < 0;
        if (join(*a) < 0) continue;
        if (fresh && a->hasPath_ && !plan(*a, a->planned_)) a->hasPath_ = false;
        float want = std::max(0.0f, a->speed);
        if (!a->hasPath_ || a->stopped_) {
            want = 0;
        } else {
            const float left = a->remaining_ - a->stoppingDistance;
            if (left <= 0)
                want = 0;
            else if (a->autoBraking && a->acceleration > 0)
                want = std::min(want, std::sqrt(2 * a->acceleration * left));
        }
        const dtCrowdAgentParams params = paramsOf(*a, want);
        crowd_->updateAgentParameters(a->slot_, &params);
    }
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) {
        if (a->slot_ < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->slot_);
        const glm::vec3 p = vec(ag->npos), v = vec(ag->vel);
        if (!finite(p) || !finite(v)) continue;  // keep the last good pose
        a->position_ = p;
        a->velocity_ = v;
        Transform& t = a->transform();
        if (a->updatePosition) {
            t.setPosition(p);
            a->written_ = t.position();
        }
        refreshCorners(*a);
        // Turning does not wait for speed: an agent with speed 0 still faces its target.
        glm::vec3 to = a->steeringTarget() - p;
        to.y = 0;
        if (a->updateRotation && glm::length(to) > 1e-4f)
            t.setRotation(math::rotateTowards(t.rotation(), math::lookRotation(to),
                                              std::max(0.0f, a->angularSpeed) * dt));
    }
}

// ---- agent ------------------------------------------------------------------------------

NavMesh* NavMeshAgent::mesh() const {
    return NavMesh::of(gameObject().scene());
}

void NavMeshAgent::onEnable() {
    nav_ = &gameObject().scene().extension<NavMesh>();
    nav_->agents_.push_back(this);
    slot_ = -1;  // joins at the next step (or plan), from wherever it is put meanwhile
}

void NavMeshAgent::onDisable() {
    if (!nav_) return;
    nav_->leave(*this);
    std::erase(nav_->agents_, this);
    nav_ = nullptr;
    hasPath_ = false;
    corners_.clear();
    remaining_ = 0;
    velocity_ = glm::vec3(0);
}

void NavMeshAgent::onDestroy() {
    onDisable();
}

bool NavMeshAgent::setDestination(glm::vec3 target) {
    NavMesh* nm = mesh();
    if (!nm || !nav_ || nm != nav_) {
        log::warn("nav: agent '{}' has no navmesh in its scene (or is disabled)", gameObject().name());
        return false;
    }
    if (nm->moveTarget(*this, target)) return true;
    if (!nm->plan(*this, target)) {
        log::warn("nav: no path for agent '{}' (is it on the navmesh?)", gameObject().name());
        return false;
    }
    return true;
}

void NavMeshAgent::resetPath() {
    if (nav_ && nav_->crowd_ && slot_ >= 0) nav_->crowd_->resetMoveTarget(slot_);
    hasPath_ = false;
    corners_.clear();
    remaining_ = 0;
}

bool NavMeshAgent::warp(glm::vec3 p) {
    NavMesh* nm = mesh();
    if (!nm || nm != nav_) return false;
    auto on = nm->samplePosition(p, nm->settings().agentHeight + 1);
    if (!on) return false;
    nm->leave(*this);
    transform().setPosition(*on);
    resetPath();
    nm->join(*this);
    return true;
}

glm::vec3 NavMeshAgent::steeringTarget() const {
    if (corners_.size() > 1) return corners_[1];
    return corners_.empty() ? position_ : corners_[0];
}

float NavMeshAgent::remainingDistance() const {
    return hasPath_ ? remaining_ : 0.0f;
}

// ---- system -----------------------------------------------------------------------------

NavSystem::~NavSystem() {
    for (NavMesh* m : meshes_) m->system_ = nullptr;
}

void NavSystem::afterRoutines() {
    const auto dt = static_cast<float>(Time::deltaTime());
    for (std::size_t i = 0; i < meshes_.size(); ++i) meshes_[i]->stepAgents(dt);
}

}  // namespace platform
