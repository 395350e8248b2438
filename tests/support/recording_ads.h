#pragma once
// Doubles of the process-wide services that record what the game asks of them: the ad
// manager and the cross-promotion manager. Each registers itself when it wakes.

#include <string>
#include <vector>

#include "ads/admob_manager.h"
#include "crosspromo/ias_manager.h"

namespace bv::test {

/// Records the calls made on the process-wide ad manager.
class RecordingAds : public AdmobManager {
public:
    struct Event {
        std::string name, param1, value1, param2, value2;
    };
    /// Interstitial requests, by their show-at-once flag.
    std::vector<bool> requests;
    int shows = 0;
    int rewardedShows = 0;
    int rewardedRequests = 0;
    int rewardedInterstitialRequests = 0;
    int bannerRequests = 0;
    std::vector<Event> events;

    void Awake() override { instance = this; }
    void RequestInterstitial(bool show) override { requests.push_back(show); }
    void ShowInterstitial() override { ++shows; }
    void RequestBanner() override { ++bannerRequests; }
    void ShowRewardBasedVideo() override { ++rewardedShows; }
    void RequestRewardedVideo() override { ++rewardedRequests; }
    void RequestRewardedInterstitialVideo() override { ++rewardedInterstitialRequests; }
    void TwoParamAnalyticsFunc(const std::string& event, const std::string& name1,
                               const std::string& value1, const std::string& name2,
                               const std::string& value2) override {
        events.push_back({event, name1, value1, name2, value2});
    }
};

/// Records banner resets asked of the cross-promotion manager.
class RecordingPromo : public IAS_Manager {
public:
    int resets = 0;
    void Awake() override { Instance = this; }
    void ResetMainBanners() override { ++resets; }
};

}  // namespace bv::test
