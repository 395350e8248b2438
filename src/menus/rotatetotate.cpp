/*
 * Turns its object about z by `rotateSpeed` times the frame time.
 */
#include "menus/rotatetotate.h"

#include "platform/core/transform.h"
#include "platform/time/time.h"

namespace bv {

void rotatetotate::Update() {
    GetTransform().Rotate({0.0f, 0.0f, rotateSpeed * Time::DeltaTime()});
}

}  // namespace bv
