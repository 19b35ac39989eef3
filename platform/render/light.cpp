/*
 * Picks the scene's main light, works out fog strength and holds the quality level. Lights join
 * and leave their world's render registry as they are enabled and disabled, and the main light is
 * found by scanning that registry on every call, so no choice is cached here. The quality level is
 * one process-wide index into a fixed table, written by both setters without a lock.
 */
#include "platform/render/light.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/render/quality.h"
#include "platform/render/registry.h"

namespace platform::render {

glm::vec3 Light::direction() const {
    return transform().forward();
}

// Null when there is no current registry or it holds no lights. The comparison is strict, so of
// equally bright lights the first in the registry's order wins.
Light* Light::sun() {
    RenderRegistry* reg = RenderRegistry::current();
    if (!reg) return nullptr;
    Light* best = nullptr;
    for (Light* l : reg->lights())
        if (!best || l->intensity > best->intensity) best = l;
    return best;
}

void Light::onEnable() {
    RenderRegistry::of(gameObject().scene().world()).add(*this);
}
void Light::onDisable() {
    RenderRegistry::of(gameObject().scene().world()).remove(*this);
}

RenderSettings& RenderSettings::active() {
    if (World* w = World::tryCurrent()) return of(w->activeScene());
    static RenderSettings fallback;  // only reachable without any World
    return fallback;
}

// keep is the share of a point's own colour that survives. Linear fog from 0 to 300 at distance 75
// keeps 225 / 300 = 0.75 and returns 0.25; points before the start give keep above 1, which the
// final clamp turns into no fog.
float RenderSettings::fogFactor(float distance) const {
    if (!fog) return 0;
    distance = std::max(distance, 0.0f);
    float keep = 1;
    switch (fogMode) {
        case FogMode::Linear: {
            // A start at or beyond the end would divide by zero or reverse the ramp, so that case
            // becomes a hard step at the end distance.
            float span = fogEndDistance - fogStartDistance;
            keep =
                span > 1e-6f ? (fogEndDistance - distance) / span : (distance < fogEndDistance ? 1.f : 0.f);
            break;
        }
        case FogMode::Exponential:
            keep = std::exp(-fogDensity * distance);
            break;
        case FogMode::ExponentialSquared: {
            float d = fogDensity * distance;
            keep = std::exp(-d * d);
            break;
        }
    }
    return 1.0f - std::clamp(keep, 0.0f, 1.0f);
}

// ---- quality ----

namespace {
int gQuality = QualitySettings::kDefaultLevel;
}

const std::vector<QualityLevel>& QualitySettings::levels() {
    static const std::vector<QualityLevel> table = {
        {"Very Low", 0, 0.5f, 250, false, false}, {"Low", 0, 0.75f, 500, true, true},
        {"Medium", 2, 1.0f, 1000, true, true},    {"High", 4, 1.0f, 2500, true, true},
        {"Very High", 4, 1.0f, 5000, true, true}, {"Ultra", 8, 1.0f, 10000, true, true},
    };
    return table;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const auto& l : levels()) out.push_back(l.name);
    return out;
}

int QualitySettings::qualityLevel() {
    return gQuality;
}

// current() indexes the table unchecked, so the index is clamped before it is stored: 9 with these
// six levels becomes 5.
void QualitySettings::setQualityLevel(int index) {
    const int last = static_cast<int>(levels().size()) - 1;
    if (index < 0 || index > last) {
        log::warn("quality level {} out of range 0..{}; clamped", index, last);
        index = std::clamp(index, 0, last);
    }
    gQuality = index;
}

// An unknown name leaves the level unchanged.
bool QualitySettings::setQualityLevel(const std::string& name) {
    const auto& l = levels();
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i].name == name) {
            gQuality = static_cast<int>(i);
            return true;
        }
    log::warn("no quality level named \"{}\"", name);
    return false;
}

const QualityLevel& QualitySettings::current() {
    return levels()[static_cast<std::size_t>(gQuality)];
}

}  // namespace platform::render
