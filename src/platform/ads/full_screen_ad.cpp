/*
 * Forwards loading and showing to the ad network, which needs the advert held by a shared_ptr.
 */
#include "platform/ads/full_screen_ad.h"

#include "platform/ads/ad_network.h"

namespace bv {

void FullScreenAd::LoadAd(const AdRequest& request) {
    AdNetwork::Current().Load(shared_from_this(), request);
}

void FullScreenAd::Show() { AdNetwork::Current().Present(shared_from_this()); }

}  // namespace bv
