#pragma once
// The puzzle's pictures, drawn by code once and shared: a bird per kind (body with eye and
// beak, and a separate wing), the branch, and the tutorial's pointing hand. Birds face +X.

#include <memory>

#include <glm/vec4.hpp>

namespace platform::render {
struct Sprite;
}

namespace birdsort::art {

// The accent colour of a bird kind (UI chips, effects).
glm::vec4 birdColor(int kind);
std::shared_ptr<platform::render::Sprite> birdBody(int kind);
std::shared_ptr<platform::render::Sprite> birdWing(int kind);
// A twig with leaves; its pivot is the trunk end, so it grows along +X from its object.
std::shared_ptr<platform::render::Sprite> branch();
// A padlock for the picker's locked slots.
std::shared_ptr<platform::render::Sprite> padlock();
// A pointing hand, fingertip at the top.
std::shared_ptr<platform::render::Sprite> hand();

// Sizes in world units.
inline constexpr float kBirdSize = 0.62f;
inline constexpr float kBranchLength = 2.7f;

}  // namespace birdsort::art
