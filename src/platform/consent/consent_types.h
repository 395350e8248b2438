#pragma once
// The plain values of the consent platform's API.

#include <string>
#include <vector>

namespace bv {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

/// Where a test device pretends to be.
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
    DebugGeography Geography = DebugGeography::Disabled;
    /// The geography above applies only on these devices.
    std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
    ConsentDebugSettings DebugSettings;
};

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

/// What the player answered on the form.
struct ConsentChoices {
    bool personalisedAds = false;
    bool measurement = false;
    bool operator==(const ConsentChoices&) const = default;
};

}  // namespace bv
