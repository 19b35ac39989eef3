#pragma once
// Components that switch what a scene shows in answer to buttons and scene events. Their
// handlers are bound by name in the scene data; nothing else calls them.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class Animator;
}
namespace platform::render {
class Material;
}
namespace platform::ui {
class Button;
}

namespace behaviours {

// Shows one of its direct children at a time. The children are collected when it starts,
// in their order; children added later are never switched.
class ChildSwitcher : public platform::Component {
public:
    // Shows each collected child that is `object` and hides every other (all of them when
    // `object` is not among them). Destroyed children are skipped.
    void ShowOnly(platform::GameObject* object);

    const std::vector<platform::Ref<platform::GameObject>>& children() const { return children_; }

protected:
    void start() override;

private:
    std::vector<platform::Ref<platform::GameObject>> children_;
};

// A child of a ChildSwitcher that can show itself alone.
class ChildSwitcherItem : public platform::Component {
public:
    void ShowSelf();

protected:
    void start() override;

private:
    bool findSwitcher();
    platform::Ref<ChildSwitcher> switcher_;
};

// Keeps the picked entries of `children` and throws the rest away.
class ChildPickDetacher : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> children;

    // Marks entry `index` as picked (an index outside `children` is logged and ignored).
    void ChildClicked(int index);
    // From the last entry to the first: every entry not picked is taken out of its parent
    // (keeping its world pose) and destroyed. Entries destroyed already are skipped.
    void DetachUnselected();

protected:
    void start() override;

private:
    std::vector<bool> picked_;  // one per entry of `children`, all false at the start
};

// Shows the panel that belongs to a pressed button: a button named "Shop" shows the panel
// named "Shop" + kPanelSuffix. Every panel is hidden when it starts.
class ButtonPanelSwitcher : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> childObjects;

    void ShowPanelForButton(const platform::ui::Button& button);

protected:
    void start() override;
};

// Toggles one model of `ShowersModel` (index `ShowerNumber`) with the particle system it
// carries: the first ToggleShower() shows it and starts the effect, the next hides it.
class PlayerManager : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> ShowersModel;
    int ShowerNumber = 0;
    // Held for the scene; nothing reads them.
    std::vector<platform::Ref<platform::GameObject>> Guns;
    int GunNumber = 0;

    void ToggleShower();
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
};

// Puts `newMaterial` on its object's renderer when it starts; changemat() puts
// `originalMaterial` back.
class MaterialSwapper : public platform::Component {
public:
    std::shared_ptr<platform::render::Material> newMaterial;
    std::shared_ptr<platform::render::Material> originalMaterial;

    void changemat();

protected:
    void start() override;

private:
    void put(const std::shared_ptr<platform::render::Material>& material);
};

// Plays an animator state by name: `SelectAnim`'s state when it starts, any state through
// PlayState.
class WorkerAnimationPlayer : public platform::Component {
public:
    enum class Animation { Work_1, Work_2, WalKK };
    Animation SelectAnim = Animation::Work_1;

    void PlayState(std::string_view name);
    // The state name of an Animation value ("Work_1", "Work_2", "WalKK").
    static const char* stateName(Animation animation);

protected:
    void start() override;

private:
    platform::Ref<platform::Animator> animator_;
};

}  // namespace behaviours
