#pragma once
// The process-wide ad manager as the rest of the game sees it: the handle and the few
// operations other components call. The manager itself (formats, ad units, rewarded videos,
// analytics) comes with its own component; until one is created the handle reads empty and
// callers skip the call.

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class AdmobManager : public Behaviour {
public:
    /// The manager of this process; empty while none exists.
    static inline Ref<AdmobManager> instance;

    /// Loads an interstitial; `show` shows it as soon as it is ready.
    virtual void RequestInterstitial(bool show) = 0;
    /// Shows the loaded interstitial, if there is one.
    virtual void ShowInterstitial() = 0;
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
