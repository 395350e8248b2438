// Engine overhead: idle behaviours, delayed calls and empty frames.

#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace {

using namespace bv;

class Idle : public Behaviour {};

// Has a frame step that does almost nothing: the engine's per-behaviour cost.
class Ticker : public Behaviour {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

class Caller : public Behaviour {
public:
    void Fire() { ++fired; }
    int fired = 0;
};

void BM_FrameWith1000IdleBehaviours(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) GameObject::Create("idle")->AddComponent<Idle>();
    engine.Frame();
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_FrameWith1000IdleBehaviours);

void BM_FrameWith1000TickingBehaviours(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) GameObject::Create("tick")->AddComponent<Ticker>();
    engine.Frame();
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_FrameWith1000TickingBehaviours);

// Schedules 10,000 delayed calls spread over one second and runs until all fired;
// the per-item figure is the cost of one schedule plus one fire.
void BM_Schedule10000DelayedCalls(benchmark::State& state) {
    Engine engine;
    Caller* c = GameObject::Create("caller")->AddComponent<Caller>();
    engine.Frame();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) c->Invoke(&Caller::Fire, 0.0001f * static_cast<float>(i));
        while (engine.Invokes().PendingCount() > 0) engine.Frame();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    benchmark::DoNotOptimize(c->fired);
}
BENCHMARK(BM_Schedule10000DelayedCalls)->Unit(benchmark::kMillisecond);

void BM_10000EmptyFrames(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.RunFrames(10000);
}
BENCHMARK(BM_10000EmptyFrames)->Unit(benchmark::kMillisecond);

}  // namespace
