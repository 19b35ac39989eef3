#pragma once
// The loading screen's picture: a persistent full-screen UI canvas above the game's
// canvases (deep-space background, "Loading" and a progress bar) that takes every
// pointer event while shown. Internal to the loading-screen layer.

#include "platform/core/ref.h"

namespace platform {
class GameObject;
}

namespace platform::services {

class LoadingView {
public:
    ~LoadingView();
    // Shows (building it on first use) at `alpha` with the bar at `progress`.
    void show(float alpha, float progress);
    void hide();
    // The view's root object, empty until the first show.
    GameObject* root() const { return root_.get(); }

private:
    void build();
    Ref<GameObject> root_;
    struct Parts;
    Parts* parts_ = nullptr;
};

}  // namespace platform::services
