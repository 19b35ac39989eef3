// The bird-sort scenes, as the level designer writes them.
#include "birdsort/scenes/scenes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "birdsort/art.h"
#include "birdsort/bird_sort_manager.h"
#include "birdsort/board_camera.h"
#include "birdsort/constants.h"
#include "birdsort/level_selection.h"
#include "birdsort/levels.h"
#include "birdsort/scene_components.h"
#include "birdsort/shared_ui_manager.h"
#include "birdsort/sort_bird.h"
#include "birdsort/sort_branch.h"
#include "birdsort/sounds.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/lookup.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/builder.h"
#include "platform/ui/style.h"

namespace birdsort::scenes {

namespace ui = platform::ui;
namespace style = platform::ui::style;
using platform::GameObject;
using platform::SceneBuilder;
using platform::render::SpriteRenderer;

namespace {

// Highest y the top row may take. It takes effect at six rows, where centring alone would give
// 3.95; five rows start at 3.2.
constexpr float kRowTop = 3.9f;
// Vertical distance between rows. It must stay above the 1.1 height of a branch's collider, or the
// boxes of neighbouring rows would overlap and a tap could hit two branches.
constexpr float kRowStep = 1.5f;
constexpr float kTrunkX = 3.55f;
constexpr float kFlightSeconds = 0.9f;

// ---- scene pieces ----

platform::render::Camera& boardCamera(SceneBuilder& scene) {
    // The camera stands 10 units in front of the board, which lies at z 0. The BoardCamera added
    // below does the framing; callers fetch it from the returned camera's object to set its half
    // sizes or to switch it off.
    auto& g = scene.object("Main Camera").at({0, 0, -10});
    g.setTag(platform::kMainCameraTag);
    auto& camera = g.add<platform::render::Camera>();
    camera.orthographic = true;
    camera.clearFlags = platform::render::ClearFlags::Skybox;
    camera.backgroundColor = style::kBackgroundTop;
    camera.skyHorizonColor = style::kBackgroundBottom;
    g.add<BoardCamera>();
    return camera;
}

// Adds a renderer to g. The higher order draws on top, and the scenes here share one scale: trunks
// -1, twigs 0, path bird 5, bodies 10, wings 11, board veil 40, hint hand 60. Pick new values to
// fit between these.
SpriteRenderer& sprite(GameObject& g, std::shared_ptr<platform::render::Sprite> s, int order) {
    auto& r = g.add<SpriteRenderer>();
    r.sprite = std::move(s);
    r.sortingOrder = order;
    return r;
}

// The birds' clips, made once: calm idles, a wing-beat loop and a squash on landing.
struct BirdClips {
    platform::AnimationClipRef idle[3], fly, landing;
};

// Built on the first call and then shared: the birds all hold references to the same clip objects,
// so changing a clip for one bird changes it for the others. The track paths start at the object
// with the Animation and must match the child names made in bird().
const BirdClips& birdClips() {
    static const BirdClips clips = [] {
        using platform::AnimationClip;
        using platform::WrapMode;
        BirdClips c;
        // The looping clips begin and end on equal keys, so the wrap shows no jump. Keep that when
        // editing a track: here the tilt starts at 0 and is back at 0 at 2.0 s.
        auto look = std::make_shared<AnimationClip>(kIdleAnimations[0], WrapMode::Loop);
        look->rotation("Visual/Body",
                       {{0, {0, 0, 0}}, {0.6f, {0, 0, 7}}, {1.4f, {0, 0, -4}}, {2.0f, {0, 0, 0}}});
        auto preen = std::make_shared<AnimationClip>(kIdleAnimations[1], WrapMode::Loop);
        // One wing lift in the first second, then a rest until 2.4 s. The scale track below has
        // the same key times, so the body squashes as the wing rises.
        preen->rotation("Visual/Body/Wing",
                        {{0, {0, 0, 0}}, {0.5f, {0, 0, 24}}, {1.0f, {0, 0, 0}}, {2.4f, {0, 0, 0}}});
        preen->scale("Visual/Body",
                     {{0, {1, 1, 1}}, {0.5f, {1.03f, 0.95f, 1}}, {1.0f, {1, 1, 1}}, {2.4f, {1, 1, 1}}});
        auto hop = std::make_shared<AnimationClip>(kIdleAnimations[2], WrapMode::Loop);
        // Still for 1 s, up 0.09 and down again by 1.4 s, then still until the loop restarts at
        // 2.2 s.
        hop->position(
            "Visual/Body",
            {{0, {0, 0, 0}}, {1.0f, {0, 0, 0}}, {1.2f, {0, 0.09f, 0}}, {1.4f, {0, 0, 0}}, {2.2f, {0, 0, 0}}});
        c.idle[0] = look, c.idle[1] = preen, c.idle[2] = hop;
        auto fly = std::make_shared<AnimationClip>(kFlyAnimation, WrapMode::Loop);
        // One wing beat takes 0.24 s, about four a second. The position track below moves the body
        // against the wing: lowest at 0.12 s, when the wing is at 55 degrees.
        fly->rotation("Visual/Body/Wing", {{0, {0, 0, -35}}, {0.12f, {0, 0, 55}}, {0.24f, {0, 0, -35}}});
        // Two equal keys hold the body at a steady 8 degree tilt for the length of the clip.
        fly->rotation("Visual/Body", {{0, {0, 0, 8}}, {0.24f, {0, 0, 8}}});
        fly->position("Visual/Body", {{0, {0, 0.04f, 0}}, {0.12f, {0, -0.02f, 0}}, {0.24f, {0, 0.04f, 0}}});
        auto landing = std::make_shared<AnimationClip>(kLandingAnimation, WrapMode::Once);
        landing->scale("Visual/Body",
                       {{0, {1.12f, 0.86f, 1}}, {0.2f, {0.96f, 1.05f, 1}}, {0.45f, {1, 1, 1}}});
        // This flat track and the next one put the body back to level and to zero offset after the
        // fly clip's tilt and bob; the squash above only touches the scale.
        landing->rotation("Visual/Body", {{0, {0, 0, 0}}, {0.45f, {0, 0, 0}}});
        landing->position("Visual/Body", {{0, {0, 0, 0}}, {0.45f, {0, 0, 0}}});
        landing->rotation("Visual/Body/Wing", {{0, {0, 0, 30}}, {0.3f, {0, 0, 0}}});
        c.fly = fly, c.landing = landing;
        return c;
    }();
    return clips;
}

// Makes one bird under its branch, at a position local to that branch. The kind must be 0 to
// kBirdKinds - 1, which the caller checks; it picks the art and the letter in the name, so kind 2
// is "Bird c". The nesting Visual, Body, Wing is what the clip paths refer to: renaming or moving
// a child breaks the animations.
GameObject& bird(GameObject& branch, int kind, glm::vec3 local) {
    auto& g = branch.child(std::string("Bird ") + char('a' + kind)).at(local);
    g.add<SortBird>().BirdID = kind;
    auto& visual = g.child("Visual");
    auto& body = visual.child("Body");
    sprite(body, art::birdBody(kind), 10);
    sprite(body.child("Wing").at({-0.07f, 0.25f, 0}), art::birdWing(kind), 11);
    auto& animation = g.add<platform::Animation>();
    // No clip starts by itself; the bird stands still until one is played by name.
    animation.playAutomatically = false;
    const BirdClips& clips = birdClips();
    for (auto& idle : clips.idle) animation.addClip(idle);
    animation.addClip(clips.fly);
    animation.addClip(clips.landing);
    return g;
}

// Builds one branch with its birds. The count is the total for the whole board, reward branches
// included, because branchPlace centres the rows by it; a different count for one branch would put
// it out of line. An empty string gives a bare branch.
SortBranch& branchObject(SceneBuilder& scene, int index, int count, const std::string& birds) {
    const BranchPlace place = branchPlace(index, count);
    auto& g = scene.object("Branch " + std::to_string(index + 1)).at(place.trunk);
    if (!place.left) g.rotated({0, 180, 0});  // mirrored: it grows toward -X
    // Child 0 holds the landing points and draws the twig; the birds follow it.
    auto& points = g.child("Landing Points");
    sprite(points, art::branch(), 0);
    for (int p = 0; p < kBranchCapacity; ++p) points.child("Point " + std::to_string(p)).at(landingOffset(p));
    // Child 1 is the top bird: the birds are made from the top down.
    for (int k = static_cast<int>(birds.size()) - 1; k >= 0; --k) {
        // The index k is also the landing point, so "aabb" makes the b at point 3 first and the a
        // at point 0 last. A skipped letter leaves its point free and does not shift the others.
        const int kind = birdKindOf(birds[static_cast<std::size_t>(k)]);
        if (kind < 0) {
            platform::log::error("bird sort: level layout letter '{}' is no bird; skipped",
                                 birds[std::size_t(k)]);
            continue;
        }
        bird(g, kind, landingOffset(k));
    }
    auto& collider = g.add<platform::BoxCollider2D>();
    // Shifted by half its length, the box runs from the trunk to the tip. It covers y from -0.2 to
    // 0.9 so that the birds standing on the branch can be hit too. On a right branch it turns with
    // the object.
    collider.setOffset({art::kBranchLength * 0.5f, 0.35f});
    collider.setSize({art::kBranchLength, 1.1f});
    auto& b = g.add<SortBranch>();
    b.IsLeftBranch = place.left;
    b.IsRightBranch = !place.left;
    return b;
}

// Gives the source a child object of its own and keeps it silent until something plays it.
platform::AudioSource& soundSource(GameObject& parent, const char* name, platform::AudioClipRef clip,
                                   float volume) {
    auto& s = parent.child(name).add<platform::AudioSource>();
    s.clip = std::move(clip);
    s.playOnAwake = false;
    s.volume = volume;
    return s;
}

// Returns the object it switches off, so a caller can hide it and store its address in one
// expression.
GameObject& hidden(GameObject& g) {
    g.setActive(false);
    return g;
}

// The persistent puzzle UI: level-complete, pause and loading panels, the restart button
// and the level sounds.
void puzzleUi(SceneBuilder& scene) {
    // The canvas root stays active and carries the manager; the parts hidden below are its
    // children. The manager's fields are filled in here because it is the one to show those parts
    // later.
    auto& canvas = ui::canvas(scene, "Puzzle UI", style::kPanelOrder);
    GameObject& root = canvas.gameObject();
    auto& u = root.add<SharedUIManager>();
    u.TotalScenes = kTotalScenes;

    // The corner button stays clear of notches and system bars.
    auto& safe = ui::uiObject(root, "Safe Area");
    ui::rect(safe).fill();
    safe.add<SafeAreaPanel>();
    auto& restart = style::secondaryButton(safe, "Restart", "Restart", {180, 72});
    // Anchored to the top right corner of the safe area, so the offsets are negative: 110 to the
    // left and 56 down.
    ui::rect(restart).anchored({1, 1}, {1, 1}).at({-110, -56});
    restart.onClick.add(u, &SharedUIManager::RestartLevel);
    u.restartLvlButton = &hidden(restart.gameObject());

    auto& fade = style::image(root, "Fade", style::rgb(0x0B1026, 0.55f));
    ui::rect(fade).fill();
    u.fadeImage = &hidden(fade.gameObject());

    // The panels fit between the HUD's top and bottom buttons with room to spare.
    auto& complete = style::panel(root, "Level Complete", {640, 440});
    style::text(complete.gameObject(), "Title", "Level complete!", style::kTitleSize, style::kSuccess,
                platform::ui::TextAnchor::MiddleCenter, true)
        .rectTransform()
        .at({0, 140});
    style::text(complete.gameObject(), "Body", "Every bird found its flock.", style::kBodySize,
                style::kTextMuted)
        .rectTransform()
        .at({0, 66});
    auto& next = style::primaryButton(complete.gameObject(), "Next", "Next level");
    ui::rect(next).at({0, -34});
    next.onClick.add(u, &SharedUIManager::next);
    auto& watch = style::secondaryButton(complete.gameObject(), "Watch Video", "Watch a video");
    // Same place as the Next button. It starts hidden, so the two do not overlap; show one of them
    // at a time.
    ui::rect(watch).at({0, -34});
    watch.onClick.add(u, &SharedUIManager::WatchRewardedVideo);
    auto& home = style::secondaryButton(complete.gameObject(), "Home", "Home", {240, 72});
    ui::rect(home).at({0, -144});
    home.onClick.add(u, &SharedUIManager::home);
    u.nextLevelBtn = &next.gameObject();
    u.watchVideo2X = &hidden(watch.gameObject());
    u.levelCompletePanel = &hidden(complete.gameObject());

    auto& pause = style::panel(root, "Pause", {560, 440});
    style::text(pause.gameObject(), "Title", "Paused", style::kTitleSize, style::kText,
                platform::ui::TextAnchor::MiddleCenter, true)
        .rectTransform()
        .at({0, 150});
    auto& resume = style::primaryButton(pause.gameObject(), "Resume", "Resume");
    ui::rect(resume).at({0, 60});
    // Resume just hides the pause panel. The field is read at the click, so it does not matter
    // that it is filled in further down.
    resume.onClick.add(u, [](SharedUIManager& ui) { setShown(ui._GamePausePanel, false); });
    auto& again = style::secondaryButton(pause.gameObject(), "Restart", "Restart");
    ui::rect(again).at({0, -46});
    again.onClick.add(u, &SharedUIManager::RestartLevel);
    auto& leave = style::secondaryButton(pause.gameObject(), "Home", "Home");
    ui::rect(leave).at({0, -152});
    leave.onClick.add(u, &SharedUIManager::home);
    u._GamePausePanel = &hidden(pause.gameObject());

    auto& loading = style::image(root, "Loading", style::kBackgroundTop);
    ui::rect(loading).fill();
    style::text(loading.gameObject(), "Label", "Loading...", style::kHeadingSize, style::kText)
        .rectTransform()
        .at({0, 0});
    u.loadingPanel = &hidden(loading.gameObject());

    // The sources hang on the root and not on a panel, so hiding a panel does not switch them off.
    auto& sounds = ui::uiObject(root, "Sounds");
    u.lvlCompleteSound = &soundSource(
        sounds, "Level Complete", platform::audio::sounds().get(platform::audio::sound::levelComplete), 0.8f);
    u.birdsPickSound = &soundSource(sounds, "Pick", sounds::chirp(), 0.7f);
    u.BirdsFlyingeSound = &soundSource(sounds, "Flight", sounds::flutter(), 0.6f);
}

// Builds the level's own controls. Their clicks go to the given manager, so it has to exist first.
// The slot counts from 0 and the label from 1: slot 0 reads "Level 1".
void hud(SceneBuilder& scene, BirdSortManager& manager, int slot) {
    auto& canvas = ui::canvas(scene, "HUD", style::kHudOrder);
    // The controls sit inside the safe area (portrait phones put a notch where they go).
    GameObject& root = ui::uiObject(canvas.gameObject(), "Safe Area");
    ui::rect(root).fill();
    root.add<SafeAreaPanel>();
    style::text(root, "Level", "Level " + std::to_string(slot + 1), style::kHeadingSize, style::kText,
                platform::ui::TextAnchor::MiddleCenter, true)
        .rectTransform()
        .anchored({0.5f, 1}, {0.5f, 1})
        .at({0, -56});
    auto& pause = style::secondaryButton(root, "Pause", "Pause", {160, 72});
    ui::rect(pause).anchored({0, 1}, {0, 1}).at({100, -56});
    pause.onClick.add(manager, &BirdSortManager::ShowPausePanel);
    auto& extra = style::secondaryButton(root, "Extra Branch", "+ Branch", {260, 80});
    // This button and Skip are 260 wide and sit at -150 and 150, which leaves a gap of 40 between
    // them. Widen both and the gap closes at 300.
    ui::rect(extra).anchored({0.5f, 0}, {0.5f, 0}).at({-150, 64});
    extra.onClick.add(manager, &BirdSortManager::WatchVideoForBranch);
    auto& skip = style::primaryButton(root, "Skip", "Skip level", {260, 80});
    ui::rect(skip).anchored({0.5f, 0}, {0.5f, 0}).at({150, 64});
    skip.onClick.add(manager, &BirdSortManager::WatchVideoToSkip);
}

// Reuses the branch sprite for the two trunks. The quarter turn makes its length point up from y
// -7, so the x scale of 5.2 sets the height and the y scale the thickness. They stand 0.25 outside
// the branch roots, and order -1 puts them behind the twigs.
void trunks(SceneBuilder& scene) {
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -kTrunkX - 0.25f : kTrunkX + 0.25f;
        auto& g = scene.object(side == 0 ? "Trunk Left" : "Trunk Right")
                      .at({x, -7, 0})
                      .rotated({0, 0, 90})
                      .scaled({5.2f, 3.f, 1});
        sprite(g, art::branch(), -1).color = {0.8f, 0.75f, 0.75f, 1};
    }
}

}  // namespace

