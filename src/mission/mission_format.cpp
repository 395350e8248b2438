#include "mission/mission_format.h"

#include <cmath>
#include <cstdio>

namespace bv::mission {

std::string FormatWhole(float value) {
    if (!std::isfinite(value)) return "00";
    long long whole = std::llround(static_cast<double>(value));
    char buf[32];
    if (whole < 0) {
        std::snprintf(buf, sizeof buf, "-%02lld", -whole);
    } else {
        std::snprintf(buf, sizeof buf, "%02lld", whole);
    }
    return buf;
}

std::string FormatF2(float value) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
    return buf;
}

}  // namespace bv::mission
