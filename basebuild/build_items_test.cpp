// The build items' small components on bare scenes: the slot, the drop zone, the
// instruction typewriter and the hold-to-rotate button.
#include <gtest/gtest.h>

#include <cmath>

#include "basebuild/base_build_level_manager.h"
#include "basebuild/build_intro_typewriter.h"
#include "basebuild/build_item_rotator.h"
#include "basebuild/build_part_slot.h"
#include "basebuild/pickable_drop_zone.h"
#include "basebuild/test_support.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/picking/touch_camera.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/time/time.h"
#include "platform/ui/builder.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace basebuild {
namespace {

using platform::GameObject;
using platform::picking::Pickable;
using platform::picking::TouchCamera;
namespace ui = platform::ui;

// Tolerance for positions and for angles in degrees that should not have changed.
constexpr float kEps = 1e-3f;

// ---- slots and drop zones ----

// A part (kinematic body, its own box, a pickable marker, a part collider and a highlight
// collider with a renderer) held away from a slot and a tagged drop zone; a picking layer
// that has the part selected.
struct Dock : testing::SceneTest {
    GameObject* part = nullptr;
    GameObject* clamps = nullptr;
    GameObject* zoneObject = nullptr;
    PickableDropZone* zone = nullptr;
    TouchCamera* layer = nullptr;
    platform::render::MeshRenderer* ring = nullptr;
    int entered = 0, exited = 0;

