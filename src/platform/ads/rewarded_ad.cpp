/*
 * Creates rewarded ads; the private constructor rules out make_shared, hence new.
 */
#include "platform/ads/rewarded_ad.h"

namespace bv {

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string unitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(unitId)));
}

}  // namespace bv
