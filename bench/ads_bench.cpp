// What the adverts cost a frame. With the ad manager idle (every unit loaded, nothing due)
// and a banner on screen, a frame's logic should grow by no more than 20 us; the two runs
// of BM_AdsFrame differ only by the manager and its banner.

#include <benchmark/benchmark.h>

#include <string>

#include "ads/admob_manager_component.h"
#include "platform/ads/ad_network.h"
#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/ad_objects.h"

namespace {

using namespace bv;

/// A screen of a dozen labelled buttons, as the game's panels have.
void BuildScreen() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int b = 0; b < 12; ++b) {
        GameObject* button = GameObject::Create("Button" + std::to_string(b), canvas);
        auto* rt = button->AddComponent<RectTransform>();
        rt->SetSizeDelta({150, 80});
        rt->SetAnchoredPosition(
            {-600.0f + 200.0f * static_cast<float>(b % 6), b < 6 ? 100.0f : -100.0f});
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        GameObject::Create("Label", button)->AddComponent<Text>()->SetText("Level");
    }
}

void BM_AdsFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Application::SetReachabilityProbe(
        [] { return NetworkReachability::ReachableViaLocalAreaNetwork; });
    AdmobManager::ResetProcessState();
    EngineConfig config;
    config.fixedFrameTime = true;
    Engine engine(config);
    BuildScreen();
    bool ads = state.range(0) != 0;
    if (ads) {
        scenes::AddAdManager();
        // Start-up and every load answered, then the banner asked for and shown.
        engine.RunFrames(120);
        AdmobManager::instance->RequestBanner();
    }
    engine.RunFrames(120);
    if (ads && AdNetwork::Current().VisibleBannerCount() != 1) state.SkipWithError("no banner");
    for (auto _ : state) engine.Frame();
    Application::SetReachabilityProbe(nullptr);
}
BENCHMARK(BM_AdsFrame)->ArgName("ads")->Arg(0)->Arg(1);

}  // namespace
