/*
 * Creates banners under shared ownership and passes their loads and changes of visibility on to
 * the ad network. Show and Hide record the wish in a flag before the network updates the banner,
 * and once Destroy has run these calls return early.
 */
#include "platform/ads/banner_view.h"

#include "platform/ads/ad_network.h"

namespace bv {

std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size,
                                               AdPosition position) {
    std::shared_ptr<BannerView> view(new BannerView(std::move(unitId), size));
    view->position_ = position;
    return view;
}

// The anchor keeps its default here; banner_box::Build looks at the custom position first and
// ignores it.
std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size, int x, int y) {
    std::shared_ptr<BannerView> view(new BannerView(std::move(unitId), size));
    view->customPosition_ = true;
    view->x_ = x;
    view->y_ = y;
    return view;
}

BannerView::~BannerView() {
    // A view nobody holds any more leaves the screen with it.
    if (AdNetwork* network = AdNetwork::Find()) network->RemoveBanner(this);
}

std::shared_ptr<BannerView> BannerView::Self() {
    return std::static_pointer_cast<BannerView>(shared_from_this());
}

void BannerView::LoadAd(const AdRequest& request) {
    if (Destroyed()) return;
    AdNetwork::Current().Load(shared_from_this(), request, size_);
}

void BannerView::Show() {
    if (Destroyed()) return;
    hidden_ = false;
    AdNetwork::Current().UpdateBanner(Self());
}

void BannerView::Hide() {
    if (Destroyed()) return;
    hidden_ = true;
    AdNetwork::Current().UpdateBanner(Self());
}

void BannerView::Destroy() {
    if (Destroyed()) return;
    MarkDestroyed();
    AdNetwork::Current().RemoveBanner(this);
}

}  // namespace bv