    // Builds the scene, steps it once, then selects the part and sets UpdateOn, which is the state
    // a snap has to undo. Without the marker nothing gets selected.
    void build(bool withMarker = true) {
        h.loadBuilt("Dock", [&](platform::SceneBuilder& s) {
            GameObject& cam = s.object("Camera").at({0, 10, -10});
            cam.transform().lookAt({0, 0, 0});
            cam.add<platform::render::Camera>();
            layer = &cam.add<TouchCamera>();
            GameObject& holder = s.object("Base");
            // Turned 30 degrees while the part is turned 75, so a copied rotation can be told from
            // one that was equal all along.
            GameObject& c = s.object("Clamps").at({0, 0, 20}).rotated({0, 30, 0});
            GameObject& slot = c.child("Slot").at({0, 0.5f, 0});
            slot.add<platform::SphereCollider>().setIsTrigger(true);
            slot.add<BuildPartSlot>();
            clamps = &c;
            GameObject& z = s.object("Zone").at({0, 0, -20});
            z.add<platform::BoxCollider>().setIsTrigger(true);
            zone = &z.add<PickableDropZone>();
            zone->OnEnter.add([this] { ++entered; });
            zone->OnExit.add([this] { ++exited; });
            zoneObject = &z;
            GameObject& p = holder.child("Part").rotated({0, 75, 0});
            p.setTag(kDropTag);
            p.add<platform::BoxCollider>();
            p.add<platform::Rigidbody>().setIsKinematic(true);
            if (withMarker) p.add<Pickable>();
            p.child(kPartColliderName).at({0, 0.5f, 0}).add<platform::BoxCollider>().setSize(glm::vec3(0.4f));
            GameObject& hl = p.child(kHighlightColliderName).at({0, 0.5f, 0});
            // With the part at z = 17.2 this sphere's centre is 2.8 from the slot's, inside its
            // radius of 3, while the 0.4 box on the part collider reaches less than 0.3 from its
            // own centre. That gap lets a test trigger the highlight without the snap.
            hl.add<platform::SphereCollider>().setRadius(3);
            ring = &hl.add<platform::render::MeshRenderer>();
            ring->mesh = platform::render::Mesh::primitive(platform::render::PrimitiveType::Cube);
            ring->material().setColor({1, 0.7f, 0, 1});
            part = &p;
        });
        h.step();
        if (Pickable* marker = part->getComponent<Pickable>()) layer->select(*marker);
        BuildItemRotator::UpdateOn = true;
    }
    // Moves the part (teleporting its kinematic body) and lets physics see it.
    void moveTo(glm::vec3 at) {
        part->transform().setPosition(at);
        h.step(3);
    }
    // Exact comparison works because the slot writes these same whole numbers.
    bool blue() { return ring->material().color() == glm::vec4(0, 0, 1, 1); }
};

TEST_F(Dock, ThePartColliderSnapsTheSlotsParentOnceAndTheDragEnds) {
    build();
    // Near: only the highlight collider reaches the slot.
    moveTo({0, 0, 17.2f});
    EXPECT_TRUE(blue());
    EXPECT_EQ(clamps->parentObject(), nullptr) << "a highlight re-parents nothing";
    EXPECT_NE(layer->GetSelectedPickable(), nullptr) << "nor deselects";
    EXPECT_TRUE(BuildItemRotator::UpdateOn);

    // Taken before the snap, to show that the change of parent does not move the clamps.
    const glm::vec3 clampsAt = clamps->transform().position();
    moveTo({0, 0, 20});
    ASSERT_EQ(clamps->parentObject(), part) << "under the part collider's parent";
    EXPECT_NEAR(glm::length(clamps->transform().position() - clampsAt), 0, kEps) << "world position kept";
    // A quaternion and its negation are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    const glm::quat want = part->transform().find(kPartColliderName)->rotation();
    EXPECT_NEAR(std::abs(glm::dot(clamps->transform().rotation(), want)), 1, 1e-5f) << "its rotation copied";
    // This is the box on the part collider's own object, not the one on the part itself.
    EXPECT_FALSE(part->transform().find(kPartColliderName)->getComponent<platform::BoxCollider>()->enabled());
    EXPECT_EQ(part->getComponent<Pickable>(), nullptr) << "the marker is gone: no more dragging";
    EXPECT_EQ(layer->GetSelectedPickable(), nullptr);
    EXPECT_FALSE(BuildItemRotator::UpdateOn);

    // Out and back in: the part collider is off, so nothing happens a second time.
    BuildItemRotator::UpdateOn = true;
    // With the clamps detached and UpdateOn set again, a second snap would show both as a new
    // parent and as a cleared flag.
    clamps->transform().setParent(nullptr, true);
    moveTo({0, 0, 40});
    moveTo({0, 0, 20});
    EXPECT_EQ(clamps->parentObject(), nullptr);
    EXPECT_TRUE(BuildItemRotator::UpdateOn);
}

TEST_F(Dock, ASnapWithNothingSelectedSkipsTheDeselect) {
    build();
    // Only the selection goes; the part keeps its marker, so the snap still runs in full and just
    // finds nothing to deselect.
    layer->deselectAll();
    moveTo({0, 0, 20});
    EXPECT_EQ(clamps->parentObject(), part);
    EXPECT_FALSE(BuildItemRotator::UpdateOn);
}

TEST_F(Dock, TheDropZoneReactsToTaggedCollidersOnlyAndSchedulesItsCompletion) {
    build();
    moveTo({0, 0, -20});
    // The part also has colliders on two child objects, but only the part object itself was given
    // the tag, so those two raise nothing.
    EXPECT_EQ(entered, 1) << "one enter for the tagged part's own collider";
    EXPECT_EQ(part->getComponent<Pickable>(), nullptr);
    EXPECT_TRUE(zone->isInvoking(kDropZoneCompleteCall));
    // 0.6 s is past the 0.5 s delay, so the scheduled call has run and is no longer pending.
    h.stepSeconds(0.6);
    EXPECT_FALSE(zone->isInvoking(kDropZoneCompleteCall));
    moveTo({0, 0, 0});
    // The marker went on entry, yet leaving still counts: the exit looks at the tag alone.
    EXPECT_EQ(exited, 1);
    // Untagged: nothing either way.
    part->setTag("Untagged");
    moveTo({0, 0, -20});
    moveTo({0, 0, 0});
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 1);
}

TEST_F(Dock, ATaggedColliderWithoutAMarkerStillRaisesOnEnter) {
    // The zone raises OnEnter before it looks for a marker, so a missing one cannot hold the event
    // back.
    build(false);
    moveTo({0, 0, -20});
    EXPECT_EQ(entered, 1);
}

// ---- the typewriter ----

struct Typing : testing::SceneTest {
    BuildIntroTypewriter* typewriter = nullptr;
    ui::Text* text = nullptr;
    GameObject* ok = nullptr;
    GameObject* card = nullptr;

