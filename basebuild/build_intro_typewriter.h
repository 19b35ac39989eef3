#pragma once
// Types an instruction out, a character every 0.02 s (scaled time), then shows its OK
// button. It types once, on its first frame (the first frame after its object is first
// shown); showing it again does not retype. The text it finds at start is the content;
// characters are whole UTF-8 sequences, so accented letters and symbols never show half.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace platform::ui {
class Text;
}

namespace basebuild {

class BuildIntroTypewriter : public platform::Component {
public:
    static constexpr double kSecondsPerCharacter = 0.02;

    // The typewriter that started last.
    static inline platform::Ref<BuildIntroTypewriter> Instance;

    // ---- scene data ----
    platform::Ref<platform::ui::Text> Buildtext;
    platform::Ref<platform::GameObject> OkButton;

    // The content taken at start, and whether it is still being typed.
    const std::string& content() const { return content_; }
    bool typing() const { return typing_; }

protected:
    void start() override;

private:
    platform::Routine typeOut();
    std::string content_;
    bool typing_ = false;
};

// The byte length of the UTF-8 character starting at `at` in `text`: at least 1, so typing
// always moves on; a broken sequence is stepped over as one character.
std::size_t utf8Step(std::string_view text, std::size_t at);

}  // namespace basebuild
