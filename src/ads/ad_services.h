#pragma once
// The game's side of the local service SDKs: the publisher's ad units, the creatives the
// adverts show, the consent and analytics files, and the mode the command line picks.

#include <array>
#include <string>
#include <string_view>

#include "platform/ads/ad_network.h"

namespace bv::ads {

/// The publisher's ad units, three per format, by slot.
struct AdUnits {
    std::array<std::string_view, 3> banner;
    std::array<std::string_view, 3> interstitial;
    std::array<std::string_view, 3> rewarded;
    std::array<std::string_view, 3> rewardedInterstitial;
};
const AdUnits& PublisherUnits();

/// This device's id as the consent platform's test device list names it.
inline constexpr std::string_view kTestDeviceId = "BRISVALLEY-DEV-DEVICE-0001";
inline constexpr std::string_view kConsentFileName = "consent.json";
inline constexpr std::string_view kAnalyticsFileName = "analytics_events.jsonl";

/// Hands the running engine's services the game's units, creatives and file names. Called by
/// the ad manager when it becomes the manager of the process.
void ConfigureServices();

/// Every ad network of the process in `mode` (the command line's `--ads`). Offline also
/// makes the device report no internet, which the consent platform then fails on; the other
/// modes make it report a connection, whatever the machine has.
void ApplyAdsMode(AdMode mode);

}  // namespace bv::ads
