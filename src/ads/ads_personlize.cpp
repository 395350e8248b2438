/*
 * Shows the consent panel until it has been confirmed, and keeps the player's choice in memory
 * while they switch between the two options. Only Continue writes the choice to the preferences,
 * closes the panel and asks the ad manager for a banner.
 */
#include "ads/ads_personlize.h"

#include <string>

#include "ads/admob_manager.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/storage/prefs.h"
#include "state/build_settings.h"
#include "state/saved_keys.h"

namespace bv {
namespace {

constexpr std::string_view kPelluminPrivacyPath = "/privacy.html";
constexpr std::string_view kPrivacyPath = "/vrn-privacy.html";
constexpr std::string_view kNoManagerKey = "consent banner request";
constexpr std::string_view kNoManager = "no ad manager: banner request skipped";
/// "PolicyCheck" before the panel was ever confirmed.
constexpr int kPolicyCheckDefault = 0;
constexpr int kConfirmed = 1;
constexpr int kPersonalised = 0;
constexpr int kNonPersonalised = 1;

// An unset or vanished object is skipped, so a scene may leave some of the panel's parts out.
void Show(const Ref<GameObject>& o, bool show) {
    if (GameObject* g = o.Get()) g->SetActive(show);
}

}  // namespace

void AdsPersonlize::Start() {
    // Once Continue has stored 1 under the policy key, the whole object switches itself off at
    // start.
    GetGameObject()->SetActive(Prefs::GetInt(keys::kPolicyCheck, kPolicyCheckDefault) == 0);
    Show(AdPanel, true);
}

void AdsPersonlize::PersonalisedadsSet() {
    Show(Unpersonlisedbar, false);
    Show(Personlisedbar, true);
    Show(AcceptText, true);
    Show(DeclineText, false);
    // Pending only: leaving without Continue stores nothing, and pressing the other option
    // overwrites it.
    npaTempValue = kPersonalised;
}

void AdsPersonlize::UnPersonalisedadsSet() {
    Show(Unpersonlisedbar, true);
    Show(Personlisedbar, false);
    Show(AcceptText, false);
    Show(DeclineText, true);
    npaTempValue = kNonPersonalised;
}

void AdsPersonlize::Manage() {
    if (GameObject* bar = settingBar.Get()) bar->SetActive(!bar->ActiveSelf());
}

// Confirming without touching either option stores npaTempValue's initial 1, non-personalised.
void AdsPersonlize::Continue() {
    Prefs::SetInt(keys::kNpa, npaTempValue);
    GetGameObject()->SetActive(false);
    Prefs::SetInt(keys::kPolicyCheck, kConfirmed);
    Prefs::SetInt(keys::kYesPrivacy, kConfirmed);
    // The answer is already stored by now, so a missing manager costs only the banner request.
    if (AdmobManager* ads = AdmobManager::instance.Get()) {
        ads->RequestBanner();
    } else {
        Log::ErrorOnce(kNoManagerKey, kNoManager);
    }
}

std::string AdsPersonlize::PrivacyPolicyUrl() const {
    return "https://" + std::string(build::PublisherWebHost()) +
           std::string(IsThisPellumin ? kPelluminPrivacyPath : kPrivacyPath);
}

void AdsPersonlize::OnClickPrivacyPolicy() { Application::OpenURL(PrivacyPolicyUrl()); }

}  // namespace bv
