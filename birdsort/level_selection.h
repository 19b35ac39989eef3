#pragma once
// The level picker: one button per level slot, open up to the saved progress; a chosen
// slot loads its level scene behind a loading panel.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace birdsort {

class LevelSelection : public platform::Component {
public:
    // The latest started picker.
    static platform::Ref<LevelSelection> instance;

    // ---- scene data ----
    std::vector<platform::Ref<platform::GameObject>> Levels;  // one per slot; child 0 is its lock marker
    platform::Ref<platform::GameObject> loadingPanel;
    // Carried by the scene; nothing reads them.
    platform::Ref<platform::GameObject> levelSelection;
    platform::Ref<platform::GameObject> levelsParent;
    std::vector<platform::Ref<platform::GameObject>> levels;

    // ---- state ----
    int totalLevelsUnlocked = 0;  // the highest open slot

    void RefreshUnlocked();
    // Opens the slot's level if it is unlocked.
    void selectLevel(int slot);
    void Back();

    // True when the slot's lock marker is hidden.
    bool isOpen(int slot) const;

protected:
    void start() override;

private:
    platform::Routine loadLevel(int slot);
};

}  // namespace birdsort