// Even indices go left and odd ones right, two to a row, with the rows centred around y 0.2. For 5
// branches there are 3 rows and the top is 1.5 * 2 * 0.5 + 0.2 = 1.7, so index 4 lies on the left
// at 1.7 - 3.0 = -1.3. A count of 0 is treated as one row.
BranchPlace branchPlace(int index, int count) {
    const bool left = index % 2 == 0;
    const int rows = std::max((count + 1) / 2, 1);
    const float top = std::min(kRowTop, kRowStep * float(rows - 1) * 0.5f + 0.2f);
    return {{left ? -kTrunkX : kTrunkX, top - kRowStep * float(index / 2), 0.f}, left};
}

// Position of landing point p in the branch's own space: x is 0.72 for point 0 and 2.40 for point
// 3. Right branches are turned as a whole, so the same offsets serve both sides.
glm::vec3 landingOffset(int p) {
    return {0.72f + 0.56f * float(p), 0.07f, 0.f};
}

void buildLevelScene(SceneBuilder& scene, int slot) {
    const auto& layouts = levelLayouts();
    // A slot out of range falls back to the first level. It is corrected before its first use, so
    // the layout, the manager's index and the HUD label agree.
    if (slot < 0 || slot >= static_cast<int>(layouts.size())) {
        platform::log::error("bird sort: no level {} (levels 0..{}); building level 1", slot,
                             layouts.size() - 1);
        slot = 0;
    }
    const LevelLayout& level = layouts[static_cast<std::size_t>(slot)];

    // A level opened straight away (not through the picker) brings its own puzzle UI.
    if (!SharedUIManager::Instance) puzzleUi(scene);
    // Reward branches count from the start, so their places are reserved and opening one does not
    // shift the rows.
    const int total = static_cast<int>(level.branches.size()) + level.rewardBranches;
    // Frame the rows (birds stand 0.7 above their branch) inside the band the HUD leaves free.
    const float top = branchPlace(0, total).trunk.y + 0.75f;
    const float bottom = branchPlace(total - 1, total).trunk.y - 0.3f;
    // The view is centred on y 0, so the edge farther from it decides, and dividing by 0.72 leaves
    // 28% of the half height free beyond that edge. With 5 branches the top is 2.45, which needs
    // 3.4, so the minimum of 4.2 holds; with 12 the top is 4.65 and the half height becomes about
    // 6.46.
    boardCamera(scene).gameObject().getComponent<BoardCamera>()->halfHeight =
        std::max(4.2f, std::max(std::abs(top), std::abs(bottom)) / 0.72f);
    trunks(scene);

    auto& managerObject = scene.object("Bird Sort Manager");
    auto& manager = managerObject.add<BirdSortManager>();
    // Both tables are handed over whole; LevelIndex is this level's entry in them.
    manager.PairInLevels = pairInLevels();
    manager.BranchesNumber = branchesNumber();
    manager.LevelIndex = slot;
    manager.FlySpeed = kFlightSeconds;
    // These are the names birdClips() gave its clips. Both sides take them from the same
    // constants, which keeps a name from pointing at a clip the birds do not have.
    for (int i = 0; i < 3; ++i) manager.IdleAnimations[std::size_t(i)] = kIdleAnimations[std::size_t(i)];
    manager.Fly = kFlyAnimation;
    manager.Landing = kLandingAnimation;
    // Left birds face right and leave over the top right; right birds the other way.
    manager.SaveRotationLeft = &managerObject.child("Left Side").at({8, 10, 0}).transform();
    manager.SaveRotationRight =
        &managerObject.child("Right Side").at({-8, 10, 0}).rotated({0, 180, 0}).transform();
    // A veil over the board while the level-complete panel comes up.
    auto& veil = sprite(scene.object("Board Veil").scaled({40, 40, 1}),
                        platform::render::Sprite::create(platform::render::whiteTexturePtr(), "veil", 1), 40);
    // Dark and 45% opaque. At order 40 it covers the birds and twigs but stays below the hint
    // hand.
    veil.color = {0.04f, 0.06f, 0.15f, 0.45f};
    manager.fadeImage = &hidden(veil.gameObject());

    for (int i = 0; i < total; ++i) {
        // Indices past the layout's own branches are the reward ones and start bare: with 4
        // branches and 1 reward, i = 4 gets "".
        const std::string birds =
            i < static_cast<int>(level.branches.size()) ? level.branches[std::size_t(i)] : "";
        // Order matters: the branches in play come first and the reward branches after them, so
        // the level's BranchesNumber entry marks where the first group ends.
        manager.AllBranches.push_back(&branchObject(scene, i, total, birds));
    }

    auto& path = scene.object("Bird Path");
    // The kind wraps around the nine birds, so slot 10 shows kind 1. The sprite is not seen in
    // play, since the component below scales it to zero when it wakes.
    auto& pathBird = sprite(path.child("Bird"), art::birdBody(slot % kBirdKinds), 5);
    path.add<WayPointManager2D>().birds = &pathBird;

    if (slot == 0) {
        // The first move: the two top birds of branch 1 onto the bare branch.
        const glm::vec3 at = branchPlace(0, total).trunk + landingOffset(3) + glm::vec3(0.05f, -0.2f, 0);
        auto& finger = scene.object("Hint Finger").at(at);
        sprite(finger.child("Hand"), art::hand(), 60);
        auto& bob = finger.add<platform::Animation>();
        auto clip = std::make_shared<platform::AnimationClip>("Point", platform::WrapMode::PingPong);
        // Moves the hand child and not the finger, whose own position stays where it was put. Down
        // takes 0.5 s and the way back another 0.5 s.
        clip->position("Hand", {{0, {0, 0, 0}}, {0.5f, {0, -0.25f, 0}}});
        bob.addClip(clip);
        bob.defaultClip = "Point";
        // The hint sits on an object of its own, so hiding the finger does not switch off the
        // component that runs the wait.
        scene.object("Tutorial").add<TutorialHandHint>().finger = &finger;
    }
    hud(scene, manager, slot);
}

