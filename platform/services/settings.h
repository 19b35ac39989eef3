#pragma once
// The app's service settings: an environment variable of the given name, else the same
// key in `settings.json` (a JSON object of strings) in the data folder. Used for what a
// phone build would take from its store configuration: the remote-configuration URL,
// forcing reachability, making ad fill fail.
//
//   SPACEHUB_REMOTE_CONFIG_URL   http(s) address of the remote configuration JSON
//   SPACEHUB_INTERNET            "on" / "off": force internetReachable()
//   SPACEHUB_ADS_FILL            "fail": no ad ever loads
//
// Thread-safe. A settings file that is not a JSON object of strings is ignored with a
// warn line.

#include <optional>
#include <string>
#include <string_view>

namespace platform::services {

inline constexpr const char* kRemoteConfigUrlSetting = "SPACEHUB_REMOTE_CONFIG_URL";
inline constexpr const char* kInternetSetting = "SPACEHUB_INTERNET";
inline constexpr const char* kAdsFillSetting = "SPACEHUB_ADS_FILL";

// The value, or nullopt when neither source sets it (an empty value counts as unset).
std::optional<std::string> setting(std::string_view name);

}  // namespace platform::services
