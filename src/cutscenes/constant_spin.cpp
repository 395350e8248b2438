/*
 * Scales the turn by frame time: 1440 degrees a second is four turns.
 */
#include "cutscenes/constant_spin.h"

#include "platform/core/transform.h"
#include "platform/time/time.h"

namespace bv {

void ConstantSpin::Update() { GetTransform().Rotate(axis, speed * Time::DeltaTime(), Space::Self); }

}  // namespace bv
