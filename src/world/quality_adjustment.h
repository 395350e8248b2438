#pragma once
// Picks the quality level once, at the first launch, from the device's memory: level 1 up
// to the low threshold, 2 up to the medium one, 3 up to the high one, 4 above. "Start" = 1
// records that the choice was made; the level itself is kept by the platform.

#include "platform/core/behaviour.h"

namespace bv {

class QualityAdjustment : public Behaviour {
public:
    /// Megabytes of device memory, set on the scene object.
    int lowQualityValue = 0;
    int mediumQualityValue = 0;
    int highQualityValue = 0;

    void Start() override;

    /// The level for `megabytes` of memory under these thresholds.
    int LevelFor(int megabytes) const;
};

}  // namespace bv
