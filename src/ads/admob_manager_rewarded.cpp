/*
 * Requests, shows and pays out two kinds of advert, each held in three slots numbered 0 to 2. A
 * request fills the slot that the current number names, showing takes the lowest slot that has
 * something to show, and a failure moves the number on to the next slot. Rewarded videos report
 * through listeners attached to each new ad, while rewarded interstitials arrive in a load
 * callback and pay through the callback handed to Show. Both kinds end in the same payout, which
 * goes to the garage if one is running and is otherwise counted directly.
 */
#include "ads/admob_manager_component.h"
#include "menus/vehicle_selection.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/rewarded_ad.h"
#include "platform/ads/rewarded_interstitial_ad.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/storage/prefs.h"
#include "state/saved_keys.h"

namespace bv {
namespace {

constexpr std::string_view kRequestReward = "Request Reward";
// Indexed by slot number, so the entries must stay in slot order and match the number of slots.
constexpr std::string_view kRewardedRequestLines[] = {
    "<color=red>Rewarded Video Request: </color> 0",
    "<color=red>Rewarded Video Request: </color> 1",
    "<color=red>Rewarded Video Request: </color> 2"};
constexpr std::string_view kRewardedShowLines[] = {"<color=red>Rewarded Video Show: </color> 0",
                                                   "<color=red>Rewarded Video Show: </color> 1",
                                                   "<color=red>Rewarded Video Show: </color> 2"};
constexpr std::string_view kRewardedLoaded = "HandleRewardedAdLoaded event received";
constexpr std::string_view kRewardedFailedToLoad =
    "HandleRewardedAdFailedToLoad event received with message: ";
constexpr std::string_view kRewardedOpening = "HandleRewardedAdOpening event received";
constexpr std::string_view kRewardedFailedToShow =
    "HandleRewardedAdFailedToShow event received with message: ";
constexpr std::string_view kRewardedClosed = "HandleRewardedAdClosed event received";
constexpr std::string_view kRewardLine = "Reward";
constexpr std::string_view kFailedToPresent = "Rewarded interstitial ad has failed to present.";
constexpr std::string_view kPresented = "Rewarded interstitial ad has presented.";
constexpr std::string_view kDismissed = "Rewarded interstitial ad has dismissed presentation.";
constexpr std::string_view kPaid = "Rewarded interstitial ad has received a paid event.";
constexpr std::string_view kRewardWithoutGarage =
    "A watched video was counted with no garage running";

/// "TotalVideosWatched" before the first video.
constexpr int kVideosDefault = 0;

// Guards the three-element arrays below; a number outside 0 to 2 must never index them.
bool IsSlot(int n) { return n >= 0 && n <= 2; }
// Wraps round the three slots: 0 gives 1, and 2 gives (2 + 1) % 3 = 0. A number outside the range,
// such as 5, comes back unchanged, so the requests go on refusing it.
int NextSlot(int n) { return IsSlot(n) ? (n + 1) % 3 : n; }

}  // namespace

// The slot must already be known to be 0 to 2, because the array is indexed unchecked;
// RequestRewardedVideo makes sure of it through RewardedSlot. With test ads on, the three slots
// share one unit.
std::string AdmobManagerComponent::RewardedIdFor(int slot) const {
    if (testAds) return std::string(AdNetwork::Current().TestUnitId(AdFormat::Rewarded));
    const std::string* ids[] = {&ANDROID_RewardedIdMy0, &ANDROID_RewardedIdMy1,
                                &ANDROID_RewardedIdMy2};
    return *ids[slot];
}

std::string AdmobManagerComponent::RewardedInterstitialIdFor(int slot) const {
    const std::string* ids[] = {&ANDROID_RewardedInterstitialId0, &ANDROID_RewardedInterstitialId1,
                                &ANDROID_RewardedInterstitialId2};
    return *ids[slot];
}

// Hands out the address of the member itself, not a copy of the pointer, so a caller can put a new
// ad in the slot. Null means the number is out of range; an empty slot still gives a valid
// address.
std::shared_ptr<RewardedAd>* AdmobManagerComponent::RewardedSlot(int slot) {
    std::shared_ptr<RewardedAd>* slots[] = {&rewardBasedVideo0, &rewardBasedVideo1,
                                            &rewardBasedVideo2};
    return IsSlot(slot) ? slots[slot] : nullptr;
}

// Shares the lookup above; dropping const is harmless here because the lookup only takes addresses
// and changes nothing.
const std::shared_ptr<RewardedAd>* AdmobManagerComponent::RewardedSlot(int slot) const {
    return const_cast<AdmobManagerComponent*>(this)->RewardedSlot(slot);
}

std::shared_ptr<RewardedInterstitialAd>* AdmobManagerComponent::RewardedInterstitialSlot(int slot) {
    std::shared_ptr<RewardedInterstitialAd>* slots[] = {
        &rewardedInterstitialAd0, &rewardedInterstitialAd1, &rewardedInterstitialAd2};
    return IsSlot(slot) ? slots[slot] : nullptr;
}

// --- rewarded videos -----------------------------------------------------------------------

void AdmobManagerComponent::RequestRewardedVideo() {
    Log::Info(kRequestReward);
    int n = rewardBasedVideoNo;
    std::shared_ptr<RewardedAd>* slot = RewardedSlot(n);
    // An out-of-range number ends the request before it indexes the log lines or the unit ids.
    if (!slot) return;
    Log::Info(kRewardedRequestLines[n]);
    // The previous ad is let go, not destroyed: one that is playing still reports to its
    // handlers.
    *slot = RewardedAd::Create(RewardedIdFor(n));
    (*slot)->LoadAd(CreateAdRequest());
    RegisterRewardEvents();
}

// Works on whatever ad the current slot holds, so rewardBasedVideoNo must still name the slot just
// filled. Each new ad needs this call, as listeners belong to the ad and not to the slot.
void AdmobManagerComponent::RegisterRewardEvents() {
    std::shared_ptr<RewardedAd>* slot = RewardedSlot(rewardBasedVideoNo);
    if (!slot || !*slot) return;
    RewardedAd& ad = **slot;
    ad.OnAdLoaded().AddListener(Bound(&AdmobManagerComponent::HandleRewardedAdLoaded));
    ad.OnAdFailedToLoad().AddListener(Bound(&AdmobManagerComponent::HandleRewardedAdFailedToLoad));
    ad.OnAdOpening().AddListener(Bound(&AdmobManagerComponent::HandleRewardedAdOpening));
    ad.OnAdFailedToShow().AddListener(Bound(&AdmobManagerComponent::HandleRewardedAdFailedToShow));
    ad.OnUserEarnedReward().AddListener(Bound(&AdmobManagerComponent::HandleUserEarnedReward));
    ad.OnAdClosed().AddListener(Bound(&AdmobManagerComponent::HandleRewardedAdClosed));
}

// A requested ad sits in its slot before it has loaded, so a filled slot alone does not mean
// ready.
bool AdmobManagerComponent::IsVideoAdReady0() const {
    return rewardBasedVideo0 && rewardBasedVideo0->IsLoaded();
}
bool AdmobManagerComponent::IsVideoAdReady1() const {
    return rewardBasedVideo1 && rewardBasedVideo1->IsLoaded();
}
bool AdmobManagerComponent::IsVideoAdReady2() const {
    return rewardBasedVideo2 && rewardBasedVideo2->IsLoaded();
}

void AdmobManagerComponent::ShowRewardBasedVideo() {
    // Without a network nothing is shown or requested, and rewardOption keeps its value.
    if (Application::InternetReachability() == NetworkReachability::NotReachable) return;
    for (int n = 0; n < 3; ++n) {
        // A copy, not a reference into the slot: the request below replaces the slot's pointer,
        // and this one keeps the playing ad alive until the method returns.
        std::shared_ptr<RewardedAd> ad = *RewardedSlot(n);
        if (!ad || !ad->IsLoaded()) continue;
        // Set before the request so that the slot just used is the one refilled. If slot 0 is
        // still loading and slot 1 is ready, the number becomes 1, ad 1 plays and slot 1 gets the
        // new ad.
        rewardBasedVideoNo = n;
        ad->Show();
        RequestRewardedVideo();
        Log::Info(kRewardedShowLines[n]);
        return;
    }
    // Fallback when no rewarded video is loaded. A filled slot is enough here, since
    // AdLoadCallback stores an ad only after a load without error.
    for (int n = 0; n < 3; ++n) {
        if (std::shared_ptr<RewardedInterstitialAd> held = *RewardedInterstitialSlot(n)) {
            held->Show(Bound(&AdmobManagerComponent::userEarnedRewardCallback));
            return;
        }
    }
    // Nothing could be shown, so the pending option is dropped and an interstitial is loaded for a
    // later call.
    RequestRewardedInterstitialVideo();
    rewardOption = "";
}

void AdmobManagerComponent::HandleRewardedAdLoaded() { Log::Info(kRewardedLoaded); }

// Only moves the number on; it starts no load itself, so the next slot is tried at the next
// RequestRewardedVideo.
void AdmobManagerComponent::HandleRewardedAdFailedToLoad(const AdError&) {
    Log::Info(kRewardedFailedToLoad);
    rewardBasedVideoNo = NextSlot(rewardBasedVideoNo);
}

void AdmobManagerComponent::HandleRewardedAdOpening() { Log::Info(kRewardedOpening); }

void AdmobManagerComponent::HandleRewardedAdFailedToShow(const AdError&) {
    Log::Info(kRewardedFailedToShow);
}

// Pays first, then asks for another video in whichever slot the number names by then. The rewarded
// interstitials' callback pays without this request.
void AdmobManagerComponent::HandleUserEarnedReward(const Reward&) {
    AllRewardsOnWatchingRewardedAds();
    RequestRewardedVideo();
    Log::Info(kRewardLine);
}

// Closing pays nothing; the reward depends on HandleUserEarnedReward alone.
void AdmobManagerComponent::HandleRewardedAdClosed() { Log::Info(kRewardedClosed); }

// --- rewarded interstitials ----------------------------------------------------------------

void AdmobManagerComponent::RequestRewardedInterstitialVideo() {
    // Leaves the slot untouched while loading, so an ad already held there can still be shown
    // until AdLoadCallback replaces it.
    int n = rewardInterBasedVideoNo;
    if (!IsSlot(n)) return;
    // No extras, and the configured unit whatever `testAds` says.
    RewardedInterstitialAd::Load(RewardedInterstitialIdFor(n), AdRequest(),
                                 Bound(&AdmobManagerComponent::AdLoadCallback));
}

void AdmobManagerComponent::AdLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad,
                                           std::optional<AdError> error) {
    // A failed load keeps the slot's earlier ad and does not move the number on.
    if (error || !ad) return;
    std::shared_ptr<RewardedInterstitialAd>* slot =
        RewardedInterstitialSlot(rewardInterBasedVideoNo);
    if (!slot) return;
    *slot = std::move(ad);
    // Taken from the slot because `ad` is empty after the move.
    RewardedInterstitialAd& held = **slot;
    held.OnAdFailedToPresentFullScreenContent().AddListener(
        Bound(&AdmobManagerComponent::HandleAdFailedToPresent));
    held.OnAdDidPresentFullScreenContent().AddListener(
        Bound(&AdmobManagerComponent::HandleAdDidPresent));
    held.OnAdDidDismissFullScreenContent().AddListener(
        Bound(&AdmobManagerComponent::HandleAdDidDismiss));
    held.OnPaidEvent().AddListener(Bound(&AdmobManagerComponent::HandlePaidEvent));
}

