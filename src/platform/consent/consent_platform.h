#pragma once
// A local consent platform that behaves like a real one: the consent information is brought
// up to date after a latency (and fails without a network), the status follows from where the
// device is (a test device may pretend to be in or out of the European Economic Area), the
// form is loaded and shown once, and the player's answer is kept in its own file in the data
// folder, written durably, so a form once answered is not asked again while the status is
// obtained. Answers reach the game on the main thread, through the service SDKs' worker.
//
// The form is drawn through the UI model over everything ("Consent", "DoNotConsent",
// "ManageOptions", and under manage options "PurposePersonalisedAds", "PurposeMeasurement",
// "ConfirmChoices", "ConsentBack").

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/consent/consent_form.h"
#include "platform/consent/consent_information.h"
#include "platform/consent/consent_types.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/sdk/running_system.h"

namespace bv {

class GameObject;

struct ConsentConfig {
    /// The answer's file in the data folder.
    std::string fileName = "consent.json";
    /// Named on the form.
    std::string appName = "This app";
    /// This device's id, as a test device list names it.
    std::string deviceHashedId = "LOCAL-DEVICE";
    /// Where the device really is.
    bool deviceInEea = false;
    /// The publisher has set up a form.
    bool formConfigured = true;
    /// Seconds of real time before an update or a form load answers.
    double updateLatency = 0.3;
    double loadLatency = 0.4;
};

class ConsentPlatform : public EngineSystem {
public:
    /// Sorting order of the form's canvas: over the game and its adverts.
    static constexpr int kFormLayer = 32000;

    ConsentPlatform();
    ~ConsentPlatform() override;

    static ConsentPlatform& Current();
    static ConsentPlatform* Find() { return RunningSystem<ConsentPlatform>(); }

    /// Takes effect for what comes next; a new file name is read at its first use.
    void Configure(ConsentConfig config);
    const ConsentConfig& Config() const { return config_; }

    ConsentStatus Status();
    bool FormAvailable() const { return formAvailable_; }
    /// The stored answer, if the player gave one.
    std::optional<ConsentChoices> Choices();
    /// What the last update asked with.
    const std::optional<ConsentRequestParameters>& LastParameters() const {
        return lastParameters_;
    }
    std::filesystem::path FilePath() const;
    bool FormShowing() const { return static_cast<bool>(showing_); }
    int FormsShown() const { return formsShown_; }
    /// Forgets the answer, its file too (as the player resetting consent in the settings).
    void Reset();

    // Called by ConsentInformation and ConsentForm.
    void Update(const ConsentRequestParameters& parameters,
                ConsentInformation::UpdateCallback done);
    void LoadForm(ConsentForm::LoadCallback done);
    void ShowForm(const std::shared_ptr<ConsentForm>& form, ConsentForm::ShowCallback done);

    // Called by the form's view.
    void Answer(ConsentChoices choices);

private:
    void ReadStored();
    void Store(const ConsentChoices& choices);
    bool InEea(const ConsentRequestParameters& parameters) const;

    ConsentConfig config_;
    bool read_ = false;
    std::optional<ConsentChoices> stored_;
    bool updated_ = false;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool formAvailable_ = false;
    std::optional<ConsentRequestParameters> lastParameters_;
    std::shared_ptr<ConsentForm> showing_;
    ConsentForm::ShowCallback showDone_;
    Ref<GameObject> view_;
    int overlayId_ = 0;
    int formsShown_ = 0;
};

}  // namespace bv
