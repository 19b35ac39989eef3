#pragma once
// The order of the engine's systems: every System registers with one of these, and each
// frame hook runs over the systems in ascending order (World::step, core/world.h). No two
// systems share an order, so nothing depends on which registered first. Hooks each
// system takes part in, in brackets.

namespace platform::systemOrder {

// engine: this frame's input state, before anything reads it [beginFrame]
inline constexpr int kInput = 0;
// touch: the on-screen sticks and buttons read this frame's touches; notes which mouse
// presses landed on UI [beginFrame, afterRoutines]
inline constexpr int kTouchControls = 5;
// ui: the UI event system; the pointer router drives it [no hooks]
inline constexpr int kUiEvents = 10;
// pointer: layout, one UI and one collider raycast per pointer, UI events, then collider
// pointer events [pointerEvents]
inline constexpr int kPointer = 15;
// physics: every scene's world, after fixedUpdate [fixedStep]
inline constexpr int kPhysics = 20;
// nav: every scene's crowd moves its agents toward this frame's destinations [afterRoutines]
inline constexpr int kNavigation = 30;
// anim: clip animation and animators, before tweens [afterRoutines]
inline constexpr int kAnimation = 40;
// tween: eased values, transforms, colours [afterRoutines]
inline constexpr int kTweens = 50;
// audio: hands the frame's sources to the mixer [endFrame, pausedFrame]
inline constexpr int kAudio = 80;
// engine: commits the frame's preference writes [endFrame]
inline constexpr int kPrefsCommit = 90;
// services: banner placeholders, placed before the canvas pass reads the UI [render]
inline constexpr int kBannerPlaceholders = 92;
// ui: clears the overlay at frame start; lays canvases out and fills the overlay [beginFrame, render]
inline constexpr int kUiCanvas = 95;
// services: the loading-screen layer's fades and loads [afterRoutines]
inline constexpr int kLoadingScreen = 96;
// services: the ads layer, drawn over game, UI, loading screen and banners
// [beginFrame, afterRoutines, pausedFrame, render]
inline constexpr int kAds = 98;
// services: the consent dialog, answered after the ads layer [afterRoutines, pausedFrame]
inline constexpr int kConsentDialog = 99;
// render: the backend that draws every camera, then the overlay [render]
inline constexpr int kRender = 100;
// render: the cameras, renderers and lights the backend draws [no hooks]
inline constexpr int kRenderRegistry = 110;
// services: the link worker threads post to the main thread through [no hooks]
inline constexpr int kMainThreadLink = 111;
// runtime: the services' pause, resume and quit of the engine [no hooks]
inline constexpr int kAppControl = 112;

}  // namespace platform::systemOrder
