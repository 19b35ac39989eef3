/*
 * Tests banner views against a scripted backend that answers from a worker, and once against the
 * drawn desktop backend. A test loads a view, waits until WorkerPool is idle and, where a callback
 * has an owner, steps a frame so that the posted call can run on the main thread. Callbacks
 * without an owner have already run by the time the pool is idle. The backend is set globally
 * through BannerAds, so the fixture installs a fresh scripted one for each test.
 */
#include "platform/services/banner_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/services/worker.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"

namespace platform::services {
namespace {

using testing::Harness;

// The scene holds one object, Controller, which does nothing but own callbacks: tests pass it as
// the owner, and one destroys it to see its callback dropped.
struct BannerTest : ::testing::Test {
    Harness h;
    std::shared_ptr<ScriptedBannerBackend> sdk = std::make_shared<ScriptedBannerBackend>();
    GameObject* owner = nullptr;

    void SetUp() override {
        h.loadBuilt("Banners", [](SceneBuilder& b) { b.object("Controller"); });
        owner = h.find("Controller");
        BannerAds::setBackend(sdk);
    }
    // Lets the worker raise what it has, then runs the frame that drains the post queue.
    void settle() {
        ASSERT_TRUE(WorkerPool::waitIdle());
        h.step();
    }
};

TEST_F(BannerTest, EventsComeFromAWorkerAndTheOwnedOnesReachTheMainThread) {
    // The delay keeps the answer away long enough for the check right after load() to see a view
    // that has not loaded yet.
    sdk->delaySeconds = 0.2;
    BannerView view("unit", AdSize::MediumRectangle, AdPosition::BottomLeft);
    // Written on the worker and read here, hence atomic. mainCalls and mainSeen are plain because
    // the owned callback that writes them runs on this thread.
    std::atomic<bool> rawOnWorker{false};
    std::thread::id mainSeen;
    int mainCalls = 0;
    view.onAdLoaded([&] { rawOnWorker = WorkerPool::onWorker(); });
    view.onAdLoaded(Ref<Object>(owner), [&] {
        ++mainCalls;
        mainSeen = std::this_thread::get_id();
    });
    view.load({});
    EXPECT_FALSE(view.isVisible()) << "a view shows only once its ad has loaded";
    settle();
    EXPECT_TRUE(rawOnWorker.load());
    EXPECT_EQ(mainCalls, 1);
    EXPECT_EQ(mainSeen, std::this_thread::get_id());
    EXPECT_TRUE(view.isVisible());

    // Hide and show act on the loaded view without asking for a new ad.
    view.hide();
    EXPECT_FALSE(view.isVisible());
    view.show();
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(sdk->count("load"), 1);
}

TEST_F(BannerTest, AnEventWhoseOwnerIsGoneIsDropped) {
    BannerView view("unit", AdSize::MediumRectangle, AdPosition::TopRight);
    int calls = 0;
    view.onAdFailedToLoad(Ref<Object>(owner), [&](const LoadAdError&) { ++calls; });
    sdk->failNext(1);
    sdk->delaySeconds = 0.3;
    view.load({});
    destroy(*owner);
    h.step();  // the owner is freed at the end of this frame, before the SDK answers
    ASSERT_TRUE(WorkerPool::waitIdle());
    h.step();
    EXPECT_EQ(calls, 0);
    // Dropping the callback does not hold back the view itself: it still moves to Failed when the
    // answer comes.
    EXPECT_EQ(view.state(), BannerView::State::Failed);
}

TEST_F(BannerTest, RepeatedFailuresAreAnsweredWithFreshRequestsUntilOneLoads) {
    sdk->failNext(3, {2, "network error"});
    std::unique_ptr<BannerView> view;
    std::vector<int> codes;
    std::function<void()> request = [&] {
        // What a controller does on a failed load: a fresh view, a new request.
        view = std::make_unique<BannerView>("unit", AdSize::MediumRectangle, AdPosition::BottomLeft);
        view->onAdFailedToLoad(Ref<Object>(owner), [&](const LoadAdError& e) {
            // The code is recorded first because request() replaces, and so destroys, the view
            // that is reporting this error.
            codes.push_back(e.code);
            request();
        });
        view->load({});
    };
    request();
    // The request made in a callback is answered in a later round, so three failures and one
    // success take four rounds and leave two spare. That also gives the four creates and four
    // loads below.
    for (int i = 0; i < 6; ++i) settle();
    EXPECT_EQ(codes, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(sdk->count("create"), 4);
    EXPECT_EQ(sdk->count("load"), 4);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(BannerAds::views().size(), 1u) << "replaced views must leave the SDK's list";
}

TEST_F(BannerTest, ADestroyedViewOrAnOlderLoadHearsNothing) {
    sdk->delaySeconds = 0.05;
    int loaded = 0;
    {
        BannerView view("unit", AdSize::Banner, AdPosition::Top);
        view.onAdLoaded([&] { ++loaded; });
        view.load({});
        // Destroyed while its answer is still outstanding, so the answer finds no live view to
        // report to.
        view.destroy();
        EXPECT_EQ(view.state(), BannerView::State::Destroyed);
        view.load({});  // refused
    }
    BannerView twice("unit", AdSize::Banner, AdPosition::Top);
    twice.onAdLoaded([&] { ++loaded; });
    twice.load({});
    // Supersedes the load just before it. Of the four load() calls in this test, one is refused,
    // one belongs to a destroyed view and one is outdated, which leaves a count of 1.
    twice.load({});
    ASSERT_TRUE(WorkerPool::waitIdle());
    EXPECT_EQ(loaded, 1) << "only the newest load of a live view reports";
    EXPECT_TRUE(h.logged("load on a destroyed view"));
}

TEST_F(BannerTest, AShownViewIsDrawnAtItsCorner) {
    auto desktop = std::make_shared<DesktopBannerBackend>();
    desktop->loadSeconds = 0;
    BannerAds::setBackend(desktop);
    BannerView left("left", AdSize::MediumRectangle, AdPosition::BottomLeft);
    BannerView right("right", AdSize::MediumRectangle, AdPosition::TopRight);
    left.load({});
    right.load({});
    settle();
    h.step();
    GameObject* leftPlate = h.find("Banner left");
    GameObject* rightPlate = h.find("Banner right");
    ASSERT_TRUE(leftPlate && rightPlate);
    ASSERT_TRUE(leftPlate->activeInHierarchy());
    const auto* l = static_cast<const ui::RectTransform*>(&leftPlate->transform());
    const auto* r = static_cast<const ui::RectTransform*>(&rightPlate->transform());
    // 300 x 250 dp at 1 px per dp on a 1280 x 720 screen.
    EXPECT_TRUE(l->containsScreenPoint({5, 5}, nullptr));
    // The left plate covers x 0 to 300 and y 0 to 250, so this point is 5 px inside its far corner
    // and the next one 5 px past its right edge.
    EXPECT_TRUE(l->containsScreenPoint({295, 245}, nullptr));
    EXPECT_FALSE(l->containsScreenPoint({305, 5}, nullptr));
    // The right plate starts at x = 1280 - 300 = 980 and y = 720 - 250 = 470, so x = 1275 is
    // inside and x = 975 is 5 px too far left.
    EXPECT_TRUE(r->containsScreenPoint({1275, 715}, nullptr));
    EXPECT_FALSE(r->containsScreenPoint({975, 715}, nullptr));

    // Both views share one backend, yet hiding one must leave the other's plate up.
    left.hide();
    h.step();
    EXPECT_FALSE(leftPlate->activeInHierarchy());
    EXPECT_TRUE(rightPlate->activeInHierarchy());
}

}  // namespace
}  // namespace platform::services
