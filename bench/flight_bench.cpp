// The aircraft components: what the flight controller and the AI pilot cost per aircraft
// and physics step, their wheel and altitude rays included, with and without the world
// stepping around them.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/aircraft/ai_pilot.h"
#include "platform/aircraft/aircraft_builder.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace bv;

struct AiFleet {
    std::vector<FlightController*> flights;
    std::vector<AiPilot*> pilots;
};

// A field, a few blocks on it, and `count` AI aircraft in flight, each
// chasing its own target a kilometre ahead.
AiFleet MakeFleet(int count) {
    GameObject* ground = GameObject::Create("Ground");
    ground->GetTransform().SetPosition({0.0f, -5.0f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({4000.0f, 10.0f, 4000.0f});
    for (int i = 0; i < 40; ++i) {
        GameObject* block = GameObject::Create("Block");
        block->GetTransform().SetPosition({(i % 8) * 60.0f - 240.0f, 15.0f, (i / 8) * 60.0f});
        block->AddComponent<BoxCollider>()->SetSize({20.0f, 30.0f, 20.0f});
    }
    AiFleet fleet;
    for (int i = 0; i < count; ++i) {
        AircraftDef def;
        def.position = {(i % 10) * 80.0f - 400.0f, 150.0f + (i / 10) * 20.0f, -1000.0f};
        FlightController* fc = BuildAircraft(def);
        fc->Body()->SetVelocity({0.0f, 0.0f, 90.0f});
        auto* ai = fc->GetGameObject()->AddComponent<AiPilot>();
        GameObject* target = GameObject::Create("Target");
        target->GetTransform().SetPosition(def.position + Vector3{300.0f, 50.0f, 1000.0f});
        ai->SetTarget(&target->GetTransform());
        fleet.flights.push_back(fc);
        fleet.pilots.push_back(ai);
    }
    return fleet;
}

// The two components' own physics steps, called as the engine would.
void BM_FlightControllerAndAiPilotStep(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    AiFleet fleet = MakeFleet(static_cast<int>(state.range(0)));
    engine.RunFrames(30);
    for (auto _ : state) {
        for (size_t i = 0; i < fleet.flights.size(); ++i) {
            fleet.pilots[i]->FixedUpdate();
            fleet.flights[i]->FixedUpdate();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("items = aircraft steps");
}
BENCHMARK(BM_FlightControllerAndAiPilotStep)->Arg(1)->Arg(20);

// Whole frames with the world stepping too: for comparison with the components alone.
void BM_FramesWithAiFleet(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    MakeFleet(static_cast<int>(state.range(0)));
    engine.RunFrames(30);
    for (auto _ : state) engine.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("items = aircraft frames");
}
BENCHMARK(BM_FramesWithAiFleet)->Arg(20);

}  // namespace
