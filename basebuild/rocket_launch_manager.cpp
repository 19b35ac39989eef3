/*
 * Runs the rocket scene from its button handlers. The five Rocket_ handlers end in chooseRocket(),
 * which refuses a locked rocket or else sets the class-level flags and swaps the selection panel
 * for that rocket's view, hint and launch button. LaunchSelectedRocket() reads the same flags to
 * find the body to push. Home() loads its scene from a delayed routine, Restart() at once.
 */
#include "basebuild/rocket_launch_manager.h"

#include "basebuild/constants.h"
#include "basebuild/scene_refs.h"
#include "platform/assert.h"
#include "platform/core/scene.h"
#include "platform/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/scenes/scene_manager.h"
#include "platform/services/ads.h"
#include "platform/services/app_services.h"
#include "platform/time/time.h"
#include "shell/wallet.h"

namespace basebuild {

namespace services = platform::services;
using platform::GameObject;
using platform::Ref;

namespace {
constexpr const char* kOwner = "rocket launch";
}  // namespace

bool& RocketLaunchManager::rocketFlag(int n) {
    switch (n) {
        case 1:
            return Rocket1;
        case 2:
            return Rocket2;
        case 3:
            return Rocket3;
        case 4:
            return Rocket4;
        case 5:
            return Rocket5;
        default:
            break;
    }
    PLATFORM_ASSERT(false, "RocketLaunchManager::rocketFlag({}): the rockets are numbered 1 to 5", n);
    return Rocket1;  // not reached: the assert stops the program
}

void RocketLaunchManager::start() {
    instance = this;
    setShown(RocketSelectionPanel, true, kOwner, "RocketSelectionPanel");
    services::AppServices::setOrientation(services::ScreenOrientation::Portrait);
}

// ---- the choice ----

void RocketLaunchManager::chooseRocket(int n) {
    // Rocket 1 has no overlay, so it is never locked; rocket 5 looks at UnlockAds[3].
    if (n >= 2) {
        // Rocket n's overlay is entry n - 2; a missing entry locks nothing.
        GameObject* overlay = required(UnlockAds, n - 2, kOwner, "UnlockAds");
        if (overlay && overlay->activeSelf()) {
            setShown(NoInternet, true, kOwner, "NoInternet");
            // Leaving here keeps the flags and the selection panel as they were, so an earlier
            // choice stands.
            return;
        }
    }
    // Writes all five flags, which clears the previous choice: for n = 3 only Rocket3 ends up
    // true.
    for (int k = 1; k <= kRockets; ++k) rocketFlag(k) = k == n;
    setShown(RocketSelectionPanel, false, kOwner, "RocketSelectionPanel");
    setShown(RocketGrid, n - 1, true, kOwner, "RocketGrid");
    setShown(RocketHints, n - 1, true, kOwner, "RocketHints");
    setShown(LaunchButtons, n - 1, true, kOwner, "LaunchButtons");
}

void RocketLaunchManager::Rocket_One() {
    chooseRocket(1);
}
void RocketLaunchManager::Rocket_Two() {
    chooseRocket(2);
}
void RocketLaunchManager::Rocket_Three() {
    chooseRocket(3);
}
void RocketLaunchManager::Rocket_Four() {
    chooseRocket(4);
}
void RocketLaunchManager::Rocket_Five() {
    chooseRocket(5);
}

// ---- home, restart, pause ----

void RocketLaunchManager::Home() {
    setShown(LoadingPanel, true, kOwner, "LoadingPanel");
    setShown(PausePanel, false, kOwner, "PausePanel");
    startRoutine(homeSequence());
}

platform::Routine RocketLaunchManager::homeSequence() {
    co_await platform::wait(kHomeDelay);
    platform::SceneManager::loadScene(kHomeScene);
}

void RocketLaunchManager::Restart() {
    setShown(LoadingPanel, true, kOwner, "LoadingPanel");
    platform::SceneManager::loadScene(gameObject().scene().name());
}

void RocketLaunchManager::Resume() {
    setShown(PausePanel, false, kOwner, "PausePanel");
    // 1 is normal speed, set whatever the scale was before.
    platform::Time::setTimeScale(1);
}

void RocketLaunchManager::WatchVideo() {
    // The coins are the player's once the video has been watched, even if the scene is gone.
    services::Ads::showRewardedVideo([](bool rewarded) {
        // The callback captures nothing of this object, which is what lets it run after the
        // manager is gone.
        if (rewarded) shell::addStoredCoins(kVideoCoins);
    });
}

// ---- pushes ----

void RocketLaunchManager::LaunchSelectedRocket() {
    const glm::vec3 up = transform().up();
    for (int n = 1; n <= kRockets; ++n) {
        // With no rocket flagged the loop passes over all five and pushes nothing.
        if (!rocketFlag(n)) continue;
        GameObject* rocket = required(RocketGrid, n - 1, kOwner, "RocketGrid");
        if (!rocket) continue;
        auto* body = rocket->getComponent<platform::Rigidbody>();
        if (!body) {
            platform::log::warn("{}: rocket {} ('{}') has no rigid body to launch; skipped", kOwner, n,
                                rocket->name());
            continue;
        }
        // An impulse changes the velocity at once by impulse over mass: 100 on a body of mass 2
        // adds 50 units per second.
        body->addForce(up * kLaunchImpulse, platform::ForceMode::Impulse);
    }
}

// Touches only the views and hints: the flags and launch buttons stay as they are, and empty
// references are skipped.
void RocketLaunchManager::HideAllRockets() {
    for (auto& rocket : RocketGrid)
        if (GameObject* g = rocket.get()) g->setActive(false);
    for (auto& hint : RocketHints)
        if (GameObject* g = hint.get()) g->setActive(false);
}

}  // namespace basebuild
