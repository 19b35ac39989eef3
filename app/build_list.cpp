#include "app/build_list.h"

#include <algorithm>
#include <string>

#include "basebuild/constants.h"
#include "basebuild/scenes/scenes.h"
#include "behaviours/constants.h"
#include "behaviours/scenes/scenes.h"
#include "birdsort/constants.h"
#include "birdsort/scenes/scenes.h"
#include "planetsmash/constants.h"
#include "planetsmash/scenes/scenes.h"
#include "platform/log.h"
#include "shell/constants.h"
#include "shell/scenes/scenes.h"
#include "shell/shared_constants.h"
#include "tapsmash/constants.h"
#include "tapsmash/scenes/scenes.h"

namespace app {

namespace {

struct Row {
    int index;
    std::string name;
    std::function<void(platform::SceneBuilder&)> build;
};

// One row per scene; subsystems add theirs here. Fixed indices: 0 boot splash, 1 hub,
// 2 mission picker, 3 mission gameplay, 4 base building, 5 rocket launch, 11..32 the
// bird-sort level slots; every other scene takes 6..10 or 33 up and is opened by name.
std::vector<Row> rows() {
    return {
        {0, shell::kBootScene, shell::scenes::buildBootScene},
        {1, shell::kHubScene, shell::scenes::buildHubScene},
        // Stand-ins until the modes' own subsystems land; each owner replaces its row.
        {2, shell::kMissionPickerScene, shell::scenes::placeholderScene("Missions")},
        {3, shell::kMissionGameplayScene, shell::scenes::placeholderScene("Mission")},
        {basebuild::kBaseBuildingBuildIndex, basebuild::kBaseBuildingScene,
         basebuild::scenes::buildBaseBuildingScene},
        {basebuild::kRocketLaunchBuildIndex, basebuild::kRocketLaunchScene,
         basebuild::scenes::buildRocketLaunchScene},
        {6, tapsmash::SmashConstants::kGameScene, tapsmash::scenes::buildGameScene},
        {7, planetsmash::kSelectionScene, planetsmash::scenes::buildSelectionScene},
        {8, tapsmash::SmashConstants::kSplashScene, tapsmash::scenes::buildSplashScene},
        {9, planetsmash::kGameplayScene, planetsmash::scenes::buildGameplayScene},
        {behaviours::kTapDotBuildIndex, behaviours::kTapDotScene, behaviours::scenes::buildTapDotScene},
        // The horror escape game is not built yet; the games whose exits lead to the
        // start scene reach this stand-in.
        {34, shell::kStartScene, shell::scenes::placeholderScene("Escape House")},
    };
}

// Bird sort: one scene per level slot (slot k at build index k + 11), and the loader and
// the level picker, which are opened by name.
void addBirdSortRows(std::vector<Row>& rows) {
    for (int k = 0; k < birdsort::kLevelCount; ++k)
        rows.push_back({birdsort::kFirstLevelBuildIndex + k, birdsort::kLevelScenes[k],
                        birdsort::scenes::levelScene(k)});
    rows.push_back({50, birdsort::kLoaderScene, birdsort::scenes::buildLoaderScene});
    rows.push_back({51, birdsort::kLevelPickerScene, birdsort::scenes::buildPickerScene});
}

}  // namespace

std::vector<platform::SceneEntry> buildList() {
    std::vector<Row> all = rows();
    addBirdSortRows(all);
    std::sort(all.begin(), all.end(), [](const Row& a, const Row& b) { return a.index < b.index; });
    std::vector<platform::SceneEntry> list;
    for (auto& row : all) {
        if (row.index < static_cast<int>(list.size())) {
            platform::log::error("build list: index {} given twice ({}); keeping the first", row.index,
                                 row.name);
            continue;
        }
        // An index nobody claims yet still needs an entry, so later indices stay where
        // they belong; it is an empty scene named after its index.
        while (static_cast<int>(list.size()) < row.index) {
            const int gap = static_cast<int>(list.size());
            list.push_back({"Unused" + std::to_string(gap), [](platform::SceneBuilder&) {}});
        }
        list.push_back({std::move(row.name), std::move(row.build)});
    }
    return list;
}

}  // namespace app
