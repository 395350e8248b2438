// The network's banners: where each loaded one is on screen, and what a press on it does.

#include <algorithm>

#include "platform/ads/ad_network.h"
#include "platform/ads/banner_box.h"
#include "platform/ads/banner_view.h"
#include "platform/core/game_object.h"
#include "platform/sdk/overlay_kit.h"

namespace bv {
namespace {

constexpr std::string_view kBannerCanvasName = "Ad Banners";
constexpr int kMaxArtSide = 2048;

}  // namespace

GameObject* AdNetwork::BannerCanvas() {
    // The canvas is made on first use, and again if the reference no longer resolves to an object.
    if (GameObject* canvas = bannerCanvas_.Get()) return canvas;
    GameObject* canvas = overlay::SurvivingCanvas(std::string(kBannerCanvasName), kBannerLayer);
    canvas->GetComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    bannerCanvas_ = canvas;
    return canvas;
}

// The pointer leads into the vector, so it holds only until a banner is added or removed.
AdNetwork::BannerBox* AdNetwork::FindBox(const AdObject* banner) {
    for (BannerBox& b : banners_) {
        if (b.key == banner) return &b;
    }
    return nullptr;
}

void AdNetwork::UpdateBanner(const std::shared_ptr<BannerView>& banner) {
    if (!banner) return;
    BannerBox* slot = FindBox(banner.get());
    if (!slot) {
        // Tickets start at 1, so a paidFor of 0 marks the first load as not yet paid.
        banners_.push_back({banner, banner.get(), {}, 0});
        slot = &banners_.back();
    }
    bool visible = banner->IsLoaded() && !banner->Hidden();
    if (!visible) {
        // A hidden banner keeps its box and is not paid for; payment waits until the load is first
        // visible.
        if (GameObject* box = slot->box.Get()) box->SetActive(false);
        return;
    }
    // A new load brings a new creative; the box is made again for it.
    if (slot->paidFor != banner->loadTicket_) {
        if (GameObject* old = slot->box.Get()) GameObject::Destroy(old);
        slot->box.Reset();
    }
    if (!slot->box) PlaceBanner(*slot, *banner);
    slot->box->SetActive(true);
    // Each load pays once. Hiding and showing the banner again under the same ticket raises no
    // second Paid event.
    if (slot->paidFor != banner->loadTicket_) {
        slot->paidFor = banner->loadTicket_;
        Raise(banner, {Happening::Paid, {}, banner->creative_, 0});
    }
}

void AdNetwork::PlaceBanner(BannerBox& slot, BannerView& banner) {
    GameObject* canvas = BannerCanvas();
    canvas->GetComponent<Canvas>()->SetScaleFactor(banner_box::PixelsPerDp());
    // The press handler captures the key and not the slot, because the slot moves when the vector
    // grows or an earlier entry is erased.
    const AdObject* key = slot.key;
    float scale = banner_box::PixelsPerDp();
    Vector2 size = banner_box::SizeNow(banner);
    // Converts to whole pixels: 320 units at a scale of 2 give 640. A size below one pixel becomes
    // 1, and a larger side than the limit is painted at 2048.
    int w = std::clamp(static_cast<int>(size.x * scale), 1, kMaxArtSide);
    int h = std::clamp(static_cast<int>(size.y * scale), 1, kMaxArtSide);
    auto art = ArtFor(banner.creative_, w, h);
    slot.box =
        banner_box::Build(canvas, banner, CreativeAt(banner.creative_), std::move(art), [key] {
            if (AdNetwork* network = AdNetwork::Find()) network->BannerPressed(key);
        });
}

void AdNetwork::BannerPressed(const AdObject* banner) {
    BannerBox* slot = FindBox(banner);
    // The slot holds only a weak reference, so a press after the view has died, or before a reload
    // has finished, does nothing.
    std::shared_ptr<BannerView> view = slot ? slot->banner.lock() : nullptr;
    if (!view || !view->IsLoaded()) return;
    // The player leaves for what it promotes and comes back.
    Raise(view, {Happening::Opened, {}, view->creative_, 0});
    OpenCreativeLink(view->creative_);
    Raise(view, {Happening::Closed, {}, view->creative_, 0});
}

void AdNetwork::RemoveBanner(const AdObject* banner) {
    auto it = std::find_if(banners_.begin(), banners_.end(),
                           [&](const BannerBox& b) { return b.key == banner; });
    if (it == banners_.end()) return;
    // The slot only refers to the box, so erasing the slot alone would leave the box on the
    // canvas.
    if (GameObject* box = it->box.Get()) GameObject::Destroy(box);
    banners_.erase(it);
}

}  // namespace bv
