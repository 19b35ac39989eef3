#pragma once
// Configuration of the shell's advertising glue: remote-configuration keys, the consent
// test device and the banner test unit.

namespace shell::ads {

// The four remote-configuration defaults registered at start.
inline constexpr const char* kWelcomeTextKey = "welcome_text";
inline constexpr const char* kWelcomeTextDefault = "Welcome, commander!";
inline constexpr const char* kConfigVersionKey = "config_version";
inline constexpr const char* kAdFrequencyKey = "ad_frequency";
inline constexpr const char* kShowNewsKey = "show_news";
// The one remote value the app reads.
inline constexpr const char* kAdsEnabledKey = "ads_enabled";

// The consent SDK's test device.
inline constexpr const char* kConsentTestDeviceId = "33BE2250B43518CCDA7DE426D04EE231";

// The advertising SDK's test unit for medium-rectangle banners.
inline constexpr const char* kTestBannerUnitId = "test-banner-medium-rectangle";

}  // namespace shell::ads
