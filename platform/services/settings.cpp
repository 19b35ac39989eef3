/*
 * Looks a setting up in the environment, then in the data folder's settings file. Nothing is
 * cached: the file is read and parsed again on each lookup that gets that far, so an edit counts
 * from the next call.
 */
#include "platform/services/settings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/files/files.h"
#include "platform/log.h"

namespace platform::services {

std::optional<std::string> setting(std::string_view name) {
    // getenv needs a terminated string, which a string_view does not promise.
    const std::string key(name);
    if (const char* env = std::getenv(key.c_str()); env && *env) return std::string(env);

    const auto file = files::dataFolder() / "settings.json";
    if (!files::exists(file)) return std::nullopt;
    const auto text = files::readAll(file);
    if (!text) return std::nullopt;
    // Without exceptions a syntax error yields a discarded value, which fails is_object() below.
    const auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) {
        log::warn("settings: {} is not a JSON object; ignored", file.string());
        return std::nullopt;
    }
    const auto it = json.find(key);
    if (it == json.end()) return std::nullopt;
    if (!it->is_string()) {
        log::warn("settings: {} in {} is not a string; ignored", key, file.string());
        return std::nullopt;
    }
    std::string value = it->get<std::string>();
    if (value.empty()) return std::nullopt;
    return value;
}

}  // namespace platform::services
