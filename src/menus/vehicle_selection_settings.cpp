// The menu's settings and links: sound, the steering choice, quitting, rating, more games,
// the adverts shown on their own or before a level, and the back key.

#include <string>

#include "menus/menu_services.h"
#include "menus/vehicle_selection.h"
#include "platform/app/application.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/storage/prefs.h"
#include "state/build_settings.h"
#include "state/saved_keys.h"
#include "state/saved_level.h"

namespace bv {
namespace {

constexpr int kSoundDefault = 1;
constexpr int kSoundOff = 0;
constexpr int kSoundOn = 1;
// Both steering values go under the same key that the mission's ControlsStatus compares with 1 for
// tilt, so they must stay in step with the mission's own constants.
constexpr int kTiltControls = 1;
constexpr int kButtonControls = 0;
constexpr int kControlsReadDefault = 0;
constexpr std::string_view kControlsLog = " controls";
/// The splash asks for a rating no more once the counter is here.
constexpr int kReviewDone = 5;
constexpr float kQuitDelay = 0.7f;
constexpr float kRateDelay = 0.7f;
constexpr float kMoreGamesDelay = 0.5f;
// Seconds for each single pause in the advert routines, not for a whole routine: PlayAfterAdvert
// waits twice and AdvertOnly three times.
constexpr float kAdvertWait = 1.0f;
constexpr int kTestingCoins = 100000;
/// Above the last level, so every level button opens.
constexpr int kTestingLevels = 40;

}  // namespace

// Applies the stored choice and writes nothing. A missing key counts as on; a stored value other
// than 0 or 1 leaves both the volume and the two objects as they were.
void Vehicle_selection::Sound_check() {
    int sound = Prefs::GetInt(keys::kSound, kSoundDefault);
    if (sound == kSoundOff) {
        AudioListener::volume = 0.0f;
        ShowOrHide(SoundOff, false);
        ShowOrHide(soundOn, true);
    } else if (sound == kSoundOn) {
        AudioListener::volume = 1.0f;
        ShowOrHide(SoundOff, true);
        ShowOrHide(soundOn, false);
    }
}

// Flips the stored value first, because Sound_check reads it back from the save instead of taking
// it as an argument. On a fresh save the read gives 1, so the first press stores 0 and mutes.
void Vehicle_selection::Sound_set() {
    int sound = Prefs::GetInt(keys::kSound, kSoundDefault);
    if (sound == kSoundOff) {
        Prefs::SetInt(keys::kSound, kSoundOn);
    } else if (sound == kSoundOn) {
        Prefs::SetInt(keys::kSound, kSoundOff);
    }
    Sound_check();
}

// Moves the tick marks only; the choice itself is stored by set_gyro and set_buttons.
void Vehicle_selection::ControlsSetting(bool Tilt) {
    ShowOrHide(tick, Tilt);
    ShowOrHide(tick2, !Tilt);
}

void Vehicle_selection::set_gyro() {
    Prefs::SetInt(keys::kControls, kTiltControls);
    Log::Error(std::to_string(Prefs::GetInt(keys::kControls, kControlsReadDefault)) +
               std::string(kControlsLog));
}

void Vehicle_selection::set_buttons() { Prefs::SetInt(keys::kControls, kButtonControls); }

void Vehicle_selection::Quit() {
    Click();
    // A toggle, so a second press, on the button or the back key, closes the panel again.
    ShowOrHide(QuitPanel, !IsShown(QuitPanel));
}

void Vehicle_selection::Quit_Yes() {
    Click();
    Invoke(&Vehicle_selection::QuitNow, kQuitDelay);
}

void Vehicle_selection::QuitNow() { Application::Quit(); }

void Vehicle_selection::RateUs() {
    Click();
    Invoke(&Vehicle_selection::OpenRateLink, kRateDelay);
}

void Vehicle_selection::OpenRateLink() {
    // Stored before the link opens and whatever comes of it, but only once the delay has run out,
    // not at the press in RateUs.
    Prefs::SetInt(keys::kReview, kReviewDone);
    Application::OpenURL(build::StoreListingUrl());
}

void Vehicle_selection::MoreGames() {
    Click();
    Invoke(&Vehicle_selection::OpenMoreGames, kMoreGamesDelay);
}

void Vehicle_selection::OpenMoreGames() { Application::OpenURL(build::MoreGamesUrl()); }

void Vehicle_selection::AddCalling() { menus::ShowInterstitial(); }

void Vehicle_selection::ResetiAS() { menus::ResetMainBanners(); }

void Vehicle_selection::play_audio_tick() {
    if (AudioSource* s = audioSource.Get(); s && BtnClick) s->PlayOneShot(BtnClick, 1.0f);
}

void Vehicle_selection::show_admob() {
    // The four starters differ only in the step they pass on. This one ends in delay1, which lets
    // the gameplay scene loaded in the background open; the others load an intro scene first.
    StartRoutine(PlayAfterAdvert(&Vehicle_selection::delay1, kPlainDelay));
}

void Vehicle_selection::show_admob_first() {
    StartRoutine(PlayAfterAdvert(&Vehicle_selection::load_cutScene, kIntroDelay));
}

void Vehicle_selection::show_admob_second() {
    StartRoutine(PlayAfterAdvert(&Vehicle_selection::thumder_storm, kIntroDelay));
}

void Vehicle_selection::show_admob_third() {
    StartRoutine(PlayAfterAdvert(&Vehicle_selection::load_rescue, kIntroDelay));
}

void Vehicle_selection::show_admobs() { StartRoutine(AdvertOnly()); }

// Shows the advert between two pauses, so about two seconds pass before `step` is even scheduled,
// and `delay` comes on top of that.
Routine Vehicle_selection::PlayAfterAdvert(Step step, float delay) {
    ShowOrHide(LoadingAdvert, true);
    co_await WaitSeconds(kAdvertWait);
    menus::ShowInterstitial();
    co_await WaitSeconds(kAdvertWait);
    // The two panels change over with no wait between them. BackKey looks at both to decide
    // whether a quit may be offered, so a gap here would let the back key open the quit panel in
    // the middle of a start.
    ShowOrHide(LoadingAdvert, false);
    ShowOrHide(Loading, true);
    Invoke(step, delay);
}

Routine Vehicle_selection::AdvertOnly() {
    ShowOrHide(LoadingAdvert, true);
    co_await WaitSeconds(kAdvertWait);
    menus::ShowInterstitial();
    co_await WaitSeconds(kAdvertWait);
    ShowOrHide(LoadingAdvert, false);
    // The next advert is requested a further second after the panel has gone. No level is started
    // from here.
    co_await WaitSeconds(kAdvertWait);
    menus::RequestInterstitial(false);
}

void Vehicle_selection::Continue() {
    Click();
    // IntroStep hands back a member function pointer, and comparing it picks the advert routine
    // that ends in the same step. A level marked Storm gives thumder_storm, hence
    // show_admob_second. A level with no intro or no table row gives null and goes straight to
    // play.
    Step intro = IntroStep(levels::SavedLevel(levels::SavedLevelRead::kTest));
    if (intro == &Vehicle_selection::load_cutScene) {
        show_admob_first();
    } else if (intro == &Vehicle_selection::thumder_storm) {
        show_admob_second();
    } else if (intro == &Vehicle_selection::load_rescue) {
        show_admob_third();
    } else {
        show_admob();
    }
}

void Vehicle_selection::BackKey() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // One press does one thing: the chain stops at the first panel found open. Separate tests
    // would let Level_To_Garage show the garage and the same press then open the quit panel over
    // it.
    if (IsShown(VehicleSelectionPanel)) {
        Quit();
    } else if (IsShown(LevelSelectionPanel)) {
        Level_To_Garage();
    } else if (!IsShown(LoadingAdvert) && !IsShown(Loading)) {
        Quit();
    }
}

void Vehicle_selection::ForTestingUnlock() {
    // Replaces the saved coins instead of adding to them. The level count of 40 is also past the
    // mode gate's 15, but the buttons change only when Locking and update_modes next read the
    // save.
    Prefs::SetInt(keys::kCoins, kTestingCoins);
    Prefs::SetInt(keys::kLevelUnlocked, kTestingLevels);
}

}  // namespace bv
