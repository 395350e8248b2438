#pragma once
// How a banner sits on the screen: its rectangle in density-independent pixels at its
// anchor (or at x, y from the top left), the smart banner across the whole width, and the
// creative drawn into it.

#include <functional>
#include <memory>

#include "platform/ads/ad_creative.h"
#include "platform/ads/ad_types.h"
#include "platform/math/math.h"

namespace bv {

class GameObject;
class BannerView;

namespace banner_box {

/// Screen pixels per density-independent pixel: the screen's dots per inch over 160, or 1
/// when the platform does not say.
float PixelsPerDp();
/// The banner's size in density-independent pixels on a screen of `screenDp`.
Vector2 SizeOn(const BannerView& banner, Vector2 screenDp);
/// The same on the screen as it is now.
Vector2 SizeNow(const BannerView& banner);
/// Builds the banner's box under `canvas` (whose units are density-independent pixels), with
/// `art` behind its words; `onPress` runs when the player presses it.
GameObject* Build(GameObject* canvas, const BannerView& banner, const AdCreative& creative,
                  std::shared_ptr<Texture> art, std::function<void()> onPress);

}  // namespace banner_box
}  // namespace bv
