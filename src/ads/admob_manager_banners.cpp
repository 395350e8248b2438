/*
 * Requests, shows, hides and destroys banners held in three slots. Each request overload builds a
 * view and passes it to `LoadBanner`, which puts it in the slot named by the process-wide
 * `bannerNo`, attaches the handlers and starts the load. A failed load moves `bannerNo` on and
 * requests again. Show, hide and destroy ignore `bannerNo` and act on the lowest slot that holds a
 * view.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "ads/admob_manager_component.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/banner_view.h"
#include "platform/core/log.h"

namespace bv {
namespace {

constexpr std::string_view kBannerLoaded = "HandleAdLoaded event received ";
constexpr std::string_view kBannerFailed = "HandleFailedToReceiveAd event received with message: ";
constexpr std::string_view kBannerOpened = "HandleAdOpened event received";
constexpr std::string_view kBannerClosed = "HandleAdClosed event received";
// Logged after a show as well as after a hide, so the line alone does not tell which one happened.
constexpr std::string_view kBannerShownOrHidden = "Banner Hidden";

/// What the default request asks for by the manager's size setting. The large banner has no
/// size of the network's own; it is asked for as a custom 320 x 100 at the same anchor.
AdSize SizeFor(BannerAdSizes s) {
    switch (s) {
        case BannerAdSizes::StandardBanner_320x50:
            return AdSize::Banner();
        case BannerAdSizes::LargeBanner_320x100:
            return AdSize(320, 100);
        case BannerAdSizes::IABMediumRectangle_300x250:
            return AdSize::MediumRectangle();
        case BannerAdSizes::IABBanner_468x60:
            return AdSize::IABBanner();
        case BannerAdSizes::Leaderboard_728x90:
            return AdSize::Leaderboard();
        case BannerAdSizes::SmartBanner:
            return AdSize::SmartBanner();
    }
    // Reached only by a value outside the enum, such as one cast from a number; it gets the
    // standard banner.
    return AdSize::Banner();
}

/// Toward zero, to whole density-independent pixels; what is not a number reads as 0 and
/// what is out of range as the nearest whole number that is not.
int WholeDp(float v) {
    // Must come before the clamp, which lets a NaN through, and converting that to int is
    // undefined. Infinities also end here as 0, not at the limit.
    if (!std::isfinite(v)) return 0;
    constexpr float kLimit = 1.0e6f;
    // For example 320.9 gives 320, -7.8 gives -7 and 5000000 gives 1000000; the limit fits an int,
    // so the cast is well defined.
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace

// `slot` indexes the table unchecked and must be 0 to 2; the request overloads make sure of it
// through `BannerSlot` first.
std::string AdmobManagerComponent::BannerIdFor(int slot, bool honourTestAds) const {
    if (honourTestAds && testAds) {
        return std::string(AdNetwork::Current().TestUnitId(AdFormat::Banner));
    }
    const std::string* ids[] = {&ANDROID_BannerId0, &ANDROID_BannerId1, &ANDROID_BannerId2};
    return *ids[slot];
}

// Returns the address of the slot itself, so the caller can replace the view in it. Null means the
// number is out of range, which the requests use as their check.
std::shared_ptr<BannerView>* AdmobManagerComponent::BannerSlot(int slot) {
    std::shared_ptr<BannerView>* slots[] = {&bannerView0, &bannerView1, &bannerView2};
    return slot >= 0 && slot <= 2 ? slots[slot] : nullptr;
}

void AdmobManagerComponent::LoadBanner(std::shared_ptr<BannerView> view) {
    // Not tested for null here: each caller has already returned if `bannerNo` names no slot.
    std::shared_ptr<BannerView>* slot = BannerSlot(bannerNo);
    if (*slot) (*slot)->Destroy();
    *slot = std::move(view);
    BannerView& banner = **slot;
    // The handlers go on before `LoadAd`, so a result reported during that call still reaches
    // them.
    banner.OnAdLoaded().AddListener(Bound(&AdmobManagerComponent::HandleAdLoaded));
    banner.OnAdFailedToLoad().AddListener(Bound(&AdmobManagerComponent::HandleAdFailedToLoad));
    banner.OnAdOpening().AddListener(Bound(&AdmobManagerComponent::HandleAdOpened));
    banner.OnAdClosed().AddListener(Bound(&AdmobManagerComponent::HandleAdClosed));
    banner.LoadAd(CreateAdRequest());
}

void AdmobManagerComponent::RequestBanner() {
    if (!BannerSlot(bannerNo)) return;
    LoadBanner(
        BannerView::Create(BannerIdFor(bannerNo, true), SizeFor(bannerAdsize), bannerAdPosition));
}

void AdmobManagerComponent::RequestBanner(Vector2 custom_BannerSize, Vector2 custom_BannerPos) {
    if (!BannerSlot(bannerNo)) return;
    AdSize size(WholeDp(custom_BannerSize.x), WholeDp(custom_BannerSize.y));
    // Passing false keeps the publisher's own unit for custom banners even when `testAds` is set.
    LoadBanner(BannerView::Create(BannerIdFor(bannerNo, false), size, WholeDp(custom_BannerPos.x),
                                  WholeDp(custom_BannerPos.y)));
}

void AdmobManagerComponent::RequestBanner(AdSize BannerSize, AdPosition BannerPos, bool Hide) {
    if (!BannerSlot(bannerNo)) return;
    LoadBanner(BannerView::Create(BannerIdFor(bannerNo, true), BannerSize, BannerPos));
    if (Hide) HideBannerAd();
}

BannerView* AdmobManagerComponent::FirstBanner() {
    for (int n = 0; n < 3; ++n) {
        // Any view counts, including one that was destroyed but still sits in its slot.
        if (std::shared_ptr<BannerView>& view = *BannerSlot(n)) return view.get();
    }
    return nullptr;
}

void AdmobManagerComponent::ShowBannerAd() {
    if (BannerView* view = FirstBanner()) {
        view->Show();
        Log::Info(kBannerShownOrHidden);
    }
}

void AdmobManagerComponent::HideBannerAd() {
    if (BannerView* view = FirstBanner()) {
        view->Hide();
        Log::Info(kBannerShownOrHidden);
    }
}

void AdmobManagerComponent::DestroyBannerAd() {
    // The slot keeps the destroyed view until it is requested again.
    if (BannerView* view = FirstBanner()) view->Destroy();
}

void AdmobManagerComponent::HandleAdLoaded() { Log::Info(kBannerLoaded); }

void AdmobManagerComponent::HandleAdFailedToLoad(const AdError&) {
    Log::Info(kBannerFailed);
    // The slots turn 0, 1, 2, 0: a failure at 2 gives (2 + 1) % 3 = 0. An out-of-range number is
    // left alone, and the request below then does nothing. The retry is the default request,
    // whichever overload asked first.
    if (bannerNo >= 0 && bannerNo <= 2) bannerNo = (bannerNo + 1) % 3;
    RequestBanner();
}

void AdmobManagerComponent::HandleAdOpened() { Log::Info(kBannerOpened); }
void AdmobManagerComponent::HandleAdClosed() { Log::Info(kBannerClosed); }

}  // namespace bv
