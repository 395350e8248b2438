#pragma once
// A full-screen advert shown at a break in play, closed by the player once its close control
// has appeared. Used once: load, show, then make a new one.

#include <memory>
#include <string>

#include "platform/ads/full_screen_ad.h"

namespace bv {

class InterstitialAd : public FullScreenAd {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string unitId);

    /// No events after this, but for those of a showing that is under way.
    void Destroy() { MarkDestroyed(); }

private:
    explicit InterstitialAd(std::string unitId)
        : FullScreenAd(AdFormat::Interstitial, std::move(unitId)) {}
};

}  // namespace bv
