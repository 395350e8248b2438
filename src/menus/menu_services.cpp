/*
 * Forwards menu requests to the ad and cross-promotion managers, looking each one up through its
 * static instance at the time of the call. When that reference is empty the call logs and returns,
 * so callers get no sign that nothing was shown.
 */
#include "menus/menu_services.h"

#include <string>
#include <string_view>

#include "ads/admob_manager.h"
#include "crosspromo/ias_manager.h"
#include "platform/core/log.h"

namespace bv::menus {
namespace {

/// The ad manager, or null with one line in the log per kind of call.
AdmobManager* Ads(std::string_view call) {
    AdmobManager* ads = AdmobManager::instance.Get();
    if (!ads) {
        // The key includes the name of the call, so a missing manager is logged separately for
        // "interstitial show" and for "rewarded video".
        Log::ErrorOnce(std::string("menu ") + std::string(call),
                       "no ad manager: menu " + std::string(call) + " skipped");
    }
    return ads;
}

}  // namespace

void ShowInterstitial() {
    if (AdmobManager* ads = Ads("interstitial show")) ads->ShowInterstitial();
}

void RequestInterstitial(bool show) {
    if (AdmobManager* ads = Ads("interstitial request")) ads->RequestInterstitial(show);
}

void ShowRewardedVideo() {
    if (AdmobManager* ads = Ads("rewarded video")) ads->ShowRewardBasedVideo();
}

void RequestRewardedVideos() {
    if (AdmobManager* ads = Ads("rewarded video request")) {
        ads->RequestRewardedVideo();
        ads->RequestRewardedInterstitialVideo();
    }
}

void ResetMainBanners() {
    if (IAS_Manager* ias = IAS_Manager::Instance.Get()) {
        ias->ResetMainBanners();
    } else {
        Log::ErrorOnce("menu banner reset",
                       "no cross-promotion manager: menu banner reset skipped");
    }
}

}  // namespace bv::menus
