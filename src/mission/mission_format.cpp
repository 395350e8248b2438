#include "mission/mission_format.h"

#include <cmath>
#include <cstdio>

namespace bv::mission {

std::string FormatWhole(float value) {
    if (!std::isfinite(value)) return "00";
    // Rounded in doubles: a runaway reading (far beyond any whole-number type) still prints.
    double whole = std::round(static_cast<double>(value));
    char buf[64];
    if (whole < 0.0) {
        std::snprintf(buf, sizeof buf, "-%02.0f", -whole);
    } else {
        std::snprintf(buf, sizeof buf, "%02.0f", whole + 0.0);
    }
    return buf;
}

std::string FormatF2(float value) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
    return buf;
}

}  // namespace bv::mission
