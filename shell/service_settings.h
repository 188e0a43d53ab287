// Settings of the outward services: store links, the share link and the advert unit.
// These are the values a release build ships with; change them here and nowhere else.
#pragma once

#include <array>
#include <string_view>

namespace service_settings {

// Opens the store app on a search listing the maker's apps.
inline constexpr std::string_view URL_ANDROID_MARKET_VANTOLI = "market://search?q=pub:Vantoli";
// Opens this app's page in the store app.
inline constexpr std::string_view URL_ANDROID_MARKET_GAME =
    "market://details?id=com.vantoli.mindora";
// Web link to this app's store page, sent when sharing.
inline constexpr std::string_view URL_ANDROID_PLAYSTORE_GAME =
    "https://play.google.com/store/apps/details?id=com.vantoli.mindora";

// Interstitial advert unit and the devices whose requests are marked as tests. The desktop and
// test builds show the app's own house advert, so these only matter to an Android build.
inline constexpr std::string_view INTERSTITIAL_UNIT = "house-interstitial";
inline constexpr std::array<std::string_view, 1> TEST_DEVICES = {"EMULATOR"};

}  // namespace service_settings
