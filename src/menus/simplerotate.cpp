/*
 * Adds up turning in `currentvalue` and sets the z angle from its whole part.
 */
#include "menus/simplerotate.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/math/math.h"
#include "platform/time/time.h"

namespace bv {

void simplerotate::Update() {
    currentvalue += rotateSpeed * Time::DeltaTime();
    // A value of 2.7 floors to 2 and gives -144 degrees.
    GetTransform().SetLocalRotation(
        Quaternion::Euler(0.0f, 0.0f, std::floor(currentvalue) * kStepDegrees));
}

}  // namespace bv
