#pragma once
// Where the altitude and speed markers slide on their bars and how full the bars are. The
// markers live in the bars' canvas units, bottom at -170; a value outside a bar's range
// leaves marker and bar where they were, so these give nothing for it.

#include <optional>
#include <string>

#include "platform/math/math.h"

namespace bv::mission {

struct BarReading {
    /// Local position of the marker.
    Vector3 marker;
    /// Fill of the bar, 0..1 (the speed bar is full from 210 on; the image clamps).
    float fill = 0.0f;
};

/// Altitudes 0 up to (not including) 1000.
std::optional<BarReading> AltitudeBar(float altitude);
/// Forward speeds 0 up to (not including) 380.
std::optional<BarReading> SpeedBar(float forwardSpeed);

/// The readouts, format "00": the altitude as it is, the speed doubled.
std::string AltitudeReadout(float altitude);
std::string SpeedReadout(float forwardSpeed);

}  // namespace bv::mission
