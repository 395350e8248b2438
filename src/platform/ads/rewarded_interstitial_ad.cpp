#include "platform/ads/rewarded_interstitial_ad.h"

#include "platform/ads/ad_network.h"

namespace bv {

void RewardedInterstitialAd::Load(std::string unitId, const AdRequest& request, LoadCallback done) {
    std::shared_ptr<RewardedInterstitialAd> ad(new RewardedInterstitialAd(std::move(unitId)));
    ad->loadDone_ = std::move(done);
    AdNetwork::Current().Load(ad, request);
}

void RewardedInterstitialAd::Show(RewardCallback onReward) {
    onReward_ = std::move(onReward);
    AdNetwork::Current().Present(shared_from_this());
}

void RewardedInterstitialAd::Loaded() {
    // Once: the callback may hold what asked for the ad, and the ad may live on long after.
    LoadCallback done = std::move(loadDone_);
    loadDone_ = nullptr;
    if (done) done(std::static_pointer_cast<RewardedInterstitialAd>(shared_from_this()), {});
}

void RewardedInterstitialAd::FailedToLoad(const AdError& e) {
    LoadCallback done = std::move(loadDone_);
    loadDone_ = nullptr;
    if (done) done(nullptr, e);
}

void RewardedInterstitialAd::Earned(const Reward& r) {
    if (onReward_) onReward_(r);
}

}  // namespace bv
