// What an outdoor scene paints on the processor while it is built: the sky's picture (once
// per look and process) and the water's ripples. A scene built in the background makes them
// inside one of its steps, so each must stay well inside a frame.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "scenes/outdoor.h"
#include "scenes/sky_dome.h"

namespace {

using namespace bv::scenes;

// Each look is painted once and then shared: a new seed every round paints afresh.
void PaintSkies(benchmark::State& state, SkyLook look) {
    for (auto _ : state) {
        ++look.seed;
        benchmark::DoNotOptimize(SkyTexture(look));
    }
}

void BM_PaintFairSky(benchmark::State& state) { PaintSkies(state, FairSky()); }
BENCHMARK(BM_PaintFairSky)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PaintStormSky(benchmark::State& state) { PaintSkies(state, StormSky()); }
BENCHMARK(BM_PaintStormSky)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
