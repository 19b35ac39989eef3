// The switchers, driven through their scene-bound handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviours/constants.h"
#include "behaviours/switchers.h"
#include "platform/anim/animator.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/testing/harness.h"
#include "platform/ui/builder.h"
#include "platform/ui/selectable.h"

namespace behaviours {
namespace {

namespace pf = platform;
using pf::testing::Harness;

// Reads the active flag of each named object, in the order of the names. The search covers every
// root's hierarchy and does not stop at a match, so the last object of that name counts. A name
// that is not found gives false, just like a hidden object, so a false alone does not prove that
// the object exists. The flag is the object's own, whatever its parents' flags are.
std::vector<bool> shown(Harness& h, std::initializer_list<const char*> names) {
    std::vector<bool> out;
    for (const char* n : names) {
        pf::GameObject* g = nullptr;
        for (pf::GameObject* root : h.world().activeScene().rootObjects())
            root->forEachInHierarchy([&](pf::GameObject& o) {
                if (o.name() == n) g = &o;
            });
        out.push_back(g && g->activeSelf());
    }
    return out;
}

TEST(ChildSwitcher, ShowsOnlyTheGivenChildOfThoseItCollected) {
    Harness h;
    ChildSwitcher* switcher = nullptr;
    h.loadBuilt("Shop", [&](pf::SceneBuilder& b) {
        auto& group = b.object("Rockets");
        switcher = &group.add<ChildSwitcher>();
        for (const char* n : {"Red", "Green", "Blue"}) group.child(n).add<ChildSwitcherItem>();
        b.object("Elsewhere");
    });
    // This step runs start(), which collects Red, Green and Blue; it has to come before "Late" is
    // added.
    h.step();
    pf::GameObject& group = switcher->gameObject();
    group.child("Late");  // added after the start: never switched

    // The rows run in order on the same scene, each from the state the one before left. "Late" is
    // active from its creation and must stay true in every row, which shows that the switcher
    // never touches it.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<bool> expected;  // Red, Green, Blue, Late
    };
    const Case cases[] = {
        {"an item shows itself alone",
         [&] { group.childAt(1)->getComponent<ChildSwitcherItem>()->ShowSelf(); },
         {false, true, false, true}},
        {"a collected child", [&] { switcher->ShowOnly(group.childAt(2)); }, {false, false, true, true}},
        {"an object that is not a child hides all",
         [&] { switcher->ShowOnly(h.find("Elsewhere")); },
         {false, false, false, true}},
        {"nothing hides all", [&] { switcher->ShowOnly(nullptr); }, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(shown(h, {"Red", "Green", "Blue", "Late"}), c.expected);
    }
    // Still three, although the group has four children by now.
    EXPECT_EQ(switcher->children().size(), 3u);

    // The step lets the destruction take effect, so that childAt(0) moves on to Green. The
    // switcher keeps its three entries, the first of which no longer leads to an object.
    pf::destroy(*group.childAt(0));
    h.step();
    switcher->ShowOnly(group.childAt(0));  // Green is first now; the destroyed one is skipped
    EXPECT_EQ(shown(h, {"Green", "Blue"}), (std::vector<bool>{true, false}));
}

// The object is a scene root, so there is no parent to search, neither at the start nor when
// ShowSelf() tries again.
TEST(ChildSwitcher, AnItemWithoutASwitcherAboveSaysSo) {
    Harness h;
    h.loadBuilt("Shop", [](pf::SceneBuilder& b) { b.object("Loose").add<ChildSwitcherItem>(); });
    h.step();
    h.component<ChildSwitcherItem>("Loose")->ShowSelf();
    EXPECT_TRUE(h.logged("no ChildSwitcher on the parent"));
}

// Writes its object's name to a list when it leaves its parent.
class DetachRecorder : public pf::Component {
public:
    // Not owned. It has to be set before the object changes parent, because the callback
    // dereferences it unchecked.
    std::vector<std::string>* order = nullptr;
    void onTransformParentChanged() override { order->push_back(name()); }
};

// Of five items 0 and 2 are picked, so 4, 3 and 1 have to go, in that order.
TEST(ChildPickDetacher, DestroysTheUnpickedFromTheLastKeepingTheirPlace) {
    Harness h;
    std::vector<std::string> order;
    ChildPickDetacher* detacher = nullptr;
    h.loadBuilt("Base", [&](pf::SceneBuilder& b) {
        // The offset and the scale make world and local positions differ: Item3 at local (3, 1, 0)
        // stands at (10 + 2 x 3, 2 x 1, 0) = (16, 2, 0). If the local position were kept instead,
        // it would end up at (3, 1, 0).
        auto& group = b.object("Items").at({10, 0, 0}).scaled(2);
        detacher = &group.add<ChildPickDetacher>();
        for (int i = 0; i < 5; ++i) {
            auto& item = group.child("Item" + std::to_string(i)).at({static_cast<float>(i), 1, 0});
            // The recorder is added once the item already has its parent, so building the scene
            // leaves the list empty.
            item.add<DetachRecorder>().order = &order;
            detacher->children.emplace_back(&item);
        }
    });
    h.step();
    detacher->ChildClicked(0);
    detacher->ChildClicked(2);
    // Out of range for five entries: it must be logged and must not disturb the two picks.
    detacher->ChildClicked(7);
    EXPECT_TRUE(h.logged("no entry 7"));
    // A Ref and not a plain pointer, because it is tested again after the object is gone.
    pf::Ref<pf::GameObject> item3 = h.find("Item3");
    detacher->DetachUnselected();
    EXPECT_EQ(order, (std::vector<std::string>{"Item4", "Item3", "Item1"}));
    // The destruction takes effect only in the next step, so the detached item can still be
    // examined here.
    ASSERT_TRUE(item3);
    EXPECT_EQ(item3->transform().parent(), nullptr);
    EXPECT_EQ(item3->transform().position(), glm::vec3(16, 2, 0)) << "its world position is kept";
    h.step();
    EXPECT_FALSE(item3);
    EXPECT_EQ(h.find("Items")->childCount(), 2);
    EXPECT_NE(h.find("Items/Item0"), nullptr);
    EXPECT_NE(h.find("Items/Item2"), nullptr);

    // On the second call entries 4, 3 and 1 lead to nothing and 0 and 2 are still picked, so no
    // parent may change.
    order.clear();
    detacher->DetachUnselected();  // the destroyed entries are skipped
    h.step();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(h.find("Items")->childCount(), 2);
}

TEST(ButtonPanelSwitcher, ShowsThePanelNamedAfterTheButton) {
    Harness h;
    ButtonPanelSwitcher* switcher = nullptr;
    std::vector<pf::ui::Button*> buttons;
    h.loadBuilt("Menu", [&](pf::SceneBuilder& b) {
        auto& canvas = pf::ui::canvas(b);
        switcher = &canvas.gameObject().add<ButtonPanelSwitcher>();
        for (const char* n : {"Shop", "Settings", "Exit"})
            buttons.push_back(&pf::ui::uiObject(canvas.gameObject(), n).add<pf::ui::Button>());
        // "Exit" gets no panel, which makes its button the case that hides everything.
        for (const char* n : {"ShopPanel", "SettingsPanel"})
            switcher->childObjects.emplace_back(&pf::ui::uiObject(canvas.gameObject(), n));
    });
    h.step();
    // The panels were built with literal names, while the lookups use the constant. Should the two
    // stop agreeing, no panel is shown and the checks for true below fail.
    const std::string shop = std::string("Shop") + kPanelSuffix,
                      settings = std::string("Settings") + kPanelSuffix;
    // shown() would also give false for a misspelt name; the true values further down prove that
    // both panels are found.
    EXPECT_EQ(shown(h, {shop.c_str(), settings.c_str()}), (std::vector<bool>{false, false}))
        << "hidden at start";
    switcher->ShowPanelForButton(*buttons[1]);
    EXPECT_EQ(shown(h, {shop.c_str(), settings.c_str()}), (std::vector<bool>{false, true}));
    switcher->ShowPanelForButton(*buttons[0]);
    EXPECT_EQ(shown(h, {shop.c_str(), settings.c_str()}), (std::vector<bool>{true, false}));
    switcher->ShowPanelForButton(*buttons[2]);
    EXPECT_EQ(shown(h, {shop.c_str(), settings.c_str()}), (std::vector<bool>{false, false}));
}

TEST(PlayerManager, TogglesTheModelWithItsEffect) {
    Harness h;
    PlayerManager* manager = nullptr;
    h.loadBuilt("Garden", [&](pf::SceneBuilder& b) {
        manager = &b.object("Player").add<PlayerManager>();
        for (const char* n : {"Hose", "Shower"}) {
            auto& model = b.object(n);
            auto& effect = model.add<pf::render::ParticleSystem>();
            // With playOnAwake off, isPlaying() below can only be the work of ToggleShower().
            effect.playOnAwake = false;
            model.setActive(false);
            manager->ShowersModel.emplace_back(&model);
        }
        // Index 1 and not the default 0, so that the test notices a toggle that ignores
        // ShowerNumber.
        manager->ShowerNumber = 1;
    });
    h.step();
    pf::GameObject* shower = manager->ShowersModel[1].get();
    manager->ToggleShower();
    EXPECT_TRUE(shower->activeSelf());
    EXPECT_TRUE(shower->getComponent<pf::render::ParticleSystem>()->isPlaying());
    EXPECT_FALSE(manager->ShowersModel[0]->activeSelf());
    manager->ToggleShower();
    EXPECT_FALSE(shower->activeSelf());
    EXPECT_FALSE(manager->shown());

    // There are two models, so 5 is out of range. The toggle stands at hidden here; flipping it
    // before the index check would make shown() true.
    manager->ShowerNumber = 5;
    manager->ToggleShower();
    EXPECT_TRUE(h.logged("no model 5"));
    EXPECT_FALSE(manager->shown()) << "a bad index changes nothing";
}

// The materials are compared as shared pointers, so the renderer must hold the very same object
// and not one with equal colours.
TEST(MaterialSwapper, PutsTheNewMaterialOnAndChangematPutsTheOriginalBack) {
    Harness h;
    auto original = pf::render::Material::create(pf::render::ShaderKind::Lit, {1, 0, 0, 1});
    auto glowing = pf::render::Material::create(pf::render::ShaderKind::Unlit, {0, 1, 0, 1});
    pf::render::MeshRenderer* renderer = nullptr;
    MaterialSwapper* swapper = nullptr;
    h.loadBuilt("Base", [&](pf::SceneBuilder& b) {
        auto& g = b.object("Slot");
        renderer = &g.add<pf::render::MeshRenderer>();
        renderer->sharedMaterial = original;
        swapper = &g.add<MaterialSwapper>();
        swapper->newMaterial = glowing;
        swapper->originalMaterial = original;
        // Has no renderer, so its start logs the warning that is checked at the end.
        b.object("Bare").add<MaterialSwapper>();
    });
    h.step();
    EXPECT_EQ(renderer->sharedMaterial, glowing);
    swapper->changemat();
    EXPECT_EQ(renderer->sharedMaterial, original);
    EXPECT_TRUE(h.logged("no renderer on the object"));
}

// Work_2 is neither the default of SelectAnim nor the first state of the controller, so reaching
// it shows that the selection was read.
TEST(WorkerAnimationPlayer, PlaysItsSelectedStateThenAnyByName) {
    Harness h;
    pf::Animator* animator = nullptr;
    h.loadBuilt("Base", [&](pf::SceneBuilder& b) {
        auto& g = b.object("Worker");
        animator = &g.add<pf::Animator>();
        auto controller = std::make_shared<pf::AnimatorController>();
        // The states carry no clip; only their names matter to this test.
        for (const char* s : {"Idle", "Work_1", "Work_2", "WalKK"}) controller->addState(s, nullptr);
        animator->controller = controller;
        g.add<WorkerAnimationPlayer>().SelectAnim = WorkerAnimationPlayer::Animation::Work_2;
        // Without an animator its start can only log, and it must not keep the worker from
        // playing.
        b.object("Statue").add<WorkerAnimationPlayer>();
    });
    h.step();
    EXPECT_TRUE(animator->isInState("Work_2"));
    h.component<WorkerAnimationPlayer>("Worker")->PlayState("WalKK");
    EXPECT_TRUE(animator->isInState("WalKK"));
    EXPECT_TRUE(h.logged("no animator on the object"));
}

}  // namespace
}  // namespace behaviours
