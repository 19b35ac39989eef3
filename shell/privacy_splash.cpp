/*
 * Drives the start-up screens: accepting the policy stores a flag, closes the panel and starts a
 * timed sequence that requests a banner and then opens the hub. ShowPolicyOrContinue branches on
 * that flag, either running the same sequence or typing the policy out character by character
 * before revealing the buttons. A separate loader component sets the splash sprite, screen sleep
 * and orientation.
 */
#include "shell/privacy_splash.h"

#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scenes/scene_manager.h"
#include "platform/services/ads.h"
#include "platform/services/app_services.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/constants.h"

namespace shell {

namespace ads = platform::services;

// Returns 0 only at or past the end, otherwise 1 to 4, so a caller stepping by the result always
// advances while text remains.
std::size_t utf8CharLength(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t len = 1;
    // The lead byte's high bits give the length. For E2 82 AC, 0xE2 & 0xF0 is 0xE0, so the length
    // is 3 and both followers pass the check below. If the text stopped after E2 82, the result
    // would be 1.
    if ((lead & 0xE0) == 0xC0) {
        len = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4;
    }
    if (len == 1) return 1;
    // A character cut short (or with a stray byte inside) counts its lead byte alone,
    // so the typing never runs past the text or swallows the next character.
    if (pos + len > text.size()) return 1;
    for (std::size_t i = 1; i < len; ++i)
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
    return len;
}

void PrivacyPolicySplash::awake() {
    AcceptOurPrivacyPolicy();
}

void PrivacyPolicySplash::start() {
    // The one place the ads layer is started; everything later counts on it. Nothing
    // waits for it: the hub opens at 5 s whatever it does.
    ads::Ads::initializeAds({});
}

void PrivacyPolicySplash::AcceptOurPrivacyPolicy() {
    OnAcceptPolicy.invoke();
    platform::Prefs::setInt(kPrivacyAcceptedKey, 1);
    setPanelActive(false);
    startRoutine(splashSequence());
}

void PrivacyPolicySplash::VisitWebsite() {
    platform::services::AppServices::openUrl(url);
}

void PrivacyPolicySplash::ShowPolicyOrContinue() {
    // A missing key reads as 0, so a player with no stored answer gets the panel.
    if (platform::Prefs::getInt(kPrivacyAcceptedKey, 0) == 1) {
        OnAcceptPolicy.invoke();
        setPanelActive(false);
        startRoutine(splashSequence());
        return;
    }
    setPanelActive(true);
    if (!PrivacyText) {
        platform::log::warn("PrivacyPolicySplash: no PrivacyText set; nothing to type");
        return;
    }
    startRoutine(typingSequence(PrivacyText->text()));
}

void PrivacyPolicySplash::setPanelActive(bool active) {
    if (PolicyPanel) PolicyPanel->setActive(active);
}

platform::Routine PrivacyPolicySplash::splashSequence() {
    co_await platform::wait(2.0);
    ads::Ads::showAdBanner(ads::AdPosition::Top, ads::AdSize::Banner);
    // Counted from the end of the first wait: the banner is requested at 2 s and the hub opens at
    // 2 + 3 = 5 s.
    co_await platform::wait(3.0);
    platform::SceneManager::loadScene(1);
}

// The text is taken by value so the coroutine owns it across its waits; a reference to a temporary
// would dangle after the first one.
platform::Routine PrivacyPolicySplash::typingSequence(std::string policy) {
    if (!text1) {
        platform::log::warn("PrivacyPolicySplash: no text1 set; the policy cannot be typed");
        co_return;
    }
    text1->setText(kTypingStartText);
    std::string shown = kTypingStartText;
    // Whole UTF-8 characters, so a text never shows half a letter.
    for (std::size_t pos = 0; pos < policy.size();) {
        const std::size_t len = utf8CharLength(policy, pos);
        shown.append(policy, pos, len);
        pos += len;
        // Checked again on each pass, since the text object can disappear during a wait.
        if (text1) text1->setText(shown);
        co_await platform::wait(kTypingStep);
    }
    // Reached only after the last character. Entries 0 and 1 are revealed, further ones are
    // ignored, and a short list logs a warning instead of being read past its end.
    for (std::size_t i = 0; i < 2; ++i) {
        if (i < buttons.size() && buttons[i]) {
            buttons[i]->setActive(true);
        } else {
            platform::log::warn("PrivacyPolicySplash: buttons entry {} is missing; nothing to show", i);
        }
    }
}

void SplashScreenLoader::start() {
    if (SplashImage) {
        SplashImage->sprite = splashSprite;
    } else {
        platform::log::warn("SplashScreenLoader: no SplashImage set");
    }
    platform::services::AppServices::setScreenSleep(platform::services::SleepTimeout::NeverSleep);
    platform::services::AppServices::setOrientation(platform::services::ScreenOrientation::LandscapeLeft);
}

}  // namespace shell