// Wraps a slot as a scene builder. The slot is copied into the function, so it can be kept and run
// later; the range check happens when it runs.
std::function<void(SceneBuilder&)> levelScene(int slot) {
    return [slot](SceneBuilder& scene) { buildLevelScene(scene, slot); };
}

void buildPickerScene(SceneBuilder& scene) {
    // There is no board to frame here, so the camera keeps its component but with it disabled.
    boardCamera(scene).gameObject().getComponent<BoardCamera>()->setEnabled(false);
    auto& canvas = ui::canvas(scene, "Level Picker");
    GameObject& root = canvas.gameObject();
    style::backdrop(root);
    auto& picker = root.add<LevelSelection>();
    picker.levelSelection = &root;

    style::text(root, "Title", "Bird Sort", style::kTitleSize, style::kText,
                platform::ui::TextAnchor::MiddleCenter, true)
        .rectTransform()
        .at({0, 300});
    style::text(root, "Subtitle", "Pick a level", style::kBodySize, style::kTextMuted)
        .rectTransform()
        .at({0, 246});  // 16+ px above the grid

    auto& grid = ui::uiObject(root, "Levels");
    // Room for 6 columns and 4 rows of 116 unit cells: 696 by 464. The 22 levels leave two cells
    // free in the last row.
    ui::rect(grid).sized({696, 464}).at({0, -10});
    picker.levelsParent = &grid;
    constexpr int kColumns = 6;
    constexpr float kCell = 116, kButton = 100;
    for (int slot = 0; slot < kLevelCount; ++slot) {
        const int row = slot / kColumns, column = slot % kColumns;
        auto& button = style::button(grid, "Level " + std::to_string(slot + 1), std::to_string(slot + 1),
                                     style::ButtonStyle::Primary, {kButton, kButton});
        // Centres the cells on the grid: columns run from -290 to 290 and rows from 174 down to
        // -174. The 1.5 is half of four rows less one, so a fifth row needs a new value and a
        // taller grid.
        ui::rect(button).at({(float(column) - (kColumns - 1) * 0.5f) * kCell, (1.5f - float(row)) * kCell});
        // Child 0 is the lock marker; the picker hides it on open slots. It dims the button
        // and wears a padlock badge in the corner, clear of the number.
        auto& lock = style::image(button.gameObject(), "Lock", style::rgb(0x0B1026, 0.5f),
                                  style::roundedSprite(), {kButton, kButton});
        lock.type = platform::ui::ImageType::Sliced;
        auto& badge =
            style::image(lock.gameObject(), "Badge", style::kPanelBorder, style::circleSprite(), {40, 40});
        ui::rect(badge).at({32, 32});
        style::image(badge.gameObject(), "Padlock", style::kWhite, art::padlock(), {24, 30});
        // Puts the lock before anything the button already holds, because the picker expects it at
        // index 0.
        lock.transform().setSiblingIndex(0);
        // The slot is captured by value, so each button opens its own level after the loop has
        // ended.
        button.onClick.add(picker, [slot](LevelSelection& p) { p.selectLevel(slot); });
        // Both lists get the same button in slot order, so an index in either is the slot.
        picker.Levels.push_back(&button.gameObject());
        picker.levels.push_back(&button.gameObject());
    }

    auto& back = style::secondaryButton(root, "Back", "Back", {200, 72});
    ui::rect(back).at({0, -300});
    back.onClick.add(picker, &LevelSelection::Back);

    auto& loading = style::image(root, "Loading", style::kBackgroundTop);
    ui::rect(loading).fill();
    style::text(loading.gameObject(), "Label", "Loading...", style::kHeadingSize, style::kText);
    picker.loadingPanel = &hidden(loading.gameObject());
}

