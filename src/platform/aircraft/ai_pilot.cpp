/*
 * Flies the aircraft toward its target, one set of inputs per physics step. Awake and Start gather
 * the controller, seed and start height. FixedUpdate passes them through Steer and hands the
 * result to Move.
 */
#include "platform/aircraft/ai_pilot.h"

#include <random>

#include "platform/aircraft/flight_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/time/time.h"

namespace bv {

void AiPilot::Awake() {
    controller_ = GetGameObject()->GetComponent<FlightController>();
    // From the engine's stream, so every run of the same flight wanders the same.
    wanderSeed = std::uniform_real_distribution<float>(0.0f, 100.0f)(Engine::Current().Random());
}

void AiPilot::Start() {
    // Looks again, for a controller added after this pilot woke.
    if (!controller_) controller_ = GetGameObject()->GetComponent<FlightController>();
    startHeight_ = GetTransform().Position().y;
}

void AiPilot::FixedUpdate() {
    FlightController* fc = controller_.Get();
    if (!fc) return;
    Transform* target = target_.Get();
    if (!target) {
        // The controller keeps its last inputs, so without this call it would fly on under old
        // ones.
        fc->Move(0.0f, 0.0f, 0.0f, 0.0f, false);
        return;
    }
    FlightBody body = fc->BodyState();
    FlightInputs in = Steer(body, target->Position(), Time::GameTime(),
                            body.position.y - startHeight_, fc->tuning.liftSpeed);
    fc->Move(in.roll, in.pitch, in.yaw, in.throttle, in.airBrakes);
}

}  // namespace bv
