#pragma once
// The thirteen parts of the space base: what each one looks like (built from primitives),
// where it goes, how big it is and what its instruction says. Each model stands on its
// base at the origin with +Y up; the same model drawn in one see-through material is the
// ghost that marks its slot.

#include <array>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/render/material.h"

namespace basebuild::scenes {

// The materials a model is drawn with: its own colours, or the one ghost material.
struct Paint {
    std::shared_ptr<platform::render::Material> ghost;
    std::shared_ptr<platform::render::Material> solid(glm::vec4 color, float emission = 0) const;
    std::shared_ptr<platform::render::Material> clear(glm::vec4 color) const;
};

struct BasePart {
    const char* name;         // "Landing Pad"
    const char* label;        // its button's label
    const char* instruction;  // typed out when it is chosen
    glm::vec3 site;           // where its base goes (world)
    float yaw;                // its turn there, degrees about +Y
    glm::vec3 size;           // its pick box: footprint (x, z) and height (y)
    void (*model)(platform::GameObject&, const Paint&);
};

inline constexpr int kBaseParts = 13;
const std::array<BasePart, kBaseParts>& baseParts();

}  // namespace basebuild::scenes
