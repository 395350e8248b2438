#pragma once
// What the player sees of the consent form: a card over everything asking for consent, with
// "Consent", "Do not consent" and "Manage options"; the last opens a page of choices, one
// switch per purpose, confirmed with "Confirm choices". Every answer ends the form.

#include <string>

#include "platform/consent/consent_types.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class GameObject;
class Text;
class Image;

class ConsentFormView : public Behaviour {
public:
    static constexpr std::string_view kConsentName = "Consent";
    static constexpr std::string_view kDoNotConsentName = "DoNotConsent";
    static constexpr std::string_view kManageName = "ManageOptions";
    static constexpr std::string_view kPersonalisedName = "PurposePersonalisedAds";
    static constexpr std::string_view kMeasurementName = "PurposeMeasurement";
    static constexpr std::string_view kConfirmName = "ConfirmChoices";
    static constexpr std::string_view kBackName = "ConsentBack";

    /// Builds the form on a canvas at `sortingOrder` and returns its root.
    static GameObject* Build(const std::string& appName, int sortingOrder);

    /// The back key: from the choices back to the question; the question itself stays.
    void Back();
    bool ManagingOptions() const;
    const ConsentChoices& PendingChoices() const { return pending_; }

private:
    void Manage(bool open);
    void Toggle(bool personalised);
    void Refresh();
    static void Send(ConsentChoices choices);

    ConsentChoices pending_;
    Ref<GameObject> question_;
    Ref<GameObject> choices_;
    Ref<Text> personalisedState_;
    Ref<Text> measurementState_;
    Ref<Image> personalisedFace_;
    Ref<Image> measurementFace_;
};

}  // namespace bv
