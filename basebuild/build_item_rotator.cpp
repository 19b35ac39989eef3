/*
 * Turns the flagged items of the level manager a little each frame while a button is held. The
 * pointer handlers only record the press; update() does the turning, and only while the
 * class-level UpdateOn is also set, so a hold may begin earlier and takes effect once turning is
 * allowed.
 */
#include "basebuild/build_item_rotator.h"

#include "basebuild/base_build_level_manager.h"
#include "platform/assert.h"
#include "platform/core/transform.h"
#include "platform/log.h"
#include "platform/time/time.h"

namespace basebuild {

bool& BuildItemRotator::itemFlag(int k) {
    // Pointers to the named flags, so writing through the returned reference changes the flag
    // itself: itemFlag(4) is fifth.
    static bool* const flags[kItems] = {&first,  &second, &third, &fourth,   &fifth,    &sixth,   &seventh,
                                        &eighth, &ninth,  &tenth, &eleventh, &twelveth, &thirteen};
    PLATFORM_ASSERT(k >= 0 && k < kItems, "BuildItemRotator::itemFlag({}): the items are numbered 0 to 12",
                    k);
    return *flags[k];
}

void BuildItemRotator::onPointerDown(platform::ui::PointerEventData&) {
    held_ = true;
}

void BuildItemRotator::onPointerUp(platform::ui::PointerEventData&) {
    held_ = false;
}

void BuildItemRotator::update() {
    if (!UpdateOn || !held_) return;
    BaseBuildLevelManager* manager = GM.get();
    if (!manager) {
        // One warning per component, shared with the missing-item case below, since this runs
        // every frame.
        if (!warned_)
            platform::log::warn("BuildItemRotator on '{}': no level manager (GM); nothing turns", name());
        warned_ = true;
        return;
    }
    // Scaled by the frame time: a frame of 0.02 s turns 1.8 degrees.
    const float degrees = kDegreesPerSecond * static_cast<float>(platform::Time::deltaTime());
    for (int k = 0; k < kItems; ++k) {
        if (!itemFlag(k)) continue;
        if (k >= static_cast<int>(manager->Items.size()) || !manager->Items[static_cast<std::size_t>(k)]) {
            if (!warned_)
                platform::log::warn("BuildItemRotator: the manager has no item {}; nothing turns", k);
            warned_ = true;
            continue;
        }
        manager->Items[static_cast<std::size_t>(k)]->transform().rotate({0, 1, 0}, degrees,
                                                                        platform::Space::Self);
    }
}

}  // namespace basebuild
