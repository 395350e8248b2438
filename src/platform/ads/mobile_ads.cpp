/*
 * Forwards start-up to the current ad network and reports a single adapter, marked ready
 * unconditionally because the network's completion carries no result.
 */
#include "platform/ads/mobile_ads.h"

#include "platform/ads/ad_network.h"

namespace bv {
namespace {
constexpr std::string_view kLocalAdapter = "local";
}  // namespace

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> done) {
    AdNetwork::Current().Initialize([done = std::move(done)] {
        InitializationStatus status;
        status.adapters.emplace_back(std::string(kLocalAdapter), true);
        if (done) done(status);
    });
}

}  // namespace bv