    void build(std::string content) {
        h.loadBuilt("Typing", [&](platform::SceneBuilder& s) {
            auto& canvas = ui::canvas(s);
            GameObject& c = ui::uiObject(canvas.gameObject(), "Card");
            GameObject& t = ui::uiObject(c, "Text");
            text = &t.add<ui::Text>();
            // Set before the first step, because the typewriter takes whatever text it finds when
            // it starts.
            text->setText(content);
            typewriter = &t.add<BuildIntroTypewriter>();
            typewriter->Buildtext = text;
            // Placed beside the card, not inside it, so hiding the card later leaves the button's
            // own state alone.
            GameObject& o = ui::uiObject(canvas.gameObject(), "OK");
            o.setActive(false);
            typewriter->OkButton = &o;
            ok = &o;
            card = &c;
        });
    }
};

TEST_F(Typing, FiftyCharactersShowTheOkButtonOneSecondAfterTheTypingStarts) {
    const std::string content(50, 'x');
    build(content);
    h.step();  // the first frame: typing starts, the first character shows
    EXPECT_EQ(BuildIntroTypewriter::Instance.get(), typewriter);
    // Character 0 is due at 0 s, so it is typed in the same frame that starts the routine.
    EXPECT_EQ(text->text(), "x");
    const double started = platform::Time::time();
    while (!ok->activeSelf() && platform::Time::time() - started < 2) h.step();
    // The last character, index 49, is due at 0.98 s. The wait after it runs until 50 x 0.02 = 1.0
    // s, and only then does the button show.
    EXPECT_NEAR(platform::Time::time() - started, 1.0, 1e-6);
    EXPECT_EQ(text->text(), content);
}

TEST_F(Typing, AnEmptyTextShowsTheOkButtonAtOnce) {
    build("");
    // With no characters the typing loop never runs and never waits, so the routine reaches the
    // button within the first frame.
    h.step();
    EXPECT_TRUE(ok->activeSelf());
}

TEST_F(Typing, WholeUtf8CharactersAppearOneAtATime) {
    const std::string content = "Gr\u00FC\u00DFe \u2713\xF0\x9F\x9A\x80!";  // ü ß ✓ and a four-byte rocket
    build(content);
    std::vector<std::string> seen;
    // The frame limit ends the loop if the button never shows; the check on the last text then
    // fails.
    for (int f = 0; f < 60 && !ok->activeSelf(); ++f) {
        h.step();
        // Only a changed text is recorded, since several frames can pass between two characters.
        if (seen.empty() || seen.back() != text->text()) seen.push_back(text->text());
    }
    ASSERT_EQ(seen.back(), content);
    // Continuation bytes have the form 10xxxxxx, so masking one with 0xC0 leaves 0x80. The second
    // byte of ü is 0xBC, and 0xBC & 0xC0 = 0x80: a prefix that ended before it would fail here.
    for (const std::string& s : seen) {
        // Every prefix ends on a character boundary: the next byte starts a new character.
        ASSERT_TRUE(s.size() == content.size() ||
                    (static_cast<unsigned char>(content[s.size()]) & 0xC0) != 0x80)
            << s.size();
    }
    // G, r, ü, ß, e, the space, the check mark, the rocket and ! are nine characters in sixteen
    // bytes. The count also needs steps no longer than 0.02 s, because a longer frame can type two
    // characters at once.
    EXPECT_EQ(seen.size(), 9u) << "one step per character, not per byte";
}

TEST_F(Typing, ShowingTheTextAgainDoesNotRetype) {
    build("Drag it home.");
    // Thirteen characters need 13 x 0.02 = 0.26 s, so the typing is over well within this half
    // second.
    h.stepSeconds(0.5);
    ASSERT_TRUE(ok->activeSelf());
    card->setActive(false);
    // Hidden by hand: a second run of the typing would show it again, which the last check would
    // catch.
    ok->setActive(false);
    h.step();
    card->setActive(true);
    h.stepSeconds(0.5);
    EXPECT_EQ(text->text(), "Drag it home.");
    EXPECT_FALSE(ok->activeSelf());
}

