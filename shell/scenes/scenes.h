#pragma once
// Builders of the shell's scenes: the boot splash (build index 0), the hub (1) and the
// stand-in scenes of modes whose own subsystem has not landed yet.

#include <functional>
#include <string>

#include "platform/core/scene.h"

namespace shell::scenes {

void buildBootScene(platform::SceneBuilder& scene);
void buildHubScene(platform::SceneBuilder& scene);

// A minimal scene for a mode that is not built yet: its title over the space backdrop and
// a home button that loads the hub.
std::function<void(platform::SceneBuilder&)> placeholderScene(std::string title);

// The persistent objects every hub-side scene needs once: both wallets and the hub sound
// manager, each on its own object. Later copies destroy themselves.
void addPersistentObjects(platform::SceneBuilder& scene);

// The advertising glue that acts once per run: the remote-configuration and consent loaders
// and the two corner banner controllers. Scene 0 carries it; the hub adds it only when it
// is the first scene (a later copy would put a second pair of banners over the hub).
void addAdsGlue(platform::SceneBuilder& scene);

}  // namespace shell::scenes
