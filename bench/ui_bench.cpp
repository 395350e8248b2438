// UI layout and hit testing: the client lays the UI out every frame and every touch is hit
// tested, so both should stay far below a frame's budget for a menu-sized tree.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace bv;

/// Three canvases of `panels` panels, each a grid of 12 labelled buttons: about as much
/// as the main menu with the garage and the level grid built.
void BuildMenu(int panels) {
    for (int c = 0; c < 3; ++c) {
        GameObject* canvas = GameObject::Create("Canvas" + std::to_string(c));
        canvas->AddComponent<Canvas>()->SetSortingOrder(c);
        for (int p = 0; p < panels; ++p) {
            GameObject* panel = GameObject::Create("Panel", canvas);
            panel->AddComponent<Image>();
            for (int b = 0; b < 12; ++b) {
                GameObject* button = GameObject::Create("Button" + std::to_string(b), panel);
                auto* rt = button->AddComponent<RectTransform>();
                rt->SetSizeDelta({150, 80});
                rt->SetAnchoredPosition(
                    {-600.0f + 200.0f * static_cast<float>(b % 6), b < 6 ? 100.0f : -100.0f});
                button->AddComponent<Image>();
                button->AddComponent<Button>();
                GameObject::Create("Label", button)->AddComponent<Text>()->SetText("Level");
            }
        }
    }
}

void BM_UiLayout(benchmark::State& state) {
    Engine engine;
    BuildMenu(static_cast<int>(state.range(0)));
    auto& ui = engine.GetOrAddSystem<UiSystem>();
    std::vector<UiNode> nodes;
    for (auto _ : state) {
        ui.BuildLayout(nodes);
        benchmark::DoNotOptimize(nodes.data());
    }
    state.counters["nodes"] = static_cast<double>(nodes.size());
}
BENCHMARK(BM_UiLayout)->Arg(1)->Arg(4);

void BM_UiPressTarget(benchmark::State& state) {
    Engine engine;
    BuildMenu(static_cast<int>(state.range(0)));
    auto& ui = engine.GetOrAddSystem<UiSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(ui.PressTargetAt({500, 440}));
}
BENCHMARK(BM_UiPressTarget)->Arg(1)->Arg(4);

// A whole frame over that menu. With the mouse in charge the selection costs nothing a
// frame (headless runs are always so); with the keys in charge it looks at the panels once
// a frame, to follow one that comes up or goes.
void BM_UiFrame(benchmark::State& state) {
    EngineConfig config;
    config.fixedFrameTime = true;
    Engine engine(config);
    BuildMenu(4);
    auto& ui = engine.GetOrAddSystem<UiSystem>();
    if (state.range(0) != 0) ui.MoveSelection(UiMove::Next);
    engine.Frame();
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_UiFrame)->ArgName("keys")->Arg(0)->Arg(1);

}  // namespace
