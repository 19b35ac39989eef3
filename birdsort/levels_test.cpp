// The level tables as puzzles: well-formed boards, every level solvable under the game's
// move rule, and a progression from forgiving boards to ones that need planning.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "birdsort/constants.h"
#include "birdsort/levels.h"

namespace birdsort {
namespace {

// A board as the solver sees it: each branch's birds from landing point 0 up to the top.
using Board = std::vector<std::string>;

// The move rule of the level manager, written out independently: the run of equal birds on
// top moves whole (1 to 3 birds) onto a branch with room whose top bird is of its kind (or
// that is bare); a branch that then holds a full set of one kind flies away.
std::vector<Board> successors(const Board& board) {
    std::vector<Board> out;
    for (std::size_t from = 0; from < board.size(); ++from) {
        const std::string& src = board[from];
        if (src.empty()) continue;
        const char kind = src.back();
        std::size_t run = 1;
        while (run < src.size() && src[src.size() - 1 - run] == kind) ++run;
        if (run > 3) continue;
        for (std::size_t to = 0; to < board.size(); ++to) {
            const std::string& dst = board[to];
            if (to == from || dst.size() + run > static_cast<std::size_t>(kBranchCapacity)) continue;
            if (!dst.empty() && dst.back() != kind) continue;
            Board next = board;
            next[from].resize(src.size() - run);
            next[to].append(run, kind);
            if (next[to] == std::string(kBranchCapacity, kind)) next[to].clear();
            out.push_back(std::move(next));
        }
    }
    return out;
}

bool cleared(const Board& board) {
    return std::all_of(board.begin(), board.end(), [](const std::string& b) { return b.empty(); });
}

// Branches are interchangeable for solving, so boards are compared with them sorted.
Board canonical(Board board) {
    std::sort(board.begin(), board.end());
    return board;
}

class Solver {
public:
    // True when some sequence of moves clears the board. Boards proven either way are kept:
    // a search that fails has seen every board reachable from its start, all of them dead.
    bool solvable(const Board& board) {
        std::set<Board> visited;
        if (search(canonical(board), visited)) return true;
        dead_.insert(visited.begin(), visited.end());
        return false;
    }

private:
    bool search(const Board& board, std::set<Board>& visited) {
        if (won_.count(board)) return true;
        if (dead_.count(board) || !visited.insert(board).second) return false;
        if (cleared(board)) return true;
        for (const Board& next : successors(board)) {
            if (search(canonical(next), visited)) {
                won_.insert(board);
                return true;
            }
        }
        return false;
    }

