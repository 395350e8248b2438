/*
 * Establishes the single ad manager, loads the first adverts and runs an interstitial from request
 * to show to replacement. `Awake` claims the handle and configures the services, which has to
 * happen before `Start` sends requests. Requests take no slot argument but read the process-wide
 * slot numbers, so code here sets the number just before it requests. A show runs as a routine
 * that raises the loading panel, shows the advert, lowers the panel and refills the same slot.
 */
#include "ads/admob_manager_component.h"

#include "ads/ad_services.h"
#include "menus/vehicle_selection.h"
#include "mission/game_manager.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/rewarded_ad.h"
#include "platform/ads/rewarded_interstitial_ad.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/storage/prefs.h"
#include "state/saved_keys.h"

namespace bv {
namespace {

constexpr std::string_view kNpaExtra = "npa";
/// "npa" when the consent panel never stored one: non-personalised.
constexpr int kNpaDefault = 1;
/// "MainMenu" as the show routines read it.
constexpr int kMainMenuDefault = 0;
// Only this value picks the menu's panel; any other, the default 0 included, leads to the
// mission's.
constexpr int kMenuRunning = 1;

constexpr std::string_view kRequestLines[] = {"<color=red>Request: </color> 0",
                                              "<color=red>Request: </color> 1",
                                              "<color=red>Request: </color> 2"};
constexpr std::string_view kShowLines[] = {
    "<color=red>Show: </color> 0", "<color=red>Show: </color> 1", "<color=red>Show: </color> 2"};
constexpr std::string_view kInterstitialLine = "Interstitial";
constexpr std::string_view kInterstitialLoaded = "HandleInterstitialLoaded event received";
constexpr std::string_view kInterstitialFailed =
    "HandleInterstitialFailedToLoad event received with message: ";
constexpr std::string_view kInterstitialOpened = "HandleInterstitialOpened event received";
constexpr std::string_view kInterstitialClosed = "HandleInterstitialClosed event received";
constexpr std::string_view kNoLoadingPanel =
    "Loading advert panel skipped: neither the menu nor a mission is running";

// The show routine's waits, in real seconds: the advert also plays over a paused game.
constexpr float kBeforeShow = 2.0f;
constexpr float kBeforeHide = 1.0f;
constexpr float kBeforeRequest = 2.0f;

constexpr std::string_view kNoManager = "no ad manager: ";
constexpr std::string_view kSkipped = " skipped";

bool IsSlot(int n) { return n >= 0 && n <= 2; }

}  // namespace

AdmobManagerComponent* AdmobManagerComponent::Live(std::string_view what) {
    // The cast gives null both for an empty handle and for a manager of another type, so both
    // cases are reported alike.
    auto* manager = dynamic_cast<AdmobManagerComponent*>(instance.Get());
    if (!manager) {
        Log::ErrorOnce(what, std::string(kNoManager) + std::string(what) + std::string(kSkipped));
    }
    return manager;
}

void AdmobManagerComponent::Awake() {
    // A later copy leaves before it can take the handle or configure the services a second time.
    if (instance && instance.Get() != this) {
        GameObject::Destroy(GetGameObject());
        return;
    }
    instance = this;
    GameObject::DontDestroyOnLoad(GetGameObject());
    ads::ConfigureServices();
}

void AdmobManagerComponent::Start() {
    // A copy that `Awake` has marked for destruction may still get this call; without the check it
    // would move the shared slot numbers and load its own set of adverts.
    if (GetGameObject()->IsDestroying()) return;
    // Must precede the requests below, because `CreateAdRequest` copies `NpaValue` into them.
    NpaValue = Prefs::GetInt(keys::kNpa, kNpaDefault);
    // The requests below do not wait for the SDK to report it has started.
    MobileAds::Initialize([](const InitializationStatus&) {});
    // Each pass selects the slot that the request then reads. The loop leaves `intersNo` at 2, so
    // that is the slot a later plain request refills until a show changes it.
    for (int n = 0; n < 3; ++n) {
        intersNo = n;
        RequestInterstitial(false);
    }
    if (loadBannerInStart) RequestBanner();
    for (int n = 0; n < 3; ++n) {
        rewardBasedVideoNo = n;
        RequestRewardedVideo();
    }
    // Unlike the two loops above, this asks for one advert only, in the current slot.
    RequestRewardedInterstitialVideo();
}

AdRequest AdmobManagerComponent::CreateAdRequest() const {
    AdRequest request;
    // Extras are text, so a stored 1 is sent as "1".
    request.AddExtra(std::string(kNpaExtra), std::to_string(NpaValue));
    return request;
}

std::string AdmobManagerComponent::InterstitialIdFor(int slot) const {
    // With test adverts on, all three slots share the network's one test unit.
    if (testAds) return std::string(AdNetwork::Current().TestUnitId(AdFormat::Interstitial));
    const std::string* ids[] = {&ANDROID_InterstitialId0, &ANDROID_InterstitialId1,
                                &ANDROID_InterstitialId2};
    // The index is unchecked; `RequestInterstitial` has already turned away slots outside 0 to 2.
    return *ids[slot];
}

std::shared_ptr<InterstitialAd>* AdmobManagerComponent::InterstitialSlot(int slot) {
    std::shared_ptr<InterstitialAd>* slots[] = {&interstitial0, &interstitial1, &interstitial2};
    return IsSlot(slot) ? slots[slot] : nullptr;
}

// --- interstitials -------------------------------------------------------------------------

void AdmobManagerComponent::RequestInterstitial(bool showInstantly) {
    int n = intersNo;
    std::shared_ptr<InterstitialAd>* slot = InterstitialSlot(n);
    if (!slot) return;
    Log::Info(kRequestLines[n]);
    // A request replaces whatever the slot holds, even an advert that is loaded and not yet shown.
    if (*slot) (*slot)->Destroy();
    *slot = InterstitialAd::Create(InterstitialIdFor(n));
    InterstitialAd& ad = **slot;
    ad.OnAdLoaded().AddListener(Bound(&AdmobManagerComponent::HandleInterstitialLoaded));
    ad.OnAdFailedToLoad().AddListener(
        Bound(&AdmobManagerComponent::HandleInterstitialFailedToLoad));
    ad.OnAdOpening().AddListener(Bound(&AdmobManagerComponent::HandleInterstitialOpened));
    ad.OnAdClosed().AddListener(Bound(&AdmobManagerComponent::HandleInterstitialClosed));
    ad.LoadAd(CreateAdRequest());
    if (showInstantly) {
        // No network can show an advert the moment its request leaves: it shows once loaded.
        std::weak_ptr<InterstitialAd> loaded = *slot;
        // The ad stores this listener, so capturing a shared pointer would make the ad own itself
        // and never be freed. With the weak one, an ad that has since been replaced and released
        // is simply not shown.
        ad.OnAdLoaded().AddListener([loaded] {
            if (auto a = loaded.lock()) a->Show();
        });
    }
}

void AdmobManagerComponent::ShowInterstitial() {
    Log::Info(kInterstitialLine);
    for (int n = 0; n < 3; ++n) {
        std::shared_ptr<InterstitialAd>* slot = InterstitialSlot(n);
        // The lowest loaded slot wins: with 0 still loading and 1 and 2 ready, 1 is shown and 2 is
        // kept for a later call.
        if (*slot && (*slot)->IsLoaded()) {
            Log::Info(kShowLines[n]);
            StartRoutine(n == 0 ? wait_advert0() : n == 1 ? wait_advert1() : wait_advert2());
            return;
        }
    }
    // Nothing was ready, so this call shows nothing; it loads an advert into slot `intersNo` for a
    // later call to find.
    RequestInterstitial(false);
}

Routine AdmobManagerComponent::wait_advert0() { return wait_advert(0); }
Routine AdmobManagerComponent::wait_advert1() { return wait_advert(1); }
Routine AdmobManagerComponent::wait_advert2() { return wait_advert(2); }

// Counted from the start, the panel appears at 0 seconds, the advert is shown at 2, the panel goes
// at 2 + 1 = 3 and the slot is requested again at 3 + 2 = 5.
Routine AdmobManagerComponent::wait_advert(int n) {
    ShowLoadingAdvert(true);
    // The slot is read only after this wait, since a request made meanwhile may have put another
    // ad in it.
    co_await WaitRealSeconds(kBeforeShow);
    // Its loaded state is not asked again: a failed show only reports to the network.
    if (std::shared_ptr<InterstitialAd> ad = *InterstitialSlot(n)) ad->Show();
    co_await WaitRealSeconds(kBeforeHide);
    ShowLoadingAdvert(false);
    co_await WaitRealSeconds(kBeforeRequest);
    // Other requests may have moved `intersNo` during the waits, so it is set back to the slot
    // just used.
    intersNo = n;
    RequestInterstitial(false);
}

void AdmobManagerComponent::ShowLoadingAdvert(bool show) {
    Ref<GameObject> panel;
    // The choice is made afresh on each call, so the hide looks up its panel again instead of
    // reusing the one shown. If the preference says menu but no menu exists, the mission is not
    // tried.
    if (Prefs::GetInt(keys::kMainMenu, kMainMenuDefault) == kMenuRunning) {
        if (Vehicle_selection* menu = Vehicle_selection::instance.Get()) {
            panel = menu->LoadingAdvert;
        } else {
            return Log::Info(kNoLoadingPanel);
        }
    } else if (GameManager* mission = GameManager::Instance.Get()) {
        panel = mission->LoadingAdvert;
    } else {
        return Log::Info(kNoLoadingPanel);
    }
    // An empty panel reference is passed over without a log line.
    if (GameObject* p = panel.Get()) p->SetActive(show);
}

void AdmobManagerComponent::HandleInterstitialLoaded() { Log::Info(kInterstitialLoaded); }
// Only logs: unlike a failed banner, a failed interstitial neither changes slot nor retries. The
// next attempt comes from a later request, such as a show that finds nothing loaded.
void AdmobManagerComponent::HandleInterstitialFailedToLoad(const AdError&) {
    Log::Info(kInterstitialFailed);
}
void AdmobManagerComponent::HandleInterstitialOpened() { Log::Info(kInterstitialOpened); }
void AdmobManagerComponent::HandleInterstitialClosed() { Log::Info(kInterstitialClosed); }

}  // namespace bv
