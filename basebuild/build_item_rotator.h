#pragma once
// The hold-to-rotate button of base building and the class-level flags that say which item
// is being built and whether turning is allowed.
//
// While the button is held and UpdateOn is set, every flagged item of the level manager's
// Items turns about its own up axis at 90 degrees per second. The picking layer's
// selection sets UpdateOn (the scene binds it); a slot clears it when a part snaps. The
// flags are class-level and nothing resets them when the scene loads: they keep the
// values of the previous visit until the picking layer, a slot or the manager changes them.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/event_system.h"

namespace basebuild {

class BaseBuildLevelManager;

class BuildItemRotator : public platform::Component,
                         public platform::ui::PointerDownHandler,
                         public platform::ui::PointerUpHandler {
public:
    static constexpr int kItems = 13;
    static constexpr float kDegreesPerSecond = 90;

    // Turning is allowed.
    static inline bool UpdateOn = false;
    // Item 0 to 12 is the item being built (at most one set, by the level manager).
    static inline bool first = false;
    static inline bool second = false;
    static inline bool third = false;
    static inline bool fourth = false;
    static inline bool fifth = false;
    static inline bool sixth = false;
    static inline bool seventh = false;
    static inline bool eighth = false;
    static inline bool ninth = false;
    static inline bool tenth = false;
    static inline bool eleventh = false;
    static inline bool twelveth = false;
    static inline bool thirteen = false;
    // The flag of item `k` (0..12); a `k` outside that range asserts.
    static bool& itemFlag(int k);

    // ---- scene data ----
    platform::Ref<BaseBuildLevelManager> GM;

    // True between a press and a release on the button.
    bool held() const { return held_; }

    void onPointerDown(platform::ui::PointerEventData& e) override;
    void onPointerUp(platform::ui::PointerEventData& e) override;

protected:
    void update() override;
    // A button hidden while held gets no release: it lets go then.
    void onDisable() override { held_ = false; }

private:
    bool held_ = false;
    bool warned_ = false;
};

}  // namespace basebuild
