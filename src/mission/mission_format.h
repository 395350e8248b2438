#pragma once
// Number formats of the heads-up display.

#include <string>

namespace bv::mission {

/// Rounded to a whole number (halves away from zero), at least two digits: 7.6 "08", 123.4
/// "123", -7.6 "-08".
std::string FormatWhole(float value);
/// Two decimals, as the mission clock shows them: 12.345 "12.35".
std::string FormatF2(float value);

}  // namespace bv::mission
