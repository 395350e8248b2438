#pragma once
// The process-wide ad manager as the rest of the game sees it: the handle, the slot numbers
// every format keeps for the whole process, and the operations other components call. The
// manager itself (formats, ad units, rewarded videos, analytics) is the component in
// admob_manager_component.h; until one is created the handle reads empty and callers skip the
// call.

#include <optional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

/// Sizes of the default banner request.
enum class BannerAdSizes {
    StandardBanner_320x50 = 0,
    LargeBanner_320x100 = 1,
    IABMediumRectangle_300x250 = 2,
    IABBanner_468x60 = 3,
    Leaderboard_728x90 = 4,
    SmartBanner = 5,
};

class AdmobManager : public Behaviour {
public:
    /// The manager of this process; empty while none exists.
    static inline Ref<AdmobManager> instance;

    // Which of the three units of each format the next request concerns. Process-wide: 0
    // when the process starts, moved only by the manager's own rules, never reset.
    static inline int bannerNo = 0;
    static inline int intersNo = 0;
    static inline int rewardBasedVideoNo = 0;
    static inline int rewardInterBasedVideoNo = 0;
    /// Set to "" after each reward and when a show finds nothing; nothing reads it.
    static inline std::optional<std::string> rewardOption;
    /// The slot numbers of a new process (for tests, which run many starts in one process).
    static void ResetProcessState() {
        bannerNo = intersNo = rewardBasedVideoNo = rewardInterBasedVideoNo = 0;
        rewardOption.reset();
    }

    /// Loads an interstitial; `show` shows it as soon as it is ready.
    virtual void RequestInterstitial(bool show) = 0;
    /// Shows the loaded interstitial, if there is one.
    virtual void ShowInterstitial() = 0;
    /// Loads the default banner (size and anchor set on the manager).
    virtual void RequestBanner() = 0;
    /// Shows the first ready rewarded video, else a held rewarded interstitial; an earned
    /// reward is paid through `Vehicle_selection::RewardAfterVideoAd`.
    virtual void ShowRewardBasedVideo() = 0;
    /// Loads a new rewarded video for the current rewarded slot.
    virtual void RequestRewardedVideo() = 0;
    /// Loads a new rewarded interstitial for the current rewarded-interstitial slot.
    virtual void RequestRewardedInterstitialVideo() = 0;
    /// Sends an analytics event with two named text parameters.
    virtual void TwoParamAnalyticsFunc(const std::string& event, const std::string& name1,
                                       const std::string& value1, const std::string& name2,
                                       const std::string& value2) = 0;
};

}  // namespace bv
