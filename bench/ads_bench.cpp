// What the adverts cost a frame. With the ad manager idle (every unit loaded, nothing due)
// and a banner on screen, a frame's logic should grow by no more than 20 us; the first two
// runs of BM_AdsFrame differ only by the manager and its banner.

#include <benchmark/benchmark.h>

#include <string>

#include "ads/admob_manager_component.h"
#include "platform/ads/ad_network.h"
#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/ad_objects.h"

namespace {

using namespace bv;

/// A screen for the banner to sit on: a backdrop and a line of text.
void BuildScreen() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject::Create("Backdrop", canvas)->AddComponent<Image>();
    GameObject::Create("Title", canvas)->AddComponent<Text>()->SetText("Brisvalley");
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
    const int64_t what = state.range(0);
    if (what > 0) {
        scenes::AddAdManager();
        // Start-up and every load answered, then the banner asked for and shown.
        engine.RunFrames(120);
        AdmobManager::instance->RequestBanner();
        if (what == 2) AdmobManager::instance->ShowInterstitial();
    }
    // Past the show routine's 2 s, and the interstitial's countdown too.
    engine.RunFrames(360);
    if (what > 0 && AdNetwork::Current().VisibleBannerCount() != 1)
        state.SkipWithError("no banner");
    if ((what == 2) != AdNetwork::Current().FullScreenShowing())
        state.SkipWithError("interstitial");
    for (auto _ : state) engine.Frame();
    Application::SetReachabilityProbe(nullptr);
}
// 0: no ad manager; 1: the manager idle with a banner shown; 2: an interstitial up too (for
// comparison: its view counts down on the real clock every frame).
BENCHMARK(BM_AdsFrame)->ArgName("ads")->Arg(0)->Arg(1)->Arg(2);

}  // namespace
