/*
 * Turns possibly missing scene references into plain pointers that callers can test. The two
 * required() overloads do the lookup and the logging, one for a single reference and one for a
 * list entry. setShown() and isShown() go through them, so a missing object costs a log line and
 * nothing else.
 */
#include "basebuild/scene_refs.h"

#include "platform/log.h"

namespace basebuild {

using platform::GameObject;
using platform::Ref;

GameObject* required(const Ref<GameObject>& object, std::string_view owner, std::string_view field) {
    GameObject* g = object.get();
    if (!g) platform::log::warn("{}: {} is not in the scene; skipped", owner, field);
    return g;
}

GameObject* required(const std::vector<Ref<GameObject>>& list, int index, std::string_view owner,
                     std::string_view field) {
    // Comparing as int matters: against the unsigned size, -1 would turn into a huge number.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        platform::log::warn("{}: {} has no entry {} (it holds {}); skipped", owner, field, index,
                            list.size());
        return nullptr;
    }
    GameObject* g = list[static_cast<std::size_t>(index)].get();
    if (!g) platform::log::warn("{}: {}[{}] is not in the scene; skipped", owner, field, index);
    return g;
}

void setShown(const Ref<GameObject>& object, bool shown, std::string_view owner, std::string_view field) {
    if (GameObject* g = required(object, owner, field)) g->setActive(shown);
}

void setShown(const std::vector<Ref<GameObject>>& list, int index, bool shown, std::string_view owner,
              std::string_view field) {
    if (GameObject* g = required(list, index, owner, field)) g->setActive(shown);
}

bool isShown(const Ref<GameObject>& object, std::string_view owner, std::string_view field) {
    GameObject* g = required(object, owner, field);
    // A missing object counts as hidden.
    return g && g->activeSelf();
}

}  // namespace basebuild
