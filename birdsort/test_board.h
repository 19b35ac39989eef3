/*
 * Builds a one-level scene from layout strings, runs it until the branches have refreshed, and
 * gives tests short ways to press branches and read the birds back. A test calls build() first,
 * because the other helpers use the manager and the branch pointers it stores. The readers rely on
 * the child order build() creates: landing points at child 0, birds from child 1 on, top bird
 * first.
 */
#pragma once
// Test fixture: a bare board (manager, branches with 2D colliders and landing points, birds)
// in a headless harness, built from layout strings as the level tables write them.

#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>
#include <vector>

#include "birdsort/bird_sort_manager.h"
#include "birdsort/shared_ui_manager.h"
#include "birdsort/sort_bird.h"
#include "birdsort/sort_branch.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/testing/harness.h"

namespace birdsort::testing {

enum class Side { Left, Right, None };

struct BoardSetup {
    std::vector<std::string> branches;  // bottom to top, as in the level tables
    // Zero is a real value here and puts no branch in play; a negative one selects the full count.
    int inPlay = -1;                    // -1: every listed branch
    Side side = Side::None;             // None: full sets stay (no fly-away)
    float flySpeed = 1;
    bool withUi = false;
};

// Two columns, filled left then right, with rows 1.5 apart going down: branch 0 is at (-2, 4),
// branch 1 at (2, 4) and branch 3 at (2, 2.5).
inline glm::vec3 branchPosition(int i) {
    return {i % 2 == 0 ? -2.f : 2.f, 4.f - 1.5f * float(i / 2), 0.f};
}
// Used for the landing points and for the birds, so bird k of a layout string starts exactly on
// point k.
inline glm::vec3 pointOffset(int p) {
    return {0.5f * float(p), 0.3f, 0.f};
}

class BoardTest : public ::testing::Test {
protected:
    platform::testing::Harness h;
    BirdSortManager* manager = nullptr;
    SharedUIManager* ui = nullptr;
    std::vector<platform::GameObject*> branches;

    void build(const BoardSetup& setup) {
        h.loadBuilt("Board", [&](platform::SceneBuilder& b) {
            if (setup.withUi) buildUi(b);
            auto& left = b.object("FaceLeft").at({-8, 1, 0});
            auto& right = b.object("FaceRight").at({8, 1, 0}).rotated({0, 180, 0});
            auto& m = b.object("Manager").add<BirdSortManager>();
            m.PairInLevels = {4};
            m.BranchesNumber = {setup.inPlay >= 0 ? setup.inPlay : int(setup.branches.size())};
            m.LevelIndex = 0;
            m.FlySpeed = setup.flySpeed;
            m.SaveRotationLeft = &left.transform();
            m.SaveRotationRight = &right.transform();
            for (int i = 0; i < int(setup.branches.size()); ++i) {
                auto& br = b.object("Branch" + std::to_string(i)).at(branchPosition(i));
                br.add<platform::BoxCollider2D>().setSize({2.5f, 0.8f});
                auto& sb = br.add<SortBranch>();
                sb.IsLeftBranch = setup.side == Side::Left;
                sb.IsRightBranch = setup.side == Side::Right;
                // Created before the birds so that it becomes child 0; landingPoint() and the bird
                // loops depend on that.
                auto& points = br.child("Points");
                for (int p = 0; p < 4; ++p) points.child(fmt::format("P{}", p)).at(pointOffset(p));
                const std::string& birds = setup.branches[i];
                // Child 1 is the top bird: create from the top down.
                for (int k = int(birds.size()) - 1; k >= 0; --k) {
                    // For "ab" the loop makes 'b' first, as child 1 and so on top, then 'a' as
                    // child 2. The index in the name keeps birds of one kind apart.
                    auto& bird =
                        br.child(std::string("Bird") + birds[k] + std::to_string(k)).at(pointOffset(k));
                    // Letters map to ids from 'a' = 0, so 'c' is 2; birdsOn() turns them back.
                    bird.add<SortBird>().BirdID = birds[k] - 'a';
                    bird.child("Visual");
                }
                // Added in layout order, so an index into the fixture's branches matches the index
                // in the setup.
                m.AllBranches.push_back(&sb);
            }
        });
        manager = BirdSortManager::BIRDMANAGER.get();
        // Only a setup with withUi adds this component, so other tests must not use ui.
        ui = SharedUIManager::Instance.get();
        branches.clear();
        for (auto& sb : manager->AllBranches) branches.push_back(&sb->gameObject());
        h.stepSeconds(1.05);  // branches refresh 1 s after they start
    }

    // Loading and Next start shown and the remaining panels hidden, so a test must expect these
    // states before the first change.
    static void buildUi(platform::SceneBuilder& b) {
        auto& root = b.object("PuzzleUI");
        auto& u = root.add<SharedUIManager>();
        auto panel = [&](const char* name, bool shown) -> platform::GameObject& {
            auto& g = root.child(name);
            g.setActive(shown);
            return g;
        };
        u.levelCompletePanel = &panel("LevelComplete", false);
        u._GamePausePanel = &panel("Pause", false);
        u.loadingPanel = &panel("Loading", true);
        u.nextLevelBtn = &panel("Next", true);
        u.watchVideo2X = &panel("Watch", false);
        u.restartLvlButton = &panel("Restart", false);
        u.fadeImage = &panel("Fade", false);
        auto& sounds = root.child("Sounds");
        u.lvlCompleteSound = &sounds.child("Complete").add<platform::AudioSource>();
        u.birdsPickSound = &sounds.child("Pick").add<platform::AudioSource>();
        u.BirdsFlyingeSound = &sounds.child("Fly").add<platform::AudioSource>();
        u.TotalScenes = 32;
    }

    // A complete press on branch i, as the branch's collider delivers it.
    void tap(int i) {
        manager->OnBranchTapped(*branches[i]);
        manager->ReleasePress();
    }
    // Dereferenced without a check, since build() gives each branch object a SortBranch.
    SortBranch& branch(int i) { return *branches[i]->getComponent<SortBranch>(); }
    // The birds on branch i by their children, bottom (last child) to top (child 1).
    std::string birdsOn(int i) const {
        // Reads the children from last to first, so an untouched branch returns the string it was
        // built from.
        std::string out;
        platform::GameObject* g = branches[i];
        for (int c = g->childCount() - 1; c >= 1; --c)
            out += char('a' + g->childAt(c)->getComponent<SortBird>()->BirdID);
        return out;
    }
    // Runs from the top bird down, the reverse of birdsOn().
    std::vector<platform::GameObject*> childrenOf(int i) const {
        std::vector<platform::GameObject*> out;
        for (int c = 1; c < branches[i]->childCount(); ++c) out.push_back(branches[i]->childAt(c));
        return out;
    }
    glm::vec3 landingPoint(int i, int p) const {
        return branches[i]->childAt(0)->childAt(p)->transform().position();
    }
    // Treats FlySpeed as a duration in seconds and adds a margin: the default of 1 steps 1.6 s.
    void settle() { h.stepSeconds(manager->FlySpeed + 0.6); }
};

}  // namespace birdsort::testing
