#pragma once
// Banner views of the advertising SDK: an ad of a given size pinned at a corner (or the
// top or bottom edge) of the screen.
//
// - A new view is empty; load(request) asks for an ad. A view shows itself once its ad
//   has loaded; hide() and show() act on a loaded view without a new request; destroy()
//   removes it for good (pending results are dropped).
// - Loaded / failed-to-load events are raised on a worker thread, as the vendor SDK
//   does. The overloads taking an owner pass the event to the main thread of the world
//   they were registered in (World::post), and drop it if the owner is gone by then.
// - While shown, a placeholder of the view's size is drawn at its place (the app).
//
// Which loads succeed is the backend's choice: DesktopBannerBackend (a short network
// delay; fails when the internet is unreachable or SPACEHUB_ADS_FILL=fail) in the app,
// ScriptedBannerBackend (immediate, scripted failures, every call recorded) headless.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/ref.h"
#include "platform/services/ad_types.h"

namespace platform {
class Object;
}

namespace platform::services {

// An ad request; the stand-in ignores what is in it.
struct AdRequest {
    std::vector<std::string> keywords;
};

struct LoadAdError {
    int code = 0;  // 0 internal, 1 invalid request, 2 network, 3 no fill
    std::string message;
};

class BannerView {
public:
    enum class State { Empty, Loading, Loaded, Failed, Destroyed };

    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();  // destroys the view
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Raised on a worker thread.
    void onAdLoaded(std::function<void()> handler);
    void onAdFailedToLoad(std::function<void(const LoadAdError&)> handler);
    // Raised on the main thread of the current world, if `owner` still lives then.
    void onAdLoaded(Ref<Object> owner, std::function<void()> handler);
    void onAdFailedToLoad(Ref<Object> owner, std::function<void(const LoadAdError&)> handler);

    void load(const AdRequest& request);
    void show();
    void hide();
    void destroy();

    State state() const;
    bool isVisible() const;  // loaded and not hidden: what the player sees
    const std::string& unitId() const;
    AdSize size() const;
    AdPosition position() const;
    // Where it is drawn (x, y, w, h bottom-left pixels).
    glm::vec4 rect() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

// What the SDK decides about one load.
struct BannerLoadOutcome {
    bool loaded = true;
    LoadAdError error;
    double delaySeconds = 0;  // real seconds until the event is raised
};

class BannerBackend {
public:
    virtual ~BannerBackend() = default;
    // Main thread, at each load().
    virtual BannerLoadOutcome decide(const BannerView& view) = 0;
    // Every call on a view, as text ("create(unit, MediumRectangle, BottomLeft)", "load",
    // "show", "hide", "destroy").
    virtual void noteCall(std::string_view /*call*/) {}
    // Draws the shown views (the app's placeholders); called in the render pass.
    virtual bool drawsPlaceholders() const { return false; }
};

class BannerAds {
public:
    // Process-wide; installServices sets it per engine. nullptr restores the scripted one.
    static BannerBackend& setBackend(std::shared_ptr<BannerBackend> backend);
    static std::shared_ptr<BannerBackend> backend();
    // Views alive now, in creation order (main thread).
    static const std::vector<const BannerView*>& views();
};

class DesktopBannerBackend : public BannerBackend {
public:
    double loadSeconds = 0.6;
    BannerLoadOutcome decide(const BannerView& view) override;
    bool drawsPlaceholders() const override { return true; }
};

class ScriptedBannerBackend : public BannerBackend {
public:
    BannerLoadOutcome decide(const BannerView& view) override;
    void noteCall(std::string_view call) override;

    // The next `n` loads fail with `error`.
    void failNext(int n, LoadAdError error = {2, "network error"});
    // Every load fails while set (no network).
    void setOffline(bool offline);
    double delaySeconds = 0;

    std::vector<std::string> calls() const;
    int count(std::string_view callPrefix) const;

private:
    mutable std::mutex mutex_;
    int failures_ = 0;
    bool offline_ = false;
    LoadAdError error_{2, "network error"};
    std::vector<std::string> calls_;
};

}  // namespace platform::services
