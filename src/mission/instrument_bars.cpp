/*
 * Turns altitude and speed into marker positions, bar fills and readout text by plain linear
 * scaling, keeping no state between calls.
 */
#include "mission/instrument_bars.h"

#include "mission/mission_format.h"

namespace bv::mission {
namespace {

constexpr float kMarkerBottom = -170.0f;

constexpr float kAltitudeMarkerX = -70.0f;
/// Altitude per canvas unit of marker travel.
constexpr float kAltitudePerUnit = 2.9f;
constexpr float kAltitudeTop = 1000.0f;

constexpr float kSpeedMarkerX = 70.0f;
/// Canvas units of marker travel per unit of speed.
constexpr float kSpeedUnitsPer = 1.75f;
constexpr float kSpeedFullBar = 210.0f;
constexpr float kSpeedTop = 380.0f;
constexpr float kSpeedReadoutFactor = 2.0f;

}  // namespace

std::optional<BarReading> AltitudeBar(float altitude) {
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected as
    // well.
    if (!(altitude >= 0.0f && altitude < kAltitudeTop)) return std::nullopt;
    // Altitude 290 gives 290 / 2.9 - 170 = -70 for the marker and a fill of 0.29.
    return BarReading{{kAltitudeMarkerX, altitude / kAltitudePerUnit + kMarkerBottom, 0.0f},
                      altitude / kAltitudeTop};
}

std::optional<BarReading> SpeedBar(float forwardSpeed) {
    if (!(forwardSpeed >= 0.0f && forwardSpeed < kSpeedTop)) return std::nullopt;
    // The marker keeps climbing after the bar is full: speed 300 puts it at 355 with a fill of
    // about 1.43.
    return BarReading{{kSpeedMarkerX, forwardSpeed * kSpeedUnitsPer + kMarkerBottom, 0.0f},
                      forwardSpeed / kSpeedFullBar};
}

std::string AltitudeReadout(float altitude) { return FormatWhole(altitude); }

std::string SpeedReadout(float forwardSpeed) {
    return FormatWhole(forwardSpeed * kSpeedReadoutFactor);
}

}  // namespace bv::mission
