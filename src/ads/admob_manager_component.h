#pragma once
// The ad manager: the one component through which the game reaches the ad network. Created
// in the first scene, it becomes `AdmobManager::instance` and survives scene loads (a later
// copy removes itself). It keeps three units (slots 0, 1, 2) of each format, loads them at
// start-up and shows them when the menu and the missions ask; rewarded videos pay the garage.
// It also carries the game's analytics calls.
//
// Its operations are split by concern over several sources:
//   admob_manager_component.cpp   creation, start-up, requests, interstitials and their show
//   admob_manager_banners.cpp     the three banner requests, show, hide, destroy, fallback
//   admob_manager_rewarded.cpp    rewarded videos, rewarded interstitials, the reward
//   admob_manager_analytics.cpp   the analytics events

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/admob_manager.h"
#include "platform/ads/ad_types.h"
#include "platform/math/math.h"
#include "platform/time/routine.h"

namespace bv {

class BannerView;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;

class AdmobManagerComponent final : public AdmobManager {
public:
    // Configuration, in the order the scene sets it.
    std::string ANDROID_BannerId0, ANDROID_BannerId1, ANDROID_BannerId2;
    std::string ANDROID_InterstitialId0, ANDROID_InterstitialId1, ANDROID_InterstitialId2;
    std::string ANDROID_RewardedIdMy0, ANDROID_RewardedIdMy1, ANDROID_RewardedIdMy2;
    std::string ANDROID_RewardedInterstitialId0, ANDROID_RewardedInterstitialId1,
        ANDROID_RewardedInterstitialId2;
    /// Size of the default banner request.
    BannerAdSizes bannerAdsize = BannerAdSizes::StandardBanner_320x50;
    /// Anchor of the default banner request.
    AdPosition bannerAdPosition = AdPosition::Bottom;
    /// Request a banner during start-up.
    bool loadBannerInStart = false;
    /// Use the network's public test units where a request honours it.
    bool testAds = false;

    // The ad objects, one per slot; empty until first requested.
    std::shared_ptr<BannerView> bannerView0, bannerView1, bannerView2;
    std::shared_ptr<InterstitialAd> interstitial0, interstitial1, interstitial2;
    std::shared_ptr<RewardedAd> rewardBasedVideo0, rewardBasedVideo1, rewardBasedVideo2;
    std::shared_ptr<RewardedInterstitialAd> rewardedInterstitialAd0, rewardedInterstitialAd1,
        rewardedInterstitialAd2;

    void Awake() override;
    void Start() override;

    // Interstitials.
    void RequestInterstitial(bool showInstantly) override;
    void ShowInterstitial() override;
    Routine wait_advert0();
    Routine wait_advert1();
    Routine wait_advert2();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const AdError& error);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();

    // Banners.
    void RequestBanner() override;
    /// Custom width x height at x, y, in density-independent pixels (truncated toward zero).
    void RequestBanner(Vector2 custom_BannerSize, Vector2 custom_BannerPos);
    void RequestBanner(AdSize BannerSize, AdPosition BannerPos, bool Hide);
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const AdError& error);
    void HandleAdOpened();
    void HandleAdClosed();

    // Rewarded videos and rewarded interstitials.
    void RequestRewardedVideo() override;
    void ShowRewardBasedVideo() override;
    bool IsVideoAdReady0() const;
    bool IsVideoAdReady1() const;
    bool IsVideoAdReady2() const;
    void RequestRewardedInterstitialVideo() override;
    void AdLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error);
    void ShowRewardedInterstitialAd();
    /// Attaches the six rewarded handlers to the ad of slot `rewardBasedVideoNo`.
    void RegisterRewardEvents();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const AdError& error);
    void HandleUserEarnedReward(const Reward& reward);
    void HandleRewardedAdClosed();
    void HandleAdFailedToPresent(const AdError& error);
    void HandleAdDidPresent();
    void HandleAdDidDismiss();
    void HandlePaidEvent(const AdValue& value);
    void userEarnedRewardCallback(const Reward& reward);
    void AllRewardsOnWatchingRewardedAds();
    /// Pays one watched video to the garage (or, with no garage running, counts it itself).
    void GiveReward();

    // Analytics.
    void OneParamAnalyticsFunc(const std::string& EventName, const std::string& param1,
                               const std::string& param1Value);
    void TwoParamAnalyticsFunc(const std::string& EventName, const std::string& param1,
                               const std::string& param1Value, const std::string& param2,
                               const std::string& param2Value) override;
    void ThreeParamAnalyticsFunc(const std::string& EventName, const std::string& param1,
                                 const std::string& param1Value, const std::string& param2,
                                 const std::string& param2Value, const std::string& param3,
                                 const std::string& param3Value);

    /// The non-personalised-ads value read at start-up.
    int GetNpaValue() const { return NpaValue; }

    /// The live manager; without one, null and `what` skipped with one error in the log.
    static AdmobManagerComponent* Live(std::string_view what);

private:
    /// A request with the one network extra, "npa".
    AdRequest CreateAdRequest() const;
    std::string BannerIdFor(int slot, bool honourTestAds) const;
    std::string InterstitialIdFor(int slot) const;
    std::string RewardedIdFor(int slot) const;
    std::string RewardedInterstitialIdFor(int slot) const;
    std::shared_ptr<BannerView>* BannerSlot(int slot);
    std::shared_ptr<InterstitialAd>* InterstitialSlot(int slot);
    std::shared_ptr<RewardedAd>* RewardedSlot(int slot);
    const std::shared_ptr<RewardedAd>* RewardedSlot(int slot) const;
    std::shared_ptr<RewardedInterstitialAd>* RewardedInterstitialSlot(int slot);
    /// The first slot that holds a banner view.
    BannerView* FirstBanner();
    /// Replaces the banner of slot `bannerNo` with a new view and loads it.
    void LoadBanner(std::shared_ptr<BannerView> view);
    Routine wait_advert(int slot);
    /// Shows or hides the advert panel of the menu or of the mission, by "MainMenu".
    void ShowLoadingAdvert(bool show);
    /// A handler that reaches this manager only while it exists.
    template <class... A>
    auto Bound(void (AdmobManagerComponent::*handler)(A...));

    int NpaValue = 1;
};

template <class... A>
auto AdmobManagerComponent::Bound(void (AdmobManagerComponent::*handler)(A...)) {
    Ref<AdmobManagerComponent> self(this);
    return [self, handler](A... args) {
        if (AdmobManagerComponent* manager = self.Get()) (manager->*handler)(args...);
    };
}

}  // namespace bv
