/*
 * Keeps the player's consent answer in a small JSON file and runs the steps around it. An update
 * settles the status and whether a form is available, LoadForm gives out a form only after that,
 * ShowForm builds the view, and the view's buttons call Answer, which stores the choices and ends
 * the form. Results reach the caller through jobs scheduled on the ServiceWorker. The jobs look
 * the platform up again with Find when they run, so they hold no pointer to it.
 */
#include "platform/consent/consent_platform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "platform/app/application.h"
#include "platform/consent/consent_form_view.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/sdk/service_overlays.h"
#include "platform/sdk/service_worker.h"
#include "platform/storage/durable_file.h"
#include "platform/time/time.h"

namespace bv {
namespace {

// Error codes as consent platforms number them.
constexpr int kInternetError = 2;
constexpr int kInvalidOperation = 3;

constexpr std::string_view kUpdateOffline =
    "Network error: the consent information could not be updated";
constexpr std::string_view kLoadOffline = "Network error: the consent form could not be loaded";
constexpr std::string_view kNotUpdated =
    "The consent information is not up to date: update it before loading a form";
constexpr std::string_view kNoForm = "No consent form is set up for this app";
constexpr std::string_view kAlreadyShown = "This consent form has already been shown";
constexpr std::string_view kAnotherShowing = "Another consent form is showing";
constexpr std::string_view kTestDevicePrefix =
    "Consent debug settings apply to test devices only; to use them on this device, add \"";
constexpr std::string_view kTestDeviceSuffix = "\" to the test device ids";
constexpr std::string_view kUnreadablePrefix = "consent answer unreadable (";
constexpr std::string_view kMovedAsideTo = "); moved aside to ";
constexpr std::string_view kAskingAgain = ", the form will ask again";
constexpr std::string_view kNotMovedAside = "); it could not be moved aside: ";
constexpr std::string_view kNotSaved = "consent answer not saved: ";
constexpr std::string_view kCorruptSuffix = ".corrupt";
/// An answer is a line of JSON; a file far bigger is not one.
constexpr size_t kMaxAnswerBytes = 64 * 1024;

constexpr std::string_view kStatusKey = "status";
constexpr std::string_view kPersonalisedKey = "personalisedAds";
constexpr std::string_view kMeasurementKey = "measurement";
constexpr std::string_view kAnsweredAtKey = "answeredAt";

bool Offline() { return Application::InternetReachability() == NetworkReachability::NotReachable; }

double Now() { return Time::RealTime(); }

/// The stored answer, or why the text is not one.
std::optional<ConsentChoices> ParseAnswer(const std::string& text, std::string& why) {
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next,
    // instead of a throw.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    auto status = doc.find(kStatusKey);
    // Only the integer 3, Obtained, passes. The type is tested before get, so "3" as a string or
    // 3.0 is refused without a throw.
    if (status == doc.end() || !status->is_number_integer() ||
        status->get<int64_t>() != static_cast<int>(ConsentStatus::Obtained)) {
        why = "no obtained status";
        return std::nullopt;
    }
    auto personalised = doc.find(kPersonalisedKey);
    auto measurement = doc.find(kMeasurementKey);
    // A missing choice is not read as a refusal: both must be present as booleans, or the whole
    // answer is rejected.
    if (personalised == doc.end() || !personalised->is_boolean() || measurement == doc.end() ||
        !measurement->is_boolean()) {
        why = "choices missing";
        return std::nullopt;
    }
    return ConsentChoices{personalised->get<bool>(), measurement->get<bool>()};
}

}  // namespace

// Makes sure both services exist before a job or an overlay is asked of them.
ConsentPlatform::ConsentPlatform() {
    Engine& engine = Engine::Current();
    engine.GetOrAddSystem<ServiceWorker>();
    engine.GetOrAddSystem<ServiceOverlays>();
}

ConsentPlatform::~ConsentPlatform() = default;

ConsentPlatform& ConsentPlatform::Current() {
    return Engine::Current().GetOrAddSystem<ConsentPlatform>();
}

void ConsentPlatform::Configure(ConsentConfig config) {
    // Compared before the move below overwrites the old name. Clearing read_ makes the next
    // ReadStored drop the old answer and read the new file.
    if (config.fileName != config_.fileName) read_ = false;
    config_ = std::move(config);
}

// Without a data folder the path is empty, not a bare file name that would resolve against the
// working directory; callers take empty as "no file".
std::filesystem::path ConsentPlatform::FilePath() const {
    std::filesystem::path dir = Application::PersistentDataPath();
    return dir.empty() ? dir : dir / config_.fileName;
}

void ConsentPlatform::ReadStored() {
    if (read_) return;
    // Set before the attempt, so a missing or bad file is not read and logged again on each call.
    read_ = true;
    stored_.reset();
    std::filesystem::path file = FilePath();
    if (file.empty()) return;
    std::string text;
    FileResult read = ReadWholeFile(file, text, kMaxAnswerBytes);
    if (!read) {
        // A missing file just means no answer yet and is not logged. A file that cannot be read
        // stays where it is; only text that was read and then rejected is moved aside.
        if (read.err != ENOENT) Log::Error(std::string(kUnreadablePrefix) + read.Describe() + ")");
        return;
    }
    std::string why;
    stored_ = ParseAnswer(text, why);
    if (stored_) return;
    // A damaged answer is kept for a look, and the player is simply asked again.
    FileResult moved;
    std::filesystem::path aside = MoveAside(file, kCorruptSuffix, moved);
    if (aside.empty()) {
        Log::Error(std::string(kUnreadablePrefix) + why + std::string(kNotMovedAside) +
                   moved.Describe());
    } else {
        Log::Error(std::string(kUnreadablePrefix) + why + std::string(kMovedAsideTo) +
                   aside.filename().string() + std::string(kAskingAgain));
    }
}

void ConsentPlatform::Store(const ConsentChoices& choices) {
    // Set ahead of the early return, so without a data folder the answer still holds in memory.
    stored_ = choices;
    std::filesystem::path file = FilePath();
    if (file.empty()) return;
    nlohmann::json doc;
    // Keys and types must match what ParseAnswer demands. Accepting both purposes writes status 3
    // and two true values; the time of the answer is written but not read back.
    doc[std::string(kStatusKey)] = static_cast<int>(ConsentStatus::Obtained);
    doc[std::string(kPersonalisedKey)] = choices.personalisedAds;
    doc[std::string(kMeasurementKey)] = choices.measurement;
    doc[std::string(kAnsweredAtKey)] = std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count();
    FileResult written = ReplaceFileDurably(file, doc.dump() + "\n");
    // The answer still counts for this run; the next answer tries the file again.
    if (!written) Log::Error(std::string(kNotSaved) + written.Describe());
}

// Once an update has succeeded its verdict wins over the file. A device outside the EEA with a
// stored answer reports Obtained before the update and NotRequired after it.
ConsentStatus ConsentPlatform::Status() {
    ReadStored();
    if (updated_) return status_;
    return stored_ ? ConsentStatus::Obtained : ConsentStatus::Unknown;
}

std::optional<ConsentChoices> ConsentPlatform::Choices() {
    ReadStored();
    return stored_;
}

void ConsentPlatform::Reset() {
    stored_.reset();
    // Marked as read so that a later ReadStored does not bring the answer back from the file. With
    // updated_ cleared, a form can be loaded only after another update.
    read_ = true;
    updated_ = false;
    status_ = ConsentStatus::Unknown;
    formAvailable_ = false;
    std::filesystem::path file = FilePath();
    std::error_code ec;
    if (!file.empty()) std::filesystem::remove(file, ec);
}

// The debug geography counts only when this device's id is listed. With deviceInEea false and
// Geography EEA, a listed device gives true; an unlisted one gives false and logs the id to add.
bool ConsentPlatform::InEea(const ConsentRequestParameters& parameters) const {
    const ConsentDebugSettings& debug = parameters.DebugSettings;
    if (debug.Geography == DebugGeography::Disabled) return config_.deviceInEea;
    const auto& ids = debug.TestDeviceHashedIds;
    if (std::find(ids.begin(), ids.end(), config_.deviceHashedId) == ids.end()) {
        Log::Info(std::string(kTestDevicePrefix) + config_.deviceHashedId +
                  std::string(kTestDeviceSuffix));
        return config_.deviceInEea;
    }
    return debug.Geography == DebugGeography::EEA;
}

void ConsentPlatform::Update(const ConsentRequestParameters& parameters,
                             ConsentInformation::UpdateCallback done) {
    lastParameters_ = parameters;
    // The job copies parameters and done, since the caller's objects may be gone by the time it
    // runs.
    ServiceWorker::Current().Schedule(Now() + config_.updateLatency, [parameters, done] {
        ConsentPlatform* platform = ConsentPlatform::Find();
        if (!platform) return;
        // Failing here changes neither status nor form availability, so the results of an earlier
        // successful update stand.
        if (Offline()) {
            if (done) done(FormError{kInternetError, std::string(kUpdateOffline)});
            return;
        }
        platform->ReadStored();
        if (parameters.TagForUnderAgeOfConsent) {
            // Nobody under the age of consent is asked; their adverts stay unpersonalised.
            platform->status_ = ConsentStatus::NotRequired;
            platform->formAvailable_ = false;
        } else {
            bool asked = platform->InEea(parameters);
            // Outside the EEA even a stored answer gives NotRequired; inside, it decides between
            // Obtained and Required. Availability does not depend on the status, so a form can be
            // loaded again after an answer.
            platform->status_ = !asked              ? ConsentStatus::NotRequired
                                : platform->stored_ ? ConsentStatus::Obtained
                                                    : ConsentStatus::Required;
            platform->formAvailable_ = platform->config_.formConfigured;
        }
        // Set before the callback, so a Status call made inside it already sees the new verdict.
        platform->updated_ = true;
        if (done) done(std::nullopt);
    });
}

// The conditions are tested when the job runs, not at the call. With the default latencies, an
// update and a load requested together fall due at 0.3 s and 0.4 s, so the load can find the
// update done.
void ConsentPlatform::LoadForm(ConsentForm::LoadCallback done) {
    ServiceWorker::Current().Schedule(Now() + config_.loadLatency, [done] {
        ConsentPlatform* platform = ConsentPlatform::Find();
        if (!platform || !done) return;
        if (Offline()) return done(nullptr, FormError{kInternetError, std::string(kLoadOffline)});
        if (!platform->updated_) {
            return done(nullptr, FormError{kInvalidOperation, std::string(kNotUpdated)});
        }
        if (!platform->formAvailable_) {
            return done(nullptr, FormError{kInvalidOperation, std::string(kNoForm)});
        }
        // Uses new because the constructor is private: this class is a friend, std::make_shared is
        // not.
        done(std::shared_ptr<ConsentForm>(new ConsentForm()), std::nullopt);
    });
}

void ConsentPlatform::ShowForm(const std::shared_ptr<ConsentForm>& form,
                               ConsentForm::ShowCallback done) {
    // Refusals go through the worker as well, due at once. The job copies done and the error,
    // because the captures by reference end with ShowForm.
    auto refuse = [&](int code, std::string_view why) {
        ServiceWorker::Current().Schedule(Now(), [done, error = FormError{code, std::string(why)}] {
            if (done) done(error);
        });
    };
    // Checked before used_ is set, so a form refused because another is showing stays unused and
    // can be shown later.
    if (form->used_) return refuse(kInvalidOperation, kAlreadyShown);
    if (showing_) return refuse(kInvalidOperation, kAnotherShowing);
    form->used_ = true;
    // Holding the form keeps it alive while it is on screen and marks the platform as busy until
    // Answer.
    showing_ = form;
    showDone_ = std::move(done);
    ++formsShown_;
    view_ = ConsentFormView::Build(config_.appName, kFormLayer);
    // The handler finds the platform and the view afresh, so it does nothing once either is gone.
    // The id is kept for Answer to close the overlay.
    overlayId_ = ServiceOverlays::Current().Open([] {
        ConsentPlatform* platform = ConsentPlatform::Find();
        GameObject* view = platform ? platform->view_.Get() : nullptr;
        if (auto* v = view ? view->GetComponent<ConsentFormView>() : nullptr) v->Back();
    });
}

void ConsentPlatform::Answer(ConsentChoices choices) {
    // A second press after the form has ended stops here, so one showing gives one answer.
    if (!showing_) return;
    Store(choices);
    // Without a successful update, for instance after a Reset while the form is up, status_ stays
    // as it is and Status reports Obtained from the stored answer.
    if (updated_) status_ = ConsentStatus::Obtained;
    showing_.reset();
    if (GameObject* view = view_.Get()) GameObject::Destroy(view);
    view_.Reset();
    ServiceOverlays::Current().Close(overlayId_);
    // Scheduled after showing_ is cleared, so the callback can show another form.
    ServiceWorker::Current().Schedule(Now(), [done = std::move(showDone_)] {
        if (done) done(std::nullopt);
    });
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    showDone_ = nullptr;
}

}  // namespace bv
