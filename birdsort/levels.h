#pragma once
// The 22 bird-sort levels: the level manager's two tables (set size and branches in play
// per level) and the board of each level scene, as text a level designer can read.

#include <string>
#include <vector>

namespace birdsort {

// Bird kinds are letters 'a'.. ('a' + kBirdKinds - 1); the bird sprites have one look each.
inline constexpr int kBirdKinds = 9;
// Landing points per branch: a branch holds at most this many birds.
inline constexpr int kBranchCapacity = 4;

struct LevelLayout {
    // The branches in play at the start, in activation order; each string lists its birds
    // from landing point 0 (the first to land) up to the top bird. "" is a bare branch.
    std::vector<std::string> branches;
    // Bare branches after those, opened one by one by the extra-branch reward.
    int rewardBranches = 1;
};

// Every level's layout, slot 0 first.
const std::vector<LevelLayout>& levelLayouts();
// The level manager's tables, one entry per level: birds per complete set, branches in play.
std::vector<int> pairInLevels();
std::vector<int> branchesNumber();

// The kind of a letter of a layout string, or -1 when it is not a bird letter.
int birdKindOf(char letter);

}  // namespace birdsort
