#pragma once
// The planet selection screen: page through the planets (one shown at a time, its object's
// name is the planet's name), unlock a locked planet with a rewarded video, and start the
// gameplay scene with the shown planet. A copy may sit in the gameplay scene as a panel;
// there it plays no click sound and leaves its labels alone when enabled.
//
// Saved: the selected planet, one unlock key per planet (exactly 1 unlocks) and the
// first-run key (see constants.h).

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class AudioSource;
}
namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace planetsmash {

class PlanetSelectionScreen : public platform::Component {
public:
    // ---- scene data ----
    std::vector<platform::Ref<platform::GameObject>> objectSelected;  // the planets
    int currentSelected = 0;                                          // index of the shown planet
    platform::Ref<platform::GameObject> leftButton, rightButton;      // paging arrows
    platform::Ref<platform::GameObject> selectPlayer;                 // play, shown for an unlocked planet
    platform::Ref<platform::GameObject> buyPlayer;  // watch a video, shown for a locked planet
    platform::Ref<platform::GameObject> Lock;       // the lock overlay of a locked planet
    platform::Ref<platform::ui::Text> NameOfPlannet, NameOfPlannetSmall;
    platform::Ref<platform::ui::Image> SelectedImageForPlannet;  // moved onto a pressed planet button
    platform::Ref<platform::AudioSource> ButtonSfx;

    // The arrows: true pages right, false left (a step past either end is refused, logged).
    void leftRightState(bool temp);
    void WatchAdAndBuyProduct();       // rewarded video for currentSelected, no tests first
    void WatchAdForPlanet(int index);  // currentSelected := index, then the same
    void UnlockAllPlanets();
    void selectedPlayer();      // saves currentSelected and opens the gameplay scene
    void SelectPlannet();       // highlight onto the pressed button
    void BackBtn();             // home
    void buyProduct(bool val);  // the rewarded video's result

    static std::string unlockKey(int planet);
    static bool isUnlocked(int planet);

protected:
    void onEnable() override;

private:
    void refreshArrows();
    void refreshLock();
    void showNames(int planet);
    bool inGameplay() const;
    void click();
};

}  // namespace planetsmash