    std::set<Board> won_;
    std::set<Board> dead_;
};

Board startBoard(const LevelLayout& level) {
    return level.branches;
}

TEST(BirdSortLevels, TablesCoverEveryLevelSceneAndFitTheBoard) {
    const auto& layouts = levelLayouts();
    ASSERT_EQ(layouts.size(), static_cast<std::size_t>(kLevelCount));
    const auto pairs = pairInLevels();
    const auto branches = branchesNumber();
    ASSERT_EQ(pairs.size(), layouts.size());
    ASSERT_EQ(branches.size(), layouts.size());

    for (std::size_t level = 0; level < layouts.size(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelLayout& layout = layouts[level];
        EXPECT_EQ(pairs[level], kBranchCapacity);
        EXPECT_EQ(branches[level], static_cast<int>(layout.branches.size()));
        // Twelve branch places on the board (six a side).
        EXPECT_LE(layout.branches.size() + layout.rewardBranches, 12u);
        EXPECT_GE(layout.rewardBranches, 1);

        std::map<char, int> count;
        for (const std::string& b : layout.branches) {
            EXPECT_LE(b.size(), static_cast<std::size_t>(kBranchCapacity)) << b;
            EXPECT_NE(b, std::string(kBranchCapacity, b.empty() ? '?' : b[0]))
                << "starts as a finished set: " << b;
            for (char c : b) {
                EXPECT_GE(birdKindOf(c), 0) << "not a bird letter: " << c;
                ++count[c];
            }
        }
        EXPECT_GE(count.size(), 2u);
        for (auto [kind, n] : count) EXPECT_EQ(n, pairs[level]) << "kind " << kind << " needs one whole set";
    }
}

TEST(BirdSortLevels, SolverTellsStuckBoardsFromClearableOnes) {
    struct Case {
        Board board;
        bool clearable;
    };
    const Case cases[] = {
        {{"aabb", "bbaa", ""}, true},
        {{"abab", "baba", ""}, true},
        // A run of two cannot land on a branch with three birds: nothing fits anywhere.
        {{"abbb", "baaa"}, false},
        {{"aacc", "cabb", "bdcd", "bdda", ""}, false},
        {{"", ""}, true},
    };
    for (const Case& c : cases) {
        Solver solver;
        EXPECT_EQ(solver.solvable(c.board), c.clearable) << ::testing::PrintToString(c.board);
    }
}

TEST(BirdSortLevels, EveryLevelCanBeCleared) {
    for (std::size_t level = 0; level < levelLayouts().size(); ++level) {
        Solver solver;
        EXPECT_TRUE(solver.solvable(startBoard(levelLayouts()[level]))) << "level " << level;
    }
}

// True when a board from which the level can no longer be cleared is reachable within
// `depth` moves (breadth first, each board once).
bool trapWithin(const Board& start, int depth, Solver& solver) {
    std::set<Board> seen{canonical(start)};
    std::vector<Board> frontier{start};
    for (int d = 0; d <= depth && !frontier.empty(); ++d) {
        std::vector<Board> next;
        for (const Board& board : frontier) {
            if (!solver.solvable(board)) return true;
            for (Board& b : successors(board))
                if (seen.insert(canonical(b)).second) next.push_back(std::move(b));
        }
        frontier = std::move(next);
    }
    return false;
}

TEST(BirdSortLevels, EarlyLevelsForgiveAndTheLastThirdNeedsPlanning) {
    const auto& layouts = levelLayouts();
    // The first levels: no move sequence can leave the board stuck.
    for (std::size_t level = 0; level < 5; ++level) {
        Solver solver;
        EXPECT_FALSE(trapWithin(startBoard(layouts[level]), 1000, solver)) << "level " << level;
    }
    // The last third: a few careless moves already lose the board.
    for (std::size_t level = layouts.size() - layouts.size() / 3 - 1; level < layouts.size(); ++level) {
        Solver solver;
        EXPECT_TRUE(trapWithin(startBoard(layouts[level]), 4, solver)) << "level " << level;
    }
}

TEST(BirdSortLevels, KindsGrowAndSpareRoomShrinksAcrossTheRun) {
    const auto& layouts = levelLayouts();
    auto kinds = [](const LevelLayout& l) {
        std::set<char> k;
        for (auto& b : l.branches) k.insert(b.begin(), b.end());
        return static_cast<int>(k.size());
    };
    auto spareSlots = [](const LevelLayout& l) {
        int birds = 0;
        for (auto& b : l.branches) birds += static_cast<int>(b.size());
        return static_cast<int>(l.branches.size()) * kBranchCapacity - birds;
    };
    EXPECT_EQ(kinds(layouts.front()), 2);
    EXPECT_EQ(kinds(layouts.back()), kBirdKinds);
    // Spare room per kind, a measure of slack: the last third is tighter than the first.
    auto slack = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += double(spareSlots(layouts[i])) / kinds(layouts[i]);
        return sum / double(to - from);
    };
    EXPECT_GT(slack(1, 8), slack(14, layouts.size()));
}

TEST(BirdSortLevels, BirdLetters) {
    EXPECT_EQ(birdKindOf('a'), 0);
    EXPECT_EQ(birdKindOf('a' + kBirdKinds - 1), kBirdKinds - 1);
    EXPECT_EQ(birdKindOf('a' + kBirdKinds), -1);
    EXPECT_EQ(birdKindOf('A'), -1);
    EXPECT_EQ(birdKindOf(' '), -1);
}

}  // namespace
}  // namespace birdsort
