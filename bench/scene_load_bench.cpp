// The gameplay scene's build on the main thread, headless: whole in one frame (an immediate
// load, as Next and Restart make) and spread over frames by a budgeted background load (the
// menu's), whose longest frame is what the menu loses to it. Drawing is not in these
// figures; bench/background-load measures the windowed game. "longest_cpu_ms" is the
// main thread's processor time in its longest frame. The first iteration in a
// process also merges the city (on the worker for the background load): "first_ms" and
// "first_longest_ms" are that iteration's figures.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "scenes/build_list.h"
#include "state/scene_list.h"

namespace {

using namespace bv;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Processor time of this thread, in ms: on a shared machine a frame's wall time also holds
/// the time other programs had the processor.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// A headless engine with the game's build list, on an empty scene (the splash would hand
/// over to the gameplay scene by itself after two seconds of game time).
std::unique_ptr<Engine> GameEngine(LoadPacing pacing) {
    EngineConfig config;
    config.loadPacing = pacing;
    auto engine = std::make_unique<Engine>(config);
    engine->SetBuildList(scenes::BuildList());
    engine->Frame();
    return engine;
}

void BM_GameplayImmediateLoad(benchmark::State& state) {
    LogCapture quiet;
    double first = -1.0, sum = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = GameEngine(LoadPacing::Auto);
        engine->LoadScene(scenes_list::kGameplayIndex);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        engine->Frame();
        const double ms = MsSince(start);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
        if (first < 0.0) first = ms;
        sum += ms;
    }
    state.counters["frame_ms"] = sum / static_cast<double>(state.iterations());
    state.counters["first_ms"] = first;
}
BENCHMARK(BM_GameplayImmediateLoad)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_GameplayBackgroundLoad(benchmark::State& state) {
    LogCapture quiet;
    double firstLongest = -1.0, longest = 0.0, longestCpu = 0.0, frames = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = GameEngine(LoadPacing::Budgeted);
        state.ResumeTiming();
        auto op = engine->LoadSceneAsync(scenes_list::kGameplayIndex);
        double worst = 0.0;
        // The load's frames while it is prepared; the activation frame is not the menu's.
        while (op->Progress() < 0.9f && frames < 1e7) {
            const Clock::time_point start = Clock::now();
            const double cpu = ThreadCpuMs();
            engine->Frame();
            worst = std::max(worst, MsSince(start));
            longestCpu = std::max(longestCpu, ThreadCpuMs() - cpu);
            frames += 1.0;
        }
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
        if (firstLongest < 0.0) firstLongest = worst;
        longest = std::max(longest, worst);
    }
    if (frames >= 1e7) state.SkipWithError("the load never got ready");
    state.counters["longest_ms"] = longest;
    state.counters["longest_cpu_ms"] = longestCpu;
    state.counters["first_longest_ms"] = firstLongest;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameplayBackgroundLoad)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
