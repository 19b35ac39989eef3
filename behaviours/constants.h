#pragma once
// Text constants of the shared scene behaviours: animator parameters, material property and
// keyword names, shader and axis names, panel suffix, messages and the tap-dot scene's name.

#include "platform/input/virtual_axes.h"
#include "shell/shared_constants.h"

namespace behaviours {

// AlienMove: the animator's bool that is true while a leg is walked.
inline constexpr const char* kWalkingParameter = "IsWalking";

// The material float that says how a material blends: 0 opaque, 1 cut-out, 2 fade,
// 3 transparent. HoverAlphaHighlight dims only fading materials; TransparentMaterialSetter
// switches its material to 3.
inline constexpr const char* kRenderingModeProperty = "_Mode";
// The render-state ints TransparentMaterialSetter writes, in this order.
inline constexpr const char* kSourceBlendProperty = "_SrcBlend";
inline constexpr const char* kDestinationBlendProperty = "_DstBlend";
inline constexpr const char* kDepthWriteProperty = "_ZWrite";
// The blending keywords TransparentMaterialSetter turns off, on and off.
inline constexpr const char* kAlphaTestKeyword = "_ALPHATEST_ON";
inline constexpr const char* kAlphaBlendKeyword = "_ALPHABLEND_ON";
inline constexpr const char* kAlphaPremultiplyKeyword = "_ALPHAPREMULTIPLY_ON";

// DragTetherLine: the shader of the line drawn while a drag lasts.
inline constexpr const char* kTetherShader = "Sprites/Default";

// DragRotate: horizontal and vertical pointer movement.
inline constexpr const char* kPointerXAxis = platform::kMouseXAxis;
inline constexpr const char* kPointerYAxis = platform::kMouseYAxis;

// ButtonPanelSwitcher: a button named "Shop" shows the panel named "ShopPanel".
inline constexpr const char* kPanelSuffix = "Panel";

// Trigger volumes TaggedTriggerEvents reacts to (shared with the watering zone).
inline constexpr const char* kTriggerTag = shell::kTriggerTag;

// FallRespawnWatcher: shown while the watched object has fallen off.
inline constexpr const char* kFallMessage = "You fell off! Hold on...";

// The ten-second tap-dot game's scene (build index 10, opened by name).
inline constexpr const char* kTapDotScene = "TapDotGame";
inline constexpr int kTapDotBuildIndex = 10;

}  // namespace behaviours
