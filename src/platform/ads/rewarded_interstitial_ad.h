#pragma once
// A rewarded advert shown at a break without being asked for: an intro says what it pays and
// lets the player skip it before the video starts; the reward is earned at the video's end.
// It exists only once loaded: `Load` hands over the ad or an error.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_object.h"
#include "platform/ui/event.h"

namespace bv {

class RewardedInterstitialAd : public AdObject {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)>;
    using RewardCallback = std::function<void(const Reward&)>;

    /// Loads an ad for the unit; `done` runs on the main thread with the ad, or with no ad
    /// and the error.
    static void Load(std::string unitId, const AdRequest& request, LoadCallback done);

    /// Shows it; `onReward` runs once the video has played to its end. Fails to present (an
    /// event) when it was shown already or another full-screen advert is up.
    void Show(RewardCallback onReward);

    UiEvent<const AdError&>& OnAdFailedToPresentFullScreenContent() { return failedToPresent_; }
    UiEvent<>& OnAdDidPresentFullScreenContent() { return presented_; }
    UiEvent<>& OnAdDidDismissFullScreenContent() { return dismissed_; }
    UiEvent<const AdValue&>& OnPaidEvent() { return paid_; }

private:
    explicit RewardedInterstitialAd(std::string unitId)
        : AdObject(AdFormat::RewardedInterstitial, std::move(unitId)) {}
    void Loaded() override;
    void FailedToLoad(const AdError& e) override;
    void Opened() override { presented_.Invoke(); }
    void FailedToShow(const AdError& e) override { failedToPresent_.Invoke(e); }
    void Earned(const Reward& r) override;
    void Closed() override { dismissed_.Invoke(); }
    void Paid(const AdValue& v) override { paid_.Invoke(v); }

    LoadCallback loadDone_;
    RewardCallback onReward_;
    UiEvent<const AdError&> failedToPresent_;
    UiEvent<> presented_;
    UiEvent<> dismissed_;
    UiEvent<const AdValue&> paid_;
};

}  // namespace bv
