// Whole missions flown headless by the autopilot, and single frames of the gameplay scene
// (game logic, physics, instruments and the HUD model; nothing is drawn).

#include <benchmark/benchmark.h>

#include <ctime>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "scenes/build_list.h"
#include "scenes/mission_run.h"

namespace {

using namespace bv;

EngineConfig Headless() {
    EngineConfig config;
    config.fixedFrameTime = true;  // saved settings stay in memory
    return config;
}

// The "x_realtime" counter is game seconds flown per second of this process's processor
// time: how many times faster than real time a whole mission runs, from loading the scene
// to the success panel (processor time, so other programs on a busy machine do not count).
void BM_WholeMissionByAutopilot(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    LogCapture quiet;
    double flown = 0.0, wall = 0.0;
    bool ok = true;
    for (auto _ : state) {
        Engine engine(Headless());
        engine.SetBuildList(scenes::BuildList());
        std::clock_t start = std::clock();
        scenes::MissionOutcome out = scenes::FlyMission(engine, level, 1);
        wall += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        flown += out.seconds;
        ok = ok && out.finished && out.success;
    }
    state.counters["x_realtime"] = wall > 0.0 ? flown / wall : 0.0;
    state.counters["game_s"] = flown / static_cast<double>(state.iterations());
    if (!ok) state.SkipWithError("the autopilot did not finish the mission");
}
BENCHMARK(BM_WholeMissionByAutopilot)->Arg(1)->Arg(8)->Arg(13)->Unit(benchmark::kMillisecond);

// The same flights with the scene's loading left out of the clock: only the frames from
// the first one in the cockpit to the success panel count.
void BM_MissionFlightByAutopilot(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    LogCapture quiet;
    double flown = 0.0, cpu = 0.0;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine(Headless());
        engine.SetBuildList(scenes::BuildList());
        bool was = scenes::GameplaySceneOptions::autopilot;
        scenes::GameplaySceneOptions::autopilot = true;
        scenes::StartMission(engine, level, 1);
        engine.Frame();
        scenes::GameplaySceneOptions::autopilot = was;
        auto* pilot = GameObject::FindObjectOfType<scenes::Autopilot>();
        state.ResumeTiming();
        std::clock_t start = std::clock();
        scenes::MissionOutcome out;
        while (pilot && !out.finished && Time::GameTime() < 900.0) {
            engine.Frame();
            out = pilot->Outcome();
        }
        cpu += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        flown += out.seconds;
        ok = ok && out.success;
    }
    state.counters["x_realtime"] = cpu > 0.0 ? flown / cpu : 0.0;
    if (!ok) state.SkipWithError("the autopilot did not finish the mission");
}
BENCHMARK(BM_MissionFlightByAutopilot)->Arg(1)->Arg(8)->Arg(13)->Unit(benchmark::kMillisecond);

// One frame of level 8 in cruise flight: the mission controller, the aircraft on its
// physics, the checkpoint chain, the autopilot's inputs and the HUD readouts.
void BM_GameplayFrameInFlight(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(Headless());
    engine.SetBuildList(scenes::BuildList());
    bool was = scenes::GameplaySceneOptions::autopilot;
    scenes::GameplaySceneOptions::autopilot = true;
    scenes::StartMission(engine, 8, 1);
    engine.Frame();
    scenes::GameplaySceneOptions::autopilot = was;
    while (Time::GameTime() < 20.0) engine.Frame();  // off the runway and climbing out
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_GameplayFrameInFlight)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
