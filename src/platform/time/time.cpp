/*
 * Answers each clock query from the current engine's TimeState, or from an idle default one when
 * there is no engine, so reading the time needs no engine.
 */
#include "platform/time/time.h"

#include "platform/core/engine.h"

namespace bv {
namespace {
const TimeState& Clock() {
    // Static, so the reference handed back stays valid after the call.
    static const TimeState kIdle;
    Engine* e = Engine::CurrentOrNull();
    return e ? e->Clock() : kIdle;
}
}  // namespace

float Time::DeltaTime() {
    const TimeState& t = Clock();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Clock().fixedDeltaTime; }
double Time::GameTime() { return Clock().gameTime; }
double Time::RealTime() { return Clock().realTime; }
float Time::TimeScale() { return Clock().timeScale; }
void Time::SetTimeScale(float scale) {
    // With no engine the scale is dropped, not kept for a later one.
    if (Engine* e = Engine::CurrentOrNull()) e->SetTimeScale(scale);
}
float Time::MaximumDeltaTime() { return Clock().maximumDeltaTime; }
uint64_t Time::FrameCount() { return Clock().frameCount; }

}  // namespace bv
