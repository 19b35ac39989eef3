#pragma once
// The composition root: what turns a bare Engine into the app's engine. The app and the
// test harness call installModules right after constructing the Engine; nothing below
// this module knows the modules it brings together.
//
//   platform::Engine engine(config);
//   if (!engine.ok()) return fail(engine.error());
//   platform::installModules(engine);
//
// It installs, in the order they must come up: the services (drawn stand-ins in the app,
// scripted ones headless), handed the engine as their app control; the renderer (GL in the
// app, the recording null renderer headless); audio (the SDL device in the app, silent
// headless), paused with the engine; the pointer router (UI and collider pointer events);
// the UI's animatable properties.

namespace platform {

class Engine;

void installModules(Engine& engine);

}  // namespace platform
