// The rewarded unlock buttons on a bare scene: a manager with its no-internet panel and one
// or two buttons whose first child is the lock overlay. Every case runs for both twins.
#include <gtest/gtest.h>

#include <optional>

#include "basebuild/ad_unlock_button.h"
#include "basebuild/base_build_level_manager.h"
#include "basebuild/rocket_launch_manager.h"
#include "basebuild/test_support.h"
#include "platform/core/world.h"
#include "platform/ui/builder.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"

namespace basebuild {
namespace {

using platform::GameObject;
namespace ui = platform::ui;

// What differs between the twins: which manager holds the panel.
struct RocketTwin {
    using Button = RocketAdUnlockButton;
    // Gives the manager its panel while the scene is still being built, so the button under test
    // can find it through the manager from the first frame.
    static void install(platform::SceneBuilder& s, GameObject& panel) {
        s.object("Manager").add<RocketLaunchManager>().NoInternet = &panel;
    }
};

template <class Twin>
struct UnlockTest : testing::SceneTest {
    // These point into the scene loaded last. Another build() replaces them, so pointers kept from
    // an earlier one must not be used.
    GameObject* panel = nullptr;
    std::vector<ui::Button*> buttons;
    std::vector<GameObject*> overlays;

    // `keys`: the overlay name of each button (an empty name: a button without overlay).
    void build(std::vector<std::string> keys, std::string sceneName = "Unlocks") {
        buttons.clear();
        overlays.clear();
        // The builder captures `keys` and the fixture by reference, so it has to run before
        // build() returns.
        h.loadBuilt(sceneName, [&](platform::SceneBuilder& s) {
            auto& canvas = ui::canvas(s);
            GameObject& p = ui::uiObject(canvas.gameObject(), "No Internet");
            // Starts hidden, so a visible panel later proves that something showed it.
            p.setActive(false);
            panel = &p;
            Twin::install(s, p);
            for (std::size_t i = 0; i < keys.size(); ++i) {
                GameObject& g = ui::uiObject(canvas.gameObject(), "Button " + std::to_string(i));
                g.add<ui::Image>();
                auto& b = g.add<ui::Button>();
                // A null entry keeps overlays and buttons on the same index. The overlay's name
                // doubles as the key of the stored unlock, and it must exist before the unlock
                // component is added.
                overlays.push_back(keys[i].empty() ? nullptr : &ui::uiObject(g, keys[i]));
                g.template add<typename Twin::Button>();
                buttons.push_back(&b);
            }
        });
        // One frame lets the components start and set the overlays from the stored values.
        h.step();
    }
    // Presses the button directly, without a tap through the UI, so an overlay on top cannot get
    // in the way.
    void press(std::size_t i = 0) { buttons[i]->press(); }
    // Counts from the start of the test, across builds and presses.
    int videos() { return ads().count("showRewardedVideo"); }
};

struct BuildItemTwin {
    using Button = BuildItemAdUnlockButton;
    static void install(platform::SceneBuilder& s, GameObject& panel) {
        s.object("Manager").add<BaseBuildLevelManager>().IntenetPanel = &panel;
    }
};

using Twins = ::testing::Types<BuildItemTwin, RocketTwin>;
TYPED_TEST_SUITE(UnlockTest, Twins);

constexpr const char* kKey = "Test.Unlock";

// Having no stored value counts as zero. The -3 shows that the rule is "not zero" rather than
// "positive". The key is deleted each round because the rounds share one store.
TYPED_TEST(UnlockTest, TheOverlayShowsExactlyWhileTheStoredValueIsZero) {
    const std::optional<int> stored[] = {std::nullopt, 0, 1, 2, -3};
    for (const auto& value : stored) {
        this->h.prefs().deleteKey(kKey);
        if (value) this->h.prefs().setInt(kKey, *value);
        this->build({kKey});
        EXPECT_EQ(this->overlays[0]->activeSelf(), !value || *value == 0) << (value ? *value : -100);
    }
}

TYPED_TEST(UnlockTest, OfflineShowsTheNoInternetPanelAndAsksForNothing) {
    this->build({kKey});
    // Switched off after the build, so the test covers a connection that is checked at the press.
    this->device().reachable = false;
    this->press();
    EXPECT_TRUE(this->panel->activeSelf());
    EXPECT_EQ(this->videos(), 0);
}

TYPED_TEST(UnlockTest, AnUnlockedButtonOfflineAsksForNothingAndShowsNoPanel) {
    this->h.prefs().setInt(kKey, 1);
    this->build({kKey});
    this->device().reachable = false;
    this->press();
    EXPECT_FALSE(this->panel->activeSelf()) << "nothing is missing: the item is free already";
    EXPECT_EQ(this->videos(), 0);
}

TYPED_TEST(UnlockTest, OnlineWithNoVideoReadyThePressDoesNothing) {
    this->build({kKey});
    this->ads().rewardedVideosReady = false;
    // Shown by hand first, so that a press which wrongly hid it would be noticed.
    this->panel->setActive(true);
    this->press();
    EXPECT_TRUE(this->panel->activeSelf()) << "the panel keeps its state";
    EXPECT_EQ(this->videos(), 0);
}

TYPED_TEST(UnlockTest, ARewardSavesTwoAndTakesTheOverlayAndThePanelAway) {
    this->build({kKey});
    // The video lasts a second, which leaves time between the press and the reward to look at the
    // panel.
    this->ads().showSeconds = 1;
    this->panel->setActive(true);
    this->press();
    EXPECT_EQ(this->videos(), 1);
    EXPECT_FALSE(this->panel->activeSelf()) << "hidden when the video is asked for";
    // Shown again in mid-video; otherwise the second hiding could not be told from the first.
    this->panel->setActive(true);
    this->h.stepSeconds(1.5);
    EXPECT_EQ(this->h.prefs().getInt(kKey), kUnlockedByReward);
    EXPECT_FALSE(this->overlays[0]->activeSelf());
    EXPECT_FALSE(this->panel->activeSelf()) << "and again when the reward comes";
    this->press();
    EXPECT_EQ(this->videos(), 1) << "an unlocked button asks for no video";
}

TYPED_TEST(UnlockTest, AVideoClosedEarlyChangesNothing) {
    this->build({kKey});
    this->ads().grantReward = false;
    this->press();
    this->h.stepSeconds(2);
    // Not even a zero may be written, so the test asks for the key and not for its value.
    EXPECT_FALSE(this->h.prefs().hasKey(kKey));
    EXPECT_TRUE(this->overlays[0]->activeSelf());
}

TYPED_TEST(UnlockTest, ARewardThatArrivesAfterTheButtonIsGoneIsStillSaved) {
    this->build({kKey});
    this->ads().showSeconds = 1;
    this->press();
    // Both objects vanish while the video is still playing, so saving the reward must depend on
    // neither of them.
    platform::destroy(this->buttons[0]->gameObject());
    platform::destroy(this->panel);
    this->h.stepSeconds(2);
    EXPECT_EQ(this->h.prefs().getInt(kKey), kUnlockedByReward);
}

TYPED_TEST(UnlockTest, TwoButtonsWithOneOverlayNameShareTheUnlock) {
    this->build({kKey, kKey});
    this->press(0);
    this->h.step(2);
    EXPECT_FALSE(this->overlays[0]->activeSelf());
    // The second scene reads the store afresh, and there both overlays must be gone although just
    // the first button was pressed.
    this->build({kKey, kKey}, "Unlocks Again");
    EXPECT_FALSE(this->overlays[0]->activeSelf());
    EXPECT_FALSE(this->overlays[1]->activeSelf());
}

TYPED_TEST(UnlockTest, AButtonWithoutAnOverlayIsLoggedAndUnlocksNothing) {
    this->build({""});
    // The missing overlay is reported in the log, and with no key to store under, a press must not
    // cost the player a video.
    EXPECT_TRUE(this->h.logged("has no lock overlay"));
    this->press();
    EXPECT_EQ(this->videos(), 0);
}

}  // namespace
}  // namespace basebuild
