/*
 * Turns a demo name into an enum value and creates an object that checks on each update whether
 * the advert manager can show that screen. The object survives scene loads, so the wait can span
 * them, and it destroys itself right after the show call, which keeps the demo to a single
 * showing.
 */
#include "tools/ad_demo.h"

#include "ads/admob_manager_component.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_interstitial_ad.h"
#include "platform/core/game_object.h"
#include "scenes/ad_objects.h"
#include "state/scene_list.h"

namespace bv::tools {
namespace {

/// Waits for the manager to hold what the demo shows, then shows it once.
class AdDemoDriver : public Behaviour {
public:
    AdDemo demo = AdDemo::Interstitial;

    void Update() override {
        // Null both when there is no manager yet and when the instance is of another type; either
        // way the next update tries again.
        auto* m = dynamic_cast<AdmobManagerComponent*>(AdmobManager::instance.Get());
        if (!m) return;
        if (Ready(*m)) {
            Show(*m);
            GameObject::Destroy(GetGameObject());
        }
    }

private:
    bool Ready(AdmobManagerComponent& m) const {
        switch (demo) {
            case AdDemo::Interstitial:
                // One loaded slot of the three is enough, and an empty slot is passed over before
                // IsLoaded is called on it.
                return (m.interstitial0 && m.interstitial0->IsLoaded()) ||
                       (m.interstitial1 && m.interstitial1->IsLoaded()) ||
                       (m.interstitial2 && m.interstitial2->IsLoaded());
            case AdDemo::Rewarded:
                return m.IsVideoAdReady0() || m.IsVideoAdReady1() || m.IsVideoAdReady2();
            case AdDemo::RewardedInterstitial:
                return static_cast<bool>(m.rewardedInterstitialAd0);
            // Banner, consent and panel wait for no loaded advert, so they go ahead on the first
            // update that finds a manager.
            default:
                return true;
        }
    }
    static void Show(AdmobManagerComponent& m, AdDemo demo) {
        switch (demo) {
            case AdDemo::Banner:
                return m.RequestBanner();
            case AdDemo::Interstitial:
                return m.ShowInterstitial();
            case AdDemo::Rewarded:
                return m.ShowRewardBasedVideo();
            case AdDemo::RewardedInterstitial:
                return m.ShowRewardedInterstitialAd();
            case AdDemo::Consent:
                // As the menu asks: the game's panel first, then the platform's form.
                scenes::AddConsentPanel();
                return;
            case AdDemo::Panel:
                scenes::AddAdTestPanel(std::string(scenes_list::kGameplayName));
                return;
        }
    }
    void Show(AdmobManagerComponent& m) const { Show(m, demo); }
};

}  // namespace

// Matches the whole text, case included: "Banner" or an empty text gives nullopt, which the caller
// must handle.
std::optional<AdDemo> ParseAdDemo(std::string_view text) {
    if (text == "banner") return AdDemo::Banner;
    if (text == "interstitial") return AdDemo::Interstitial;
    if (text == "rewarded") return AdDemo::Rewarded;
    if (text == "rewarded-interstitial") return AdDemo::RewardedInterstitial;
    if (text == "consent") return AdDemo::Consent;
    if (text == "panel") return AdDemo::Panel;
    return std::nullopt;
}

void StartAdDemo(AdDemo demo) {
    GameObject* go = GameObject::Create("AdDemo");
    GameObject::DontDestroyOnLoad(go);
    go->AddComponent<AdDemoDriver>()->demo = demo;
}

}  // namespace bv::tools
