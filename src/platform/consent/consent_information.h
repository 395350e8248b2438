#pragma once
// The consent platform as the game asks it: bring the consent information up to date, then
// read whether consent is needed and whether a form is there to ask for it.

#include <functional>
#include <optional>

#include "platform/consent/consent_types.h"

namespace bv {

class ConsentInformation {
public:
    using UpdateCallback = std::function<void(std::optional<FormError>)>;

    /// Asks the platform for this player's consent information; `done` runs on the main
    /// thread with an error, or none once the status and the form's availability are known.
    /// Without a network it fails.
    static void Update(const ConsentRequestParameters& parameters, UpdateCallback done);
    /// Unknown until a first update succeeds, unless an answer was stored before.
    static ConsentStatus GetConsentStatus();
    static bool IsConsentFormAvailable();
    /// Obtained or not required.
    static bool CanRequestAds();
};

}  // namespace bv
