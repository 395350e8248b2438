/*
 * Limits the fill share, testing for NaN before the clamp.
 */
#include "platform/ui/image.h"

#include <cmath>

namespace bv {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : mathf::Clamp01(amount);
}

}  // namespace bv
