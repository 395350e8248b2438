// A long run in one process: the autopilot flies mission after mission (every level, every
// aircraft in turn) in one engine, as a player who plays for hours would, and the resident
// memory is read after the first lap (warm: every scene, mesh copy and cache made once) and
// at the end. What stays after warm-up must not grow with the frames run: the target is at
// most 1 MB per million frames.
//
//   build/bench/bv_bench --benchmark_filter=Soak                          2 million frames
//   BV_SOAK_FRAMES=20000000 build/bench/bv_bench --benchmark_filter=Soak  as many as asked

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "scenes/build_list.h"
#include "tools/mission_run.h"

namespace {

using namespace bv;

constexpr int kLevels = 35;
constexpr int kAircraft = 10;

double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

void BM_Soak(benchmark::State& state) {
    uint64_t frames = static_cast<uint64_t>(state.range(0));
    if (const char* asked = std::getenv("BV_SOAK_FRAMES"))
        frames = std::strtoull(asked, nullptr, 10);
    // Quiet, not captured: a capture would itself keep every line of the run.
    Log::SetQuiet(true);
    EngineConfig config;
    config.fixedFrameTime = true;  // saved settings stay in memory
    for (auto _ : state) {
        Engine engine(config);
        engine.SetBuildList(scenes::BuildList());
        int flight = 0;
        const auto fly = [&] {
            const int level = flight % kLevels + 1;
            tools::FlyMission(engine, level, (flight / kLevels) % kAircraft);
            ++flight;
        };
        for (int i = 0; i < kLevels; ++i) fly();
        const uint64_t warmFrames = engine.Clock().frameCount;
        const double warmMb = ResidentMb();
        while (engine.Clock().frameCount - warmFrames < frames) fly();
        const double endMb = ResidentMb();
        const double run = static_cast<double>(engine.Clock().frameCount - warmFrames);
        state.counters["rss_start_MB"] = warmMb;
        state.counters["rss_end_MB"] = endMb;
        state.counters["frames"] = run;
        state.counters["flights"] = flight;
        state.counters["MB_per_Mframes"] = (endMb - warmMb) / (run / 1e6);
    }
    Log::SetQuiet(false);
}
BENCHMARK(BM_Soak)->ArgName("frames")->Arg(2'000'000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
