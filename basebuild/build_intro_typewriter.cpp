#include "basebuild/build_intro_typewriter.h"

#include <algorithm>
#include <vector>

#include "basebuild/constants.h"
#include "platform/log.h"
#include "platform/time/time.h"
#include "platform/ui/font.h"
#include "platform/ui/text.h"

namespace basebuild {

std::size_t utf8Step(std::string_view text, std::size_t at) {
    std::size_t next = at;
    platform::ui::decodeUtf8(text, next);  // a broken sequence is stepped over as one
    return std::max<std::size_t>(next - at, 1);
}

void BuildIntroTypewriter::start() {
    Instance = this;
    if (!Buildtext) {
        platform::log::warn("BuildIntroTypewriter on '{}': no text to type; its OK button shows at once",
                            name());
        if (OkButton) OkButton->setActive(true);
        return;
    }
    content_ = Buildtext->text();
    Buildtext->setText(kTypewriterStartText);
    startRoutine(typeOut());
}

platform::Routine BuildIntroTypewriter::typeOut() {
    typing_ = true;
    // Where each character ends. Character i is due i x 0.02 s after the start, so a
    // frame that passes several due times types them all: the typing keeps its pace
    // whatever the frame rate.
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < content_.size();) ends.push_back(at += utf8Step(content_, at));
    const double started = platform::Time::time();
    std::size_t typed = 0;
    while (typed < ends.size()) {
        const double elapsed = platform::Time::time() - started;
        while (typed < ends.size() &&
               static_cast<double>(typed) * kSecondsPerCharacter <= elapsed + platform::kTimeEpsilon)
            ++typed;
        if (platform::ui::Text* t = Buildtext.get())
            t->setText(kTypewriterStartText + content_.substr(0, ends[typed - 1]));
        co_await platform::wait(started + static_cast<double>(typed) * kSecondsPerCharacter -
                                platform::Time::time());
    }
    typing_ = false;
    if (platform::GameObject* ok = OkButton.get())
        ok->setActive(true);
    else
        platform::log::warn("BuildIntroTypewriter on '{}': no OK button to show", name());
}

}  // namespace basebuild
