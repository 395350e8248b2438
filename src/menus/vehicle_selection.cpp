/*
 * Sets up the menu and does the menu camera's work each frame. `Awake` publishes the instance and
 * settles which aircraft `temp` stands for, which `Start` relies on when it refreshes the lock
 * display. `Update` then refreshes the coin label, calls `BackKey`, orbits while `CameraMovement`
 * is set and runs the zoom last, so a zoom starts from the field of view the orbit has just left.
 * Scene objects and texts are reached through small helpers that skip empty references.
 */
#include "menus/vehicle_selection.h"

#include <algorithm>
#include <string>

#include "menus/menu_services.h"
#include "mission/game_manager.h"
#include "platform/app/screen.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/math/math.h"
#include "platform/render/camera.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "platform/ui/text.h"
#include "state/saved_keys.h"
#include "state/saved_level.h"

namespace bv {
namespace {

constexpr int kPlayerNoDefault = 0;
constexpr int kCoinsDefault = 0;
constexpr int kNoLevelChosen = 0;
constexpr float kBackgroundLoadDelay = 1.0f;
constexpr float kDummyLoadingTime = 5.0f;
constexpr float kClickVolume = 0.7f;

// The orbit and zoom move by a share of what is left each frame; the orbit step itself is
// in degrees per frame.
constexpr float kOrbitEase = 3.0f;
// Limits the touch travel that counts in one frame: at the default speed of 5 a drag aims for at
// most 10 degrees a frame.
constexpr float kDragLimit = 2.0f;
// Share of `cameraRotateSpeed` used when nobody steers: 5 * 0.02 gives 0.1 degrees a frame.
constexpr float kIdleOrbitShare = 0.02f;
constexpr float kDragFov = 50.0f;
constexpr float kWideFov = 60.0f;
constexpr float kZoomEase = 1.2f;
constexpr float kZoomInFov = 38.0f;
// Easing toward 60 slows down as it gets close, so zooming out counts as finished a little before.
constexpr float kZoomOutDone = 59.5f;
/// `Zoom` zooms in while the view is wider than this, else out.
constexpr float kZoomSwitchFov = 40.0f;

constexpr std::string_view kContinueCaption = "LEVEL ";

}  // namespace

void Vehicle_selection::Awake() {
    // Undoes any time scale that an earlier scene left set.
    Time::SetTimeScale(1.0f);
    instance = this;
    main_cam = GetGameObject();
    temp = Prefs::GetInt(keys::kPlayerNo, kPlayerNoDefault);
    // A save from elsewhere must not point the garage past its models; the free aircraft
    // is the one every player owns.
    if (temp < 0 || temp >= static_cast<int>(cars_in_garage.size())) {
        Log::Error("aircraft number " + std::to_string(temp) +
                   " is not in the garage; showing aircraft 0");
        // Corrects only the copy in memory; the stored number stays as it was.
        temp = 0;
    }
    ShowCar(temp, true);
    maincamera = main_cam->GetComponent<Camera>();
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
}

void Vehicle_selection::OnDestroy() {
    // Cleared only while it still points here, so a newer menu that has already published itself
    // keeps its reference.
    if (instance.Get() == this) instance.Reset();
}

void Vehicle_selection::Start() {
    Prefs::SetInt(keys::kMainMenu, 1);
    GameManager::check_level = false;
    ShowOrHide(DummyLoading, true);
    ShowOrHide(Loading, false);
    Sound_check();
    Vehical_lock();
    ShowOrHide(not_enough_cash, false);
    audioSource = GetGameObject()->GetComponent<AudioSource>();
    SetText(Cash_text, std::to_string(Prefs::GetInt(keys::kCoins, kCoinsDefault)));
    // The gameplay load starts 1 second in, under the cover that `DummyLoadingOff` ends at 5
    // seconds.
    Invoke(&Vehicle_selection::LoadNextScene, kBackgroundLoadDelay);
    Invoke(&Vehicle_selection::DummyLoadingOff, kDummyLoadingTime);
    menus::ResetMainBanners();
    // "Continue" replays the level chosen last; before the first choice there is none.
    int level = levels::SavedLevel(levels::SavedLevelRead::kTest);
    ShowOrHide(continue_button, level > kNoLevelChosen);
    SetText(continue_label, std::string(kContinueCaption) + std::to_string(level));
}

void Vehicle_selection::Update() {
    // The balance changes only with a purchase or a reward: its text is set when it does.
    if (const int coins = Prefs::GetInt(keys::kCoins, kCoinsDefault); coins != shownCoins_) {
        shownCoins_ = coins;
        SetText(total_coins, std::to_string(coins));
    }
    BackKey();
    if (CameraMovement) OrbitCamera();
    ZoomCamera();
}

void Vehicle_selection::OrbitCamera() {
    Camera* cam = maincamera.Get();
    float dt = Time::DeltaTime();
    int touches = Input::TouchCount();
    if (touches == 1) {
        Touch touch = Input::GetTouch(0);
        // A finger held still keeps the step it had; only a moving one steers.
        if (touch.phase == TouchPhase::Moved) {
            float target =
                cameraRotateSpeed * std::clamp(touch.deltaPosition.x, -kDragLimit, kDragLimit);
            // Closes 3 * dt of the gap: with dt 0.02 and a target of 10, a step of 0.1 becomes
            // 0.694. The clamp makes a very long frame land on the target instead of passing it.
            x += (target - x) * mathf::Clamp01(kOrbitEase * dt);
            if (cam) {
                // A view narrower than 50, such as after a zoom in, is brought up to 50 at once
                // before the easing.
                float fov = std::clamp(cam->FieldOfView(), kDragFov, kWideFov);
                cam->SetFieldOfView(fov + (kDragFov - fov) * mathf::Clamp01(dt));
            }
        }
    } else {
        // With no finger down, or more than one, the step drifts back to its idle value and the
        // view widens toward 60.
        x += (cameraRotateSpeed * kIdleOrbitShare - x) * mathf::Clamp01(kOrbitEase * dt);
        if (cam) {
            float fov = cam->FieldOfView();
            cam->SetFieldOfView(fov + (kWideFov - fov) * mathf::Clamp01(dt));
        }
    }
    if (Transform* centre = player_lookat.Get(); centre && main_cam) {
        main_cam->GetTransform().RotateAround(centre->Position(), Vector3::Up(), x);
    }
}

void Vehicle_selection::ZoomCamera() {
    Camera* cam = maincamera.Get();
    if (!cam) return;
    float dt = Time::DeltaTime();
    float fov = cam->FieldOfView();
    if (zoomin) {
        fov += (kZoomInFov - fov) * mathf::Clamp01(kZoomEase * dt);
        if (fov < kZoomInFov) zoomin = false;
    } else if (zoomout) {
        fov += (kWideFov - fov) * mathf::Clamp01(kZoomEase * dt);
        if (fov > kZoomOutDone) zoomout = false;
    } else {
        // With no zoom running, the view keeps what the orbit or the last zoom gave it.
        return;
    }
    cam->SetFieldOfView(fov);
}

void Vehicle_selection::Zoom() {
    Click();
    bool wide = maincamera && maincamera->FieldOfView() > kZoomSwitchFov;
    // Exactly one flag ends up set, so a press replaces a zoom in progress: at 50 degrees it zooms
    // in and at 39 it zooms out, whichever way the view was moving.
    zoomin = wide;
    zoomout = !wide;
}

void Vehicle_selection::Click() {
    if (AudioSource* s = audioSource.Get(); s && BtnClick) s->PlayOneShot(BtnClick, kClickVolume);
}

void Vehicle_selection::ShowCar(int index, bool show) {
    // Also catches aircraft 0 of an empty garage, which `Awake` falls back to without a further
    // check.
    if (index < 0 || index >= static_cast<int>(cars_in_garage.size())) return;
    ShowOrHide(cars_in_garage[static_cast<size_t>(index)], show);
    // Hiding a model leaves the texts alone, and so does showing one that has no entry in
    // `car_captions`, which may be shorter than the garage.
    if (!show || index >= static_cast<int>(car_captions.size())) return;
    SetText(car_name, car_captions[static_cast<size_t>(index)].name);
    SetText(car_detail, car_captions[static_cast<size_t>(index)].detail);
}

void Vehicle_selection::ShowOrHide(const Ref<GameObject>& object, bool show) {
    if (GameObject* o = object.Get()) o->SetActive(show);
}

void Vehicle_selection::SetText(const Ref<Text>& text, std::string value) {
    if (Text* t = text.Get()) t->SetText(std::move(value));
}

}  // namespace bv
