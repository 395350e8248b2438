#pragma once
// Puts one of the services' screens up as soon as it can be shown, for screenshots, frame
// benchmarks and a look by hand (`--ad-demo`): a banner, an interstitial, a rewarded video,
// a rewarded interstitial, the consent panel and form as the menu asks (a fresh install sees
// the panel, then the form), or the adverts' test panel.

#include <optional>
#include <string_view>

namespace bv::tools {

enum class AdDemo { Banner, Interstitial, Rewarded, RewardedInterstitial, Consent, Panel };

/// "banner", "interstitial", "rewarded", "rewarded-interstitial", "consent", "panel".
std::optional<AdDemo> ParseAdDemo(std::string_view text);

/// Starts the demo in the running engine; it lasts across scene loads until shown once.
void StartAdDemo(AdDemo demo);

}  // namespace bv::tools