void buildLoaderScene(SceneBuilder& scene) {
    // The mascot scales with the shorter side of the screen, as the canvas over it does, so
    // it keeps its place between the title and the bar in portrait too.
    auto& fit = *boardCamera(scene).gameObject().getComponent<BoardCamera>();
    // Equal half sizes make the shorter side of the screen decide the scale.
    fit.halfWidth = fit.halfHeight = 5;
    auto& mascot = scene.object("Mascot").at({0, -1.0f, 0}).scaled(4.4f);
    auto& mascotSprite = sprite(mascot, art::birdBody(5), 10);
    // Same wing offset and draw orders as a board bird, but without the Animation or SortBird, so
    // the mascot stays still and takes no part in play.
    sprite(mascot.child("Wing").at({-0.07f, 0.25f, 0}), art::birdWing(5), 11);
    mascot.add<BirdSpriteHolder>().birdAnimation = &mascotSprite;

    auto& canvas = ui::canvas(scene, "Loader");
    GameObject& root = canvas.gameObject();
    style::text(root, "Title", "Bird Sort", style::kTitleSize, style::kText,
                platform::ui::TextAnchor::MiddleCenter, true)
        .rectTransform()
        .at({0, 260});
    auto& panel = ui::uiObject(root, "Loading");
    ui::rect(panel).sized({420, 80}).at({0, -250});
    style::text(panel, "Label", "Loading...", style::kBodySize, style::kTextMuted)
        .rectTransform()
        .at({0, 24});
    auto& bar = style::image(panel, "Bar", style::kSecondary, style::roundedSprite(), {420, 16});
    bar.type = platform::ui::ImageType::Sliced;  // a rounded bar, not a stretched oval
    ui::rect(bar).at({0, -16});

    // Drives the way out of this scene: one second of game time after its start it opens the level
    // picker. An empty name would leave the player on the loading screen.
    auto& loader = scene.object("Loader").add<DelayedSceneLoader>();
    loader.sceneName = kLevelPickerScene;
    loader.loadingPanel = &panel;
    loader.loadingBar = &bar.gameObject();
}

}  // namespace birdsort::scenes
