/*
 * Passes a mission's advert, analytics and banner calls on to two process-wide managers, which are
 * looked up again on every call, so one that appears or goes away between calls is handled. When a
 * manager is absent the call does nothing beyond a log entry, and missions need no check of their
 * own.
 */
#include "mission/mission_services.h"

#include <string_view>

#include "ads/admob_manager.h"
#include "crosspromo/ias_manager.h"
#include "platform/core/log.h"

namespace bv::mission {
namespace {

constexpr std::string_view kModeParam = "Mode";
constexpr std::string_view kLevelNoParam = "LevelNo";

// The text in `what` is also the key for logging once, so each kind of call gets its own entry.
// Callers must test the result for null.
AdmobManager* Ads(std::string_view what) {
    AdmobManager* ads = AdmobManager::instance.Get();
    if (!ads) {
        Log::InfoOnce(what, std::string("no ad manager: ") + std::string(what) + " skipped");
    }
    return ads;
}

}  // namespace

void RequestInterstitial(bool show) {
    if (AdmobManager* ads = Ads("interstitial request")) ads->RequestInterstitial(show);
}

void ShowInterstitial() {
    if (AdmobManager* ads = Ads("interstitial show")) ads->ShowInterstitial();
}

void SendMissionEvent(const std::string& event, const std::string& mode, int levelNo) {
    if (AdmobManager* ads = Ads("analytics event")) {
        ads->TwoParamAnalyticsFunc(event, std::string(kModeParam), mode, std::string(kLevelNoParam),
                                   std::to_string(levelNo));
    }
}

void ResetMainBanners(bool quietWhenAbsent) {
    IAS_Manager* ias = IAS_Manager::Instance.Get();
    if (ias) {
        ias->ResetMainBanners();
    } else if (!quietWhenAbsent) {
        Log::InfoOnce("banner reset", "no cross-promotion manager: banner reset skipped");
    }
}

}  // namespace bv::mission
