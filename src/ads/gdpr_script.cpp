/*
 * Chains the consent steps through callbacks: update the information, load a form if one is
 * available, show it if consent is required, then load again after it closes without error. Each
 * callback goes through a weak-style reference check before touching the component.
 */
#include "ads/gdpr_script.h"

#include "platform/consent/consent_information.h"
#include "platform/core/log.h"

namespace bv {

void GDPRScript::Start() {
    ConsentDebugSettings debug;
    debug.Geography = DebugGeography::EEA;
    debug.TestDeviceHashedIds = {testDeviceHashedId};
    ConsentRequestParameters request;
    request.TagForUnderAgeOfConsent = false;
    request.DebugSettings = debug;
    // The answer may come after this component has gone; a raw `this` would then dangle, while the
    // Ref gives null and the answer is dropped.
    Ref<GDPRScript> self(this);
    ConsentInformation::Update(request, [self](std::optional<FormError> error) {
        if (GDPRScript* me = self.Get()) me->OnConsentInfoUpdated(std::move(error));
    });
}

void GDPRScript::OnConsentInfoUpdated(std::optional<FormError> error) {
    if (error) return Log::Error(error->Message);
    if (ConsentInformation::IsConsentFormAvailable()) LoadConsentForm();
}

void GDPRScript::LoadConsentForm() {
    Ref<GDPRScript> self(this);
    ConsentForm::Load([self](std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
        if (GDPRScript* me = self.Get()) me->OnLoadConsentForm(std::move(form), std::move(error));
    });
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<ConsentForm> form,
                                   std::optional<FormError> error) {
    if (error) return Log::Error(error->Message);
    // Kept in the member so the form outlives this call, as Show reports back later.
    _consentForm = std::move(form);
    if (ConsentInformation::GetConsentStatus() == ConsentStatus::Required && _consentForm) {
        Ref<GDPRScript> self(this);
        _consentForm->Show([self](std::optional<FormError> shown) {
            if (GDPRScript* me = self.Get()) me->OnShowForm(std::move(shown));
        });
    }
}

void GDPRScript::OnShowForm(std::optional<FormError> error) {
    if (error) return Log::Error(error->Message);
    // Loading again does not by itself reopen the form: OnLoadConsentForm checks the status anew,
    // and once it is no longer Required the form is just held.
    LoadConsentForm();
}

bool GDPRScript::CanRequestAds() const { return ConsentInformation::CanRequestAds(); }

}  // namespace bv
