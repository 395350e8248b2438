// Whole missions flown headless by the autopilot, and single frames of the gameplay scene
// (game logic, physics, instruments and the HUD model; nothing is drawn).

#include <benchmark/benchmark.h>

#include <ctime>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/time/time.h"
#include "scenes/build_list.h"
#include "tools/mission_run.h"

namespace {

using namespace bv;

EngineConfig Headless() {
    EngineConfig config;
    config.fixedFrameTime = true;  // saved settings stay in memory
    return config;
}

/// Flies `level` once; returns the game seconds flown and adds the processor seconds spent
/// to `cpu`, from the scene load on (`withLoad`) or from the first frame in the cockpit.
double FlyOnce(int level, bool withLoad, double& cpu, bool& ok) {
    Engine engine(Headless());
    engine.SetBuildList(scenes::BuildList());
    std::clock_t start = std::clock();
    tools::AutopilotEveryMission(true);
    tools::StartMission(engine, level, 1);
    engine.Frame();
    tools::AutopilotEveryMission(false);
    if (!withLoad) start = std::clock();
    auto* pilot = GameObject::FindObjectOfType<tools::Autopilot>();
    tools::MissionOutcome out;
    while (pilot && !out.finished && Time::GameTime() < 900.0) {
        engine.Frame();
        out = pilot->Outcome();
    }
    cpu += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    ok = ok && out.success;
    return out.seconds;
}

// The "x_realtime" counter is game seconds flown per second of this process's processor
// time: how many times faster than real time a whole mission runs (processor time, so
// other programs on a busy machine do not count). Arguments: the level, and whether the
// scene's loading counts (1) or only the frames from the cockpit to the success panel (0).
void BM_MissionByAutopilot(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool withLoad = state.range(1) != 0;
    LogCapture quiet;
    double flown = 0.0, cpu = 0.0;
    bool ok = true;
    for (auto _ : state) flown += FlyOnce(level, withLoad, cpu, ok);
    state.counters["x_realtime"] = cpu > 0.0 ? flown / cpu : 0.0;
    state.counters["game_s"] = flown / static_cast<double>(state.iterations());
    if (!ok) state.SkipWithError("the autopilot did not finish the mission");
}
BENCHMARK(BM_MissionByAutopilot)
    ->ArgNames({"level", "with_load"})
    ->ArgsProduct({{1, 8, 13}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// One frame of level 8 in cruise flight: the mission controller, the aircraft on its
// physics, the checkpoint chain, the autopilot's inputs and the HUD readouts.
void BM_GameplayFrameInFlight(benchmark::State& state) {
    LogCapture quiet;
    Engine engine(Headless());
    engine.SetBuildList(scenes::BuildList());
    tools::AutopilotEveryMission(true);
    tools::StartMission(engine, 8, 1);
    engine.Frame();
    tools::AutopilotEveryMission(false);
    while (Time::GameTime() < 20.0) engine.Frame();  // off the runway and climbing out
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_GameplayFrameInFlight)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
