#pragma once
// The boot scene's components. PrivacyPolicySplash accepts the privacy policy as soon as
// it wakes, starts the ads layer on its first frame, asks for the top banner at 2 s and
// opens the hub at 5 s. SplashScreenLoader sets up the device screen.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui
namespace platform::render {
struct Sprite;
}

namespace shell {

class PrivacyPolicySplash : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::GameObject> PolicyPanel;           // hidden when the splash wakes
    std::string url;                                           // what VisitWebsite opens
    platform::Event<> OnAcceptPolicy;                          // raised when the policy is accepted
    platform::Ref<platform::ui::Text> PrivacyText;             // holds the policy text to type out
    platform::Ref<platform::ui::Text> text1;                   // where the policy is typed
    std::vector<platform::Ref<platform::GameObject>> buttons;  // 0 and 1 shown when typing ends

    // Seconds per typed character.
    static constexpr double kTypingStep = 0.015;

    void AcceptOurPrivacyPolicy();
    void VisitWebsite();
    // For scene bindings: continue when the policy was accepted, else type it out.
    void ShowPolicyOrContinue();

protected:
    void awake() override;
    void start() override;

private:
    platform::Routine splashSequence();
    platform::Routine typingSequence(std::string policy);
    void setPanelActive(bool active);
};

class SplashScreenLoader : public platform::Component {
public:
    platform::Ref<platform::ui::Image> SplashImage;
    std::shared_ptr<platform::render::Sprite> splashSprite;

protected:
    void start() override;
};

// Length in bytes of the UTF-8 character that starts at `text[pos]`: 1 for ASCII and for
// a byte that cannot start a character, so a broken string is still stepped through.
std::size_t utf8CharLength(std::string_view text, std::size_t pos);

}  // namespace shell
