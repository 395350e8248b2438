/*
 * Forwards to the current ConsentPlatform and keeps no state of its own.
 */
#include "platform/consent/consent_information.h"

#include "platform/consent/consent_platform.h"

namespace bv {

void ConsentInformation::Update(const ConsentRequestParameters& parameters, UpdateCallback done) {
    ConsentPlatform::Current().Update(parameters, std::move(done));
}

ConsentStatus ConsentInformation::GetConsentStatus() { return ConsentPlatform::Current().Status(); }

bool ConsentInformation::IsConsentFormAvailable() {
    return ConsentPlatform::Current().FormAvailable();
}

// Obtained counts even when the player refused both purposes, since the choices are not looked at;
// Unknown and Required give false.
bool ConsentInformation::CanRequestAds() {
    ConsentStatus s = ConsentPlatform::Current().Status();
    return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

}  // namespace bv
