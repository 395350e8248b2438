#pragma once
// A full-screen video that pays a reward when it has played to its end; closing it early
// earns nothing. Used once.

#include <memory>
#include <string>

#include "platform/ads/full_screen_ad.h"

namespace bv {

class RewardedAd : public FullScreenAd {
public:
    static std::shared_ptr<RewardedAd> Create(std::string unitId);

    UiEvent<const Reward&>& OnUserEarnedReward() { return earned_; }

private:
    explicit RewardedAd(std::string unitId) : FullScreenAd(AdFormat::Rewarded, std::move(unitId)) {}
    void Earned(const Reward& r) override { earned_.Invoke(r); }

    UiEvent<const Reward&> earned_;
};

}  // namespace bv