// Shows the lowest-numbered held interstitial. Unlike ShowRewardBasedVideo, it does not check the
// network, and with no ad held it does nothing at all.
void AdmobManagerComponent::ShowRewardedInterstitialAd() {
    for (int n = 0; n < 3; ++n) {
        if (std::shared_ptr<RewardedInterstitialAd> held = *RewardedInterstitialSlot(n)) {
            held->Show(Bound(&AdmobManagerComponent::userEarnedRewardCallback));
            return;
        }
    }
}

// Moves to the next slot and loads it at once, where a rewarded video's failed load waits for the
// next request.
void AdmobManagerComponent::HandleAdFailedToPresent(const AdError&) {
    Log::Info(kFailedToPresent);
    rewardInterBasedVideoNo = NextSlot(rewardInterBasedVideoNo);
    RequestRewardedInterstitialVideo();
}

// Presenting, dismissing and paid events only leave a log line; the player's reward comes through
// userEarnedRewardCallback.
void AdmobManagerComponent::HandleAdDidPresent() { Log::Info(kPresented); }
void AdmobManagerComponent::HandleAdDidDismiss() { Log::Info(kDismissed); }
void AdmobManagerComponent::HandlePaidEvent(const AdValue&) { Log::Info(kPaid); }

void AdmobManagerComponent::userEarnedRewardCallback(const Reward&) {
    AllRewardsOnWatchingRewardedAds();
}

// --- the reward ----------------------------------------------------------------------------

void AdmobManagerComponent::AllRewardsOnWatchingRewardedAds() {
    // The option is cleared only afterwards, so it is still set while GiveReward runs.
    GiveReward();
    rewardOption = "";
}

void AdmobManagerComponent::GiveReward() {
    // A running garage takes over the whole reward, and the count below is left alone. Without
    // one, a missing count reads as 0, so the first video stores 1.
    if (Vehicle_selection* garage = Vehicle_selection::instance.Get()) {
        garage->RewardAfterVideoAd();
        return;
    }
    // A video can end after the menu has gone (a level press was already on its way, or the
    // test panel showed it in a mission). The player watched it: it still counts, and the
    // new videos the garage would have asked for are still asked for.
    Prefs::SetInt(keys::kTotalVideosWatched,
                  Prefs::GetInt(keys::kTotalVideosWatched, kVideosDefault) + 1);
    Log::Info(kRewardWithoutGarage);
    RequestRewardedVideo();
    RequestRewardedInterstitialVideo();
}

}  // namespace bv
