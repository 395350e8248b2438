// A scripted journey played headless from launch to the first mission's success panel:
// the splash, the main menu and the garage, the gameplay scene prepared in the background and
// the mission the autopilot flies.

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/time/time.h"
#include "scenes/build_list.h"
#include "tools/journey_runner.h"
#include "tools/mission_run.h"

namespace {

using namespace bv;

// The "x_realtime" counter is game seconds played per second of this process's processor
// time. The first iteration also builds the city, which later loads share.
void BM_JourneyLaunchToFirstSuccess(benchmark::State& state) {
    LogCapture quiet;
    Log::SetQuiet(true);
    std::string error;
    auto journey = tools::LoadJourney(BV_SOURCE_DIR "/bench/journeys/launch_to_first_success.txt",
                                      false, error);
    if (!journey) {
        state.SkipWithError(error.c_str());
        return;
    }
    double played = 0.0, cpu = 0.0;
    bool ok = true;
    for (auto _ : state) {
        std::clock_t start = std::clock();
        {
            EngineConfig config;
            config.fixedFrameTime = true;  // saved settings in memory
            Engine engine(config);
            engine.SetBuildList(scenes::BuildList());
            tools::JourneyRunner& runner =
                tools::AttachJourney(engine, *journey, [](const std::string&) {});
            engine.LoadScene(0);
            ok = ok && tools::PlayJourney(engine, runner) == tools::JourneyExit::Played;
            played += Time::GameTime();
            tools::AutopilotEveryMission(false);
        }
        cpu += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }
    Log::SetQuiet(false);
    state.counters["x_realtime"] = cpu > 0.0 ? played / cpu : 0.0;
    state.counters["game_s"] = played / static_cast<double>(state.iterations());
    if (!ok) state.SkipWithError("the journey did not reach the success panel");
}
BENCHMARK(BM_JourneyLaunchToFirstSuccess)->Unit(benchmark::kMillisecond);

}  // namespace