TEST(Utf8Step, BrokenSequencesStillMoveOn) {
    EXPECT_EQ(utf8Step("a", 0), 1u);
    EXPECT_EQ(utf8Step("\u00FC", 0), 2u);
    // 0xE2 announces three bytes but the text ends after two, and both are taken in one step.
    EXPECT_EQ(utf8Step("\xE2\x9C", 0), 2u) << "a truncated character is stepped over as one";
    EXPECT_EQ(utf8Step("\x80x", 0), 1u) << "a stray continuation byte";
}

// ---- the rotate button ----

struct Rotating : testing::SceneTest {
    BaseBuildLevelManager* manager = nullptr;
    std::vector<GameObject*> items;
    GameObject* button = nullptr;

    Rotating() {
        h.loadBuilt("Rotating", [&](platform::SceneBuilder& s) {
            manager = &s.object("Manager").add<BaseBuildLevelManager>();
            // One object for each of the rotator's thirteen flags, so no flag points past the end
            // of Items.
            for (int k = 0; k < 13; ++k) {
                GameObject& g = s.object("Item " + std::to_string(k));
                manager->Items.push_back(&g);
                items.push_back(&g);
            }
            auto& canvas = ui::canvas(s);
            GameObject& b = ui::uiObject(canvas.gameObject(), "Rotate");
            // The tests press at 640, 360, so that point has to fall inside this rectangle.
            ui::rect(b).sized({160, 160});
            b.add<ui::Image>();
            b.add<ui::Button>();
            b.add<BuildItemRotator>().GM = manager;
            button = &b;
        });
        h.step();
    }
    // The turn about the vertical axis in degrees; the items are built unrotated, so it starts at
    // 0.
    float yaw(int k) { return items[static_cast<std::size_t>(k)]->transform().eulerAngles().y; }
    // Holds the button for `seconds` with a finger, then lets go.
    void hold(double seconds) {
        h.press({640, 360}, 1);
        h.stepSeconds(seconds);
        h.release({640, 360}, 1);
        h.step();
    }
};

TEST_F(Rotating, HoldingTurnsTheFlaggedItemNinetyDegreesASecondOnceSomethingIsPicked) {
    // itemFlag returns a reference, so this sets the class-level flag itself.
    BuildItemRotator::itemFlag(4) = true;
    hold(0.5);
    EXPECT_NEAR(yaw(4), 0, kEps) << "nothing picked yet: UpdateOn is clear";
    BuildItemRotator::UpdateOn = true;
    hold(0.5);
    // The slack of 1.6 degrees equals just under 0.018 s of turning at 90 degrees per second.
    EXPECT_NEAR(yaw(4), 45, 1.6f) << "half a second held (give or take the release frame)";
    // Flag 4 has to move entry 4 of Items and no other.
    for (int k = 0; k < 13; ++k) {
        if (k != 4) {
            EXPECT_NEAR(yaw(k), 0, kEps) << k;
        }
    }
    const float before = yaw(4);
    h.stepSeconds(0.5);
    EXPECT_NEAR(yaw(4), before, kEps) << "released: it stops";
}

TEST_F(Rotating, WithNoItemFlaggedHoldingTurnsNothing) {
    // Turning is allowed here, so the missing item flag is the only thing that stops it. The flags
    // are class-level and outlive a scene, so the test needs all thirteen clear when it begins.
    BuildItemRotator::UpdateOn = true;
    hold(0.5);
    for (int k = 0; k < 13; ++k) EXPECT_NEAR(yaw(k), 0, kEps) << k;
}

TEST_F(Rotating, AButtonHiddenWhileHeldLetsGo) {
    BuildItemRotator::UpdateOn = true;
    BuildItemRotator::itemFlag(0) = true;
    h.press({640, 360}, 1);
    h.step();
    ASSERT_TRUE(button->getComponent<BuildItemRotator>()->held());
    // The button goes and comes back without a release being sent. If the hold survived, the next
    // half second would add about 45 degrees.
    button->setActive(false);
    button->setActive(true);
    h.stepSeconds(0.5);
    // Not exactly 0, because the item may turn during the one step before the button was hidden.
    EXPECT_NEAR(yaw(0), 0, 1.6f);
}

}  // namespace
}  // namespace basebuild
