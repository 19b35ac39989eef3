/*
 * Shows, hides, destroys or restyles scene objects when a component starts and when its handlers
 * are called. Most of the start() methods prepare what the handlers rely on, such as the collected
 * children, the pick flags or the animator reference, so a handler called earlier finds these
 * empty. Scene objects are held through Ref and looked up at each use, because they may be
 * destroyed in between. Loops over lists pass over such entries silently, while a handler whose
 * one target is missing logs a warning and returns.
 */
#include "behaviours/switchers.h"

#include <string>

#include "behaviours/constants.h"
#include "platform/anim/animator.h"
#include "platform/core/lookup.h"
#include "platform/log.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/selectable.h"

namespace behaviours {

namespace pf = platform;

// ---- ChildSwitcher ----

void ChildSwitcher::start() {
    // Emptied first, so that running this again would not list a child twice.
    children_.clear();
    for (int i = 0; i < gameObject().childCount(); ++i) children_.emplace_back(gameObject().childAt(i));
}

// Null entries are skipped before the comparison, so a null `object` matches nothing and hides
// every child that is left.
void ChildSwitcher::ShowOnly(pf::GameObject* object) {
    for (auto& child : children_)
        if (pf::GameObject* g = child.get()) g->setActive(g == object);
}

// ---- ChildSwitcherItem ----

void ChildSwitcherItem::start() {
    findSwitcher();
}

// Searches only the direct parent and only while the reference is empty: a switcher once found is
// kept, and a failed search is repeated on the next call.
bool ChildSwitcherItem::findSwitcher() {
    if (!switcher_)
        if (pf::GameObject* parent = gameObject().parentObject())
            switcher_ = parent->getComponent<ChildSwitcher>();
    return static_cast<bool>(switcher_);
}

void ChildSwitcherItem::ShowSelf() {
    // An item that has not started yet (it began hidden) looks for the switcher now.
    if (!findSwitcher()) {
        pf::log::warn("ChildSwitcherItem on '{}': no ChildSwitcher on the parent", name());
        return;
    }
    switcher_->ShowOnly(&gameObject());
}

// ---- ChildPickDetacher ----

void ChildPickDetacher::start() {
    // Until this has run there are no flags, and ChildClicked refuses every index.
    picked_.assign(children.size(), false);
}

void ChildPickDetacher::ChildClicked(int index) {
    // Checked against the flags and not against `children`, since the flag is what gets written.
    // With 5 entries at the start, index 5 is refused even if a sixth has been added since.
    if (index < 0 || index >= static_cast<int>(picked_.size())) {
        pf::log::warn("ChildPickDetacher on '{}': no entry {} (it has {})", name(), index, picked_.size());
        return;
    }
    picked_[static_cast<std::size_t>(index)] = true;
}

// The loop tests the unsigned index before lowering it, so 5 entries are visited as 4 to 0 without
// wrapping below zero, and an empty list is not entered.
void ChildPickDetacher::DetachUnselected() {
    // Entries added to the list after the start have no flag: they count as not picked.
    for (std::size_t i = children.size(); i-- > 0;) {
        if (i < picked_.size() && picked_[i]) continue;
        pf::GameObject* g = children[i].get();
        // A destroyed object can still be reached until the destruction takes effect, so a second
        // call in the same frame must pass over it.
        if (!g || g->destroyPending()) continue;
        g->transform().setParent(nullptr, true);
        pf::destroy(*g);
    }
}

// ---- ButtonPanelSwitcher ----

void ButtonPanelSwitcher::start() {
    for (auto& panel : childObjects)
        if (pf::GameObject* g = panel.get()) g->setActive(false);
}

// The whole name has to match, so a button without a panel of its own hides all of them.
void ButtonPanelSwitcher::ShowPanelForButton(const pf::ui::Button& button) {
    const std::string wanted = button.name() + kPanelSuffix;
    for (auto& panel : childObjects)
        if (pf::GameObject* g = panel.get()) g->setActive(g->name() == wanted);
}

// ---- PlayerManager ----

void PlayerManager::ToggleShower() {
    // This check and the null check below come before shown_ is flipped, so a failed call leaves
    // the toggle as it was.
    if (ShowerNumber < 0 || ShowerNumber >= static_cast<int>(ShowersModel.size())) {
        pf::log::warn("PlayerManager on '{}': no model {} (it has {})", name(), ShowerNumber,
                      ShowersModel.size());
        return;
    }
    pf::GameObject* model = ShowersModel[static_cast<std::size_t>(ShowerNumber)].get();
    if (!model) {
        pf::log::warn("PlayerManager on '{}': model {} is gone", name(), ShowerNumber);
        return;
    }
    const bool wasShown = shown_;
    shown_ = !shown_;
    if (wasShown) {
        model->setActive(false);
        return;
    }
    // A model without a particle system is still shown and counts as shown; only the warning tells
    // the difference.
    model->setActive(true);
    if (auto* effect = model->getComponentInChildren<pf::render::ParticleSystem>())
        effect->play();
    else
        pf::log::warn("PlayerManager on '{}': model '{}' has no particle system", name(), model->name());
}

// ---- MaterialSwapper ----

void MaterialSwapper::start() {
    // The renderer's present material is not saved here, so `originalMaterial` must be set
    // beforehand for changemat() to have something to put back.
    put(newMaterial);
}

void MaterialSwapper::changemat() {
    put(originalMaterial);
}

void MaterialSwapper::put(const std::shared_ptr<pf::render::Material>& material) {
    auto* renderer = getComponent<pf::render::Renderer>();
    if (!renderer) {
        pf::log::warn("MaterialSwapper on '{}': no renderer on the object", name());
        return;
    }
    renderer->setMaterial(material);
}

// ---- WorkerAnimationPlayer ----

const char* WorkerAnimationPlayer::stateName(Animation animation) {
    switch (animation) {
        case Animation::Work_1:
            return "Work_1";
        case Animation::Work_2:
            return "Work_2";
        case Animation::WalKK:
            return "WalKK";
    }
    // Reached only by a value that is none of the enumerators, for example one cast from an
    // integer.
    return "Work_1";
}

void WorkerAnimationPlayer::start() {
    animator_ = getComponent<pf::Animator>();
    // Must follow the lookup above, because PlayState reads animator_.
    PlayState(stateName(SelectAnim));
}

void WorkerAnimationPlayer::PlayState(std::string_view state) {
    pf::Animator* animator = animator_.get();
    if (!animator) {
        pf::log::warn("WorkerAnimationPlayer on '{}': no animator on the object", name());
        return;
    }
    animator->play(state);
}

}  // namespace behaviours
