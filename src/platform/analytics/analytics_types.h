#pragma once
// The plain values of the analytics SDK's API.

#include <string>
#include <string_view>

namespace bv {

/// A named text parameter of an event; numbers travel as decimal text.
struct AnalyticsParameter {
    std::string name;
    std::string value;
    bool operator==(const AnalyticsParameter&) const = default;
};

/// What the SDK's dependency check found on the device.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
/// "Available", "UnavailableMissing", ...
std::string_view DependencyStatusName(DependencyStatus status);

}  // namespace bv
