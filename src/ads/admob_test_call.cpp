/*
 * Passes each advert button on to the live ad manager, looked up afresh at every press, and loads
 * the chosen scene directly.
 */
#include "ads/admob_test_call.h"

#include "ads/admob_manager_component.h"
#include "platform/scene/scene.h"

namespace bv {
namespace {

constexpr std::string_view kTestPanel = "test panel call";

// Runs the call only when a live manager is found; otherwise the press has no further effect here.
// Looking it up each time means no pointer is kept that could outlive the manager.
template <class F>
void OnManager(F call) {
    if (AdmobManagerComponent* m = AdmobManagerComponent::Live(kTestPanel)) call(*m);
}

}  // namespace

void AdmobTestCall::LoadInterstitial() {
    OnManager([](AdmobManagerComponent& m) { m.RequestInterstitial(false); });
}
void AdmobTestCall::ShowInterstitial() {
    OnManager([](AdmobManagerComponent& m) { m.ShowInterstitial(); });
}
void AdmobTestCall::LoadBanner() {
    OnManager([](AdmobManagerComponent& m) { m.RequestBanner(); });
}
void AdmobTestCall::ShowBanner() {
    OnManager([](AdmobManagerComponent& m) { m.ShowBannerAd(); });
}
void AdmobTestCall::HideBanner() {
    OnManager([](AdmobManagerComponent& m) { m.HideBannerAd(); });
}
void AdmobTestCall::DestroyBanner() {
    OnManager([](AdmobManagerComponent& m) { m.DestroyBannerAd(); });
}
void AdmobTestCall::ShowRewardedVideo() {
    OnManager([](AdmobManagerComponent& m) { m.ShowRewardBasedVideo(); });
}
void AdmobTestCall::LoadRewardedBasedVideo() {
    OnManager([](AdmobManagerComponent& m) { m.RequestRewardedVideo(); });
}
// Needs no ad manager, so it works even when the advert buttons find none.
void AdmobTestCall::SceneLoad() { SceneManager::LoadScene(sceneToLoad); }

}  // namespace bv
