/*
 * Builds two objects in code for the scenes: the ad manager, with its unit ids and start options
 * filled in as fields, and a test panel with one button for each method in a table. Both functions
 * hand back the root object they made. The panel's layout is worked out from the table, and its
 * buttons reach the component through a checked Ref, so the panel needs no other wiring.
 */
#include "scenes/ad_objects.h"

#include <functional>
#include <string>
#include <vector>

#include "ads/ad_services.h"
#include "ads/admob_manager_component.h"
#include "ads/admob_test_call.h"
#include "ads/testingss.h"
#include "platform/ads/ad_network.h"
#include "platform/core/game_object.h"
#include "scenes/ui_kit.h"

namespace bv::scenes {
namespace {

constexpr std::string_view kManagerName = "AdmobManager";
constexpr std::string_view kTestPanelName = "AdmobTestCall";
constexpr std::string_view kTestPanelTitle = "ADVERT TESTS";

using Call = void (AdmobTestCall::*)();

}  // namespace

GameObject* AddAdManager() {
    GameObject* go = GameObject::Create(std::string(kManagerName));
    auto* m = go->AddComponent<AdmobManagerComponent>();
    // Slot n of each format goes to the field ending in n, so the order of the units in
    // PublisherUnits is the order the manager sees.
    const ads::AdUnits& u = ads::PublisherUnits();
    m->ANDROID_BannerId0 = u.banner[0];
    m->ANDROID_BannerId1 = u.banner[1];
    m->ANDROID_BannerId2 = u.banner[2];
    m->ANDROID_InterstitialId0 = u.interstitial[0];
    m->ANDROID_InterstitialId1 = u.interstitial[1];
    m->ANDROID_InterstitialId2 = u.interstitial[2];
    m->ANDROID_RewardedIdMy0 = u.rewarded[0];
    m->ANDROID_RewardedIdMy1 = u.rewarded[1];
    m->ANDROID_RewardedIdMy2 = u.rewarded[2];
    m->ANDROID_RewardedInterstitialId0 = u.rewardedInterstitial[0];
    m->ANDROID_RewardedInterstitialId1 = u.rewardedInterstitial[1];
    m->ANDROID_RewardedInterstitialId2 = u.rewardedInterstitial[2];
    m->bannerAdsize = BannerAdSizes::StandardBanner_320x50;
    // At the bottom, between a mission's steering and brake, clear of its clock and gauges.
    m->bannerAdPosition = AdPosition::Bottom;
    // A banner from the first frame would sit over the splash and the menus' buttons; the
    // consent panel asks for it once the player has answered.
    m->loadBannerInStart = false;
    m->testAds = false;
    go->AddComponent<testingss>();
    return go;
}

GameObject* AddAdTestPanel(std::string sceneToLoad) {
    // Under the adverts, so what it shows covers it.
    GameObject* canvas = ui::MakeCanvas(std::string(kTestPanelName), AdNetwork::kBannerLayer - 1);
    // SceneLoad replaces the scene from this very panel, so the canvas has to outlive the load for
    // the other buttons to be tried afterwards.
    GameObject::DontDestroyOnLoad(canvas);
    auto* panel = canvas->AddComponent<AdmobTestCall>();
    panel->sceneToLoad = std::move(sceneToLoad);
    Ref<AdmobTestCall> self(panel);
    // Rows appear on the card from top to bottom in this order. The name is both the button's
    // object name and its caption, and a new row needs no change elsewhere.
    const std::vector<std::pair<const char*, Call>> buttons = {
        {"LoadInterstitial", &AdmobTestCall::LoadInterstitial},
        {"ShowInterstitial", &AdmobTestCall::ShowInterstitial},
        {"LoadBanner", &AdmobTestCall::LoadBanner},
        {"ShowBanner", &AdmobTestCall::ShowBanner},
        {"HideBanner", &AdmobTestCall::HideBanner},
        {"DestroyBanner", &AdmobTestCall::DestroyBanner},
        {"ShowRewardedVideo", &AdmobTestCall::ShowRewardedVideo},
        {"LoadRewardedBasedVideo", &AdmobTestCall::LoadRewardedBasedVideo},
        {"SceneLoad", &AdmobTestCall::SceneLoad},
    };
    // Each row takes 90 and the title area 110, so nine buttons give 920; the last one sits at
    // offset -100 - 90 * 8 = -820.
    float height = 90.0f * static_cast<float>(buttons.size()) + 110.0f;
    Image* card = ui::Panel("Buttons", canvas, {ui::kLeft, {30.0f, 0.0f}, {460.0f, height}},
                            ui::palette::kPanel);
    GameObject* box = card->GetGameObject();
    ui::Label("Title", box, {ui::kTop, {0.0f, -20.0f}, {420.0f, 60.0f}},
              std::string(kTestPanelTitle), 36, ui::palette::kAccent, TextAnchor::MiddleCenter,
              true);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // A structured binding cannot be captured by its plain name in C++17, hence the "call =
        // call" below. The callback holds copies, so it does not depend on this local table after
        // the function returns.
        auto [name, call] = buttons[i];
        ui::MakeButton(
            name, box, {ui::kTop, {0.0f, -100.0f - 90.0f * static_cast<float>(i)}, {420.0f, 76.0f}},
            name, ui::palette::kPanelLight,
            [self, call = call] {
                // A press does nothing once the Ref no longer gives a component.
                if (AdmobTestCall* p = self.Get()) (p->*call)();
            },
            30);
    }
    return canvas;
}

}  // namespace bv::scenes
