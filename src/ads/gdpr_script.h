#pragma once
// Runs the consent platform's own flow each time it starts: brings the consent information up
// to date, loads the platform's form when there is one and shows it while consent is
// required; a form answered without error is followed by a fresh one (shown again only while
// consent is still required). Errors are logged and end that run of the flow.

#include <memory>
#include <optional>
#include <string>

#include "ads/ad_services.h"
#include "platform/consent/consent_form.h"
#include "platform/core/behaviour.h"

namespace bv {

class GDPRScript : public Behaviour {
public:
    /// The test device the debug geography applies to.
    std::string testDeviceHashedId = std::string(ads::kTestDeviceId);
    /// The form loaded last; empty until a load succeeds.
    std::shared_ptr<ConsentForm> _consentForm;

    void Start() override;
    void LoadConsentForm();
    void OnConsentInfoUpdated(std::optional<FormError> error);
    void OnLoadConsentForm(std::shared_ptr<ConsentForm> form, std::optional<FormError> error);
    void OnShowForm(std::optional<FormError> error);
    /// Consent obtained or not required.
    bool CanRequestAds() const;
};

}  // namespace bv
