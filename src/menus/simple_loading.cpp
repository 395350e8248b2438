/*
 * Turns its object about z by minus `rotateSpeed` times the frame time.
 */
#include "menus/simple_loading.h"

#include "platform/core/transform.h"
#include "platform/time/time.h"

namespace bv {

void SimpleLoading::Update() {
    GetTransform().Rotate({0.0f, 0.0f, -rotateSpeed * Time::DeltaTime()});
}

}  // namespace bv
