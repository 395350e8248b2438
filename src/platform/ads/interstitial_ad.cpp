/*
 * Creates interstitials already owned by a shared_ptr, as LoadAd and Show require.
 */
#include "platform/ads/interstitial_ad.h"

namespace bv {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string unitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId)));
}

}  // namespace bv
