#include "birdsort/levels.h"

namespace birdsort {

namespace {

// A progression: two kinds and a bare branch to learn the rule; three to five kinds with two
// bare branches; then partly filled branches in place of bare ones; the last third (14 on)
// has a single bare branch, so a careless move can leave the board stuck (the reward branch
// or a restart gets out of it).
const std::vector<LevelLayout> kLayouts = {
    {{"bbaa", "aabb", ""}},                                                  // 0: 2 kinds, 1 bare
    {{"eede", "cdcd", "ccde", "", ""}},                                      // 1: 3 kinds, 2 bare
    {{"gfef", "fgee", "egfg", "", ""}},                                      // 2: 3 kinds, 2 bare
    {{"hhga", "ggai", "aihi", "ghia", "", ""}},                              // 3: 4 kinds, 2 bare
    {{"aaic", "aabc", "bcci", "bibi", "", ""}},                              // 4: 4 kinds, 2 bare
    {{"dcec", "b", "deb", "bdec", "edbc", ""}},                              // 5: 4 kinds, gaps + 1 bare
    {{"hdef", "fgde", "gfef", "ehdh", "ggdh", "", ""}},                      // 6: 5 kinds, 2 bare
    {{"afia", "afih", "ghig", "ghif", "ghfa", "", ""}},                      // 7: 5 kinds, 2 bare
    {{"iabi", "bacb", "hacc", "hhbi", "ac", "ih", ""}},                      // 8: 5 kinds, gaps + 1 bare
    {{"dcfb", "aafd", "acbf", "deef", "dceb", "bcea", "", ""}},              // 9: 6 kinds, 2 bare
    {{"hfgh", "ecce", "dhed", "gcfg", "edgf", "dfhc", "", ""}},              // 10: 6 kinds, 2 bare
    {{"iag", "gfhh", "egeh", "fifh", "aea", "aige", "if", ""}},              // 11: 6 kinds, gaps + 1 bare
    {{"bdgi", "ihca", "dgbc", "bibh", "gcad", "iaah", "ghdc", "", ""}},      // 12: 7 kinds, 2 bare
    {{"facc", "ibfb", "adeb", "dai", "dici", "ed", "afe", "ebfc", ""}},      // 13: 7 kinds, gaps + 1 bare
    {{"ccbc", "bffe", "cedf", "defe", "bdbd", ""}},                          // 14: 5 kinds, 1 bare
    {{"hfhi", "egdg", "gied", "ffed", "hgfi", "eidh", ""}},                  // 15: 6 kinds, 1 bare
    {{"hbbg", "hgfg", "biha", "hiia", "afif", "gfab", ""}},                  // 16: 6 kinds, 1 bare
    {{"hbde", "habb", "aebe", "aaed", "dcic", "hcii", "chid", ""}},          // 17: 7 kinds, 1 bare
    {{"ecee", "adbc", "acba", "dgfd", "bgce", "bfaf", "ggfd", ""}},          // 18: 7 kinds, 1 bare
    {{"ehie", "ggie", "dhfh", "iaha", "ccfi", "dcea", "cgda", "gdff", ""}},  // 19: 8 kinds, 1 bare
    {{"bhfi", "gfic", "eehg", "aaeb", "abhg", "ffcg", "hebi", "icac", ""}},  // 20: 8 kinds, 1 bare
    {{"ehhd", "bfec", "bbfd", "ciea", "gaag", "cach", "fidd", "ifbg", "heig", ""}},  // 21: 9 kinds, 1 bare
};

}  // namespace

const std::vector<LevelLayout>& levelLayouts() {
    return kLayouts;
}

std::vector<int> pairInLevels() {
    // Every kind has four birds and a branch four landing points: a set is a full branch.
    return std::vector<int>(kLayouts.size(), kBranchCapacity);
}

std::vector<int> branchesNumber() {
    std::vector<int> out;
    out.reserve(kLayouts.size());
    for (const auto& level : kLayouts) out.push_back(static_cast<int>(level.branches.size()));
    return out;
}

int birdKindOf(char letter) {
    const int kind = letter - 'a';
    return kind >= 0 && kind < kBirdKinds ? kind : -1;
}

}  // namespace birdsort
