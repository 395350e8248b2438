#pragma once
// The adverts the game's ad network shows: the publisher's other games, each with a picture
// painted here from a few shapes (no downloaded art).

#include <memory>
#include <vector>

#include "platform/ads/ad_creative.h"

namespace bv::ads {

std::vector<AdCreative> PublisherCreatives();

}  // namespace bv::ads
