#pragma once
// What the interstitial and the rewarded video share: load, show once, and the events of a
// full-screen advert's life.

#include <memory>
#include <string>

#include "platform/ads/ad_object.h"
#include "platform/ui/event.h"

namespace bv {

class FullScreenAd : public AdObject {
public:
    void LoadAd(const AdRequest& request);
    /// Fails to show (an event, never an error here) when it is not loaded, was shown
    /// already, was destroyed, or another full-screen advert is up.
    void Show();

    UiEvent<>& OnAdLoaded() { return loaded_; }
    UiEvent<const AdError&>& OnAdFailedToLoad() { return failedToLoad_; }
    UiEvent<>& OnAdOpening() { return opening_; }
    UiEvent<const AdError&>& OnAdFailedToShow() { return failedToShow_; }
    UiEvent<>& OnAdClosed() { return closed_; }
    UiEvent<const AdValue&>& OnPaidEvent() { return paid_; }

protected:
    FullScreenAd(AdFormat format, std::string unitId) : AdObject(format, std::move(unitId)) {}

private:
    void Loaded() override { loaded_.Invoke(); }
    void FailedToLoad(const AdError& e) override { failedToLoad_.Invoke(e); }
    void Opened() override { opening_.Invoke(); }
    void FailedToShow(const AdError& e) override { failedToShow_.Invoke(e); }
    void Closed() override { closed_.Invoke(); }
    void Paid(const AdValue& v) override { paid_.Invoke(v); }

    UiEvent<> loaded_;
    UiEvent<const AdError&> failedToLoad_;
    UiEvent<> opening_;
    UiEvent<const AdError&> failedToShow_;
    UiEvent<> closed_;
    UiEvent<const AdValue&> paid_;
};

}  // namespace bv
