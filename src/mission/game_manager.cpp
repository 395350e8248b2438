/*
 * Sets up a mission from the saved choices and then keeps its clock, readouts and cameras going.
 * Awake publishes the shared Instance through which other mission objects reach the manager. Start
 * settles the level number, creates the mission and then the aircraft, and only then connects the
 * camera, minimap and controls, which need that aircraft. Update works on what Start left behind
 * and does without an aircraft if none could be made.
 */
#include "mission/game_manager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "mission/check_point.h"
#include "mission/mission_data.h"
#include "mission/mission_format.h"
#include "mission/mission_names.h"
#include "mission/mission_services.h"
#include "mission/park_plane.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/aircraft/pilot_input.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/rigs/chase_camera.h"
#include "platform/rigs/minimap.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "state/level_table.h"
#include "state/saved_keys.h"
#include "state/saved_level.h"

namespace bv {
namespace {

constexpr std::string_view kLevelTagPrefix = "LEVEL ";
constexpr int kPlayerNoDefault = 1;
constexpr int kSoundDefault = 1;
constexpr int kControlsDefault = 1;
constexpr int kTiltControls = 1;
constexpr int kJoystickControls = 0;
/// Each frame after a crash the camera closes this fraction per second of the angle that
/// is left to upright.
constexpr float kCameraEaseRate = 0.25f;
/// How quickly the camera turns to watch the aircraft after a success in the air (1/s).
constexpr float kWatchRate = 3.0f;

/// A saved number picks a template; a bad save must not index past the list.
int ClampedIndex(int index, size_t count, std::string_view what) {
    // An empty list gives -1 here; the max below keeps the clamp's upper bound from falling under
    // its lower one, which std::clamp does not allow. With 10 templates, 12 becomes 9 and -3
    // becomes 0. For an empty list the result is 0, so callers must check for that first.
    int last = static_cast<int>(count) - 1;
    int clamped = std::clamp(index, 0, std::max(last, 0));
    if (clamped != index) {
        Log::Error(std::string(what) + " " + std::to_string(index) + " is out of range; using " +
                   std::to_string(clamped));
    }
    return clamped;
}

/// A bad save flies the nearest real level, so its number, rewards and unlock all agree
/// with the mission that is flown (and no arithmetic on it can overflow).
int ClampedLevel(int level) {
    // Only the returned number is corrected; the save keeps its bad value.
    int clamped = std::clamp(level, levels::kFirstLevel, levels::kLastLevel);
    if (clamped != level) {
        Log::Error("level " + std::to_string(level) + " is out of range; using " +
                   std::to_string(clamped));
    }
    return clamped;
}

}  // namespace

void GameManager::Awake() {
    is_break = false;
    Time::SetTimeScale(1.0f);
    // Set in Awake so that the manager can be found before its own Start has run.
    Instance = this;
    water_splash = GameObject::FindWithTag(mission::kWaterSplashTag);
    StartRoutine(find_box());
    if (levels::SavedLevel(levels::SavedLevelRead::kTest) == levels::kExtraLevel)
        check_level = true;
}

void GameManager::OnDestroy() {
    // Clears the shared reference only if it is still ours: a newer manager may already have put
    // itself there, and must not be wiped out.
    if (Instance.Get() == this) Instance.Reset();
}

void GameManager::Start() {
    Prefs::SetInt(keys::kMainMenu, 0);
    check_scene = false;
    // Only the picture and the button are switched off; the object itself stays active.
    if (GameObject* b = box_btn.Get()) {
        if (auto* image = b->GetComponent<Image>()) image->SetEnabled(false);
        if (auto* button = b->GetComponent<Button>()) button->SetEnabled(false);
    }
    // Must come before the level is read below, so that the debug level takes effect in this same
    // start.
    if (is_debug) Prefs::SetInt(keys::kCurrentLevel, level_number);
    const int savedLevel = levels::SavedLevel(levels::SavedLevelRead::kTest);
    const levels::LevelRow* row = levels::Find(savedLevel);
    if (savedLevel == levels::kTutorialLevel) {
        ShowOrHide(joy_stick, false);
    } else if (row && row->storm) {
        ShowOrHide(thunder_storm, true);
        for (const auto& r : rain) ShowOrHide(r, true);
    }
    // From here on the clamped number counts: it drives the buttons, the level tags, the success
    // line and the choice of mission.
    CurrentLevelNumber = ClampedLevel(levels::SavedLevel(levels::SavedLevelRead::kMission));
    ShowOrHide(tutorial_button, CurrentLevelNumber == levels::kTutorialLevel);
    ShowOrHide(objective_button, CurrentLevelNumber != levels::kTutorialLevel);
    for (const Ref<Text>& tag : level_tags) {
        SetText(tag, std::string(kLevelTagPrefix) + std::to_string(CurrentLevelNumber));
    }
    // A level without a message of its own keeps the text already set in the scene.
    if (const levels::LevelRow* row = levels::Find(CurrentLevelNumber);
        row && !row->successMessage.empty()) {
        SetText(success_line, std::string(row->successMessage));
    }
    // The ring count is shared by every chain and outlives the scene; a mission without a
    // chain of its own must not inherit the last mission's count, or its first ring would
    // go unpraised.
    CheckPoint::CheckPointCounter = 0;
    // The mission goes first, since it supplies the aircraft's spawn point and checkpoint chain.
    CreateMission();
    CreatePlane();
    source = GetGameObject()->GetComponent<AudioSource>();
    if (GameObject* cam = MainCamera.Get()) {
        auto* chase = cam->GetComponent<ChaseCamera>();
        auto* flight = CurrentPlane ? CurrentPlane->GetComponent<FlightController>() : nullptr;
        // The camera follows an anchor given by the flight controller, not the aircraft's origin.
        if (chase && flight) chase->SetTarget(flight->CameraAnchor());
    }
    GameStartMessage();
    once = false;
    MissionContinue = true;
    StartFuelTick();
    Sound_check();
    ControlsStatus();
    // The Minimap component is looked for on the first child of the map object, not on the object
    // itself.
    if (GameObject* map = MiniMap.Get(); map && map->Child(0)) {
        if (auto* minimap = map->Child(0)->GetComponent<Minimap>()) {
            minimap->SetTarget(CurrentPlane ? &CurrentPlane->GetTransform() : nullptr);
        }
    }
    ResetPlaneInput();
    ControlsSetting(false);
    mission::RequestInterstitial(false);
}

void GameManager::CreateMission() {
    if (Missions.empty()) {
        Log::Error("no mission templates in the gameplay scene");
        return;
    }
    // Levels count from 1 and templates from 0, so level 16 takes template 15. With fewer
    // templates than levels, the last one stands in.
    int index = ClampedIndex(CurrentLevelNumber - 1, Missions.size(), "mission index");
    CurrentMission = GameObject::Instantiate(Missions[index]);
    auto* data = CurrentMission ? CurrentMission->GetComponent<MissionData>() : nullptr;
    // A mission without MissionData clears the spawn point, and CreatePlane then falls back to a
    // default position and rotation.
    Position_To_create_Player = data ? data->Position : Ref<Transform>();
}

void GameManager::CreatePlane() {
    PlayerNO = Prefs::GetInt(keys::kPlayerNo, kPlayerNoDefault);
    // Leaving here means there is no CurrentPlane, which is why the code that uses it tests it
    // first.
    if (Player.empty()) {
        Log::Error("no aircraft templates in the gameplay scene");
        return;
    }
    PlayerNO = ClampedIndex(PlayerNO, Player.size(), "aircraft number");
    Vector3 at;
    Quaternion facing;
    if (Transform* spawn = Position_To_create_Player.Get()) {
        at = spawn->Position();
        facing = spawn->Rotation();
    }
    CurrentPlane = GameObject::Instantiate(Player[PlayerNO], at, facing);
    // The throttle slider of the flight controls drives the aircraft made for this mission.
    if (auto* pilot = CurrentPlane ? CurrentPlane->GetComponent<PilotInput>() : nullptr) {
        pilot->SetThrottleSlider(throttle.Get());
    }
    auto* data = CurrentMission ? CurrentMission->GetComponent<MissionData>() : nullptr;
    // The chain belongs to the mission just created, so the aircraft can only be given it at run
    // time.
    if (data && data->checkPointObj && CurrentPlane) {
        if (auto* park = CurrentPlane->GetComponent<parkPlane>()) {
            park->checkPointObj = data->checkPointObj;
        }
    }
}

void GameManager::Update() {
    timer += Time::DeltaTime();
    SetText(timer_txt, mission::FormatF2(timer));
    breaks();
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // The back key resumes a paused game. Otherwise it offers to quit, unless an advert, a
        // loading screen or one of the MF and MC panels is up.
        if (IsShown(PausePanel)) {
            Pause_Resume();
        } else if (!IsShown(LoadingAdvert) && !IsShown(MF_Panel) && !IsShown(MC_Panel) &&
                   !IsShown(Loading)) {
            Quit();
        }
    }
    if (CurrentPlane) {
        AltitudeCalculator();
        SpeedCalculator();
    }
    // Both helpers turn the main camera. If both flags are set, WatchPlane starts from the
    // rotation the first has just written.
    if (ResetCamera) EaseCameraUpright();
    if (watchPlane_) WatchPlane();
    if (StartCalculatingDistance) DistanceCalculator();
}

void GameManager::EaseCameraUpright() {
    GameObject* cam = MainCamera.Get();
    if (!cam) return;
    Transform& t = cam->GetTransform();
    Quaternion current = t.Rotation();
    // Keeps the heading and drops pitch and roll, so the camera levels out without turning away.
    Quaternion upright = Quaternion::Euler(0.0f, current.EulerAngles().y, 0.0f);
    // Each step takes a share of what is left, so the motion slows as it nears upright. At 0.02 s
    // a frame the share is 0.005: 40 degrees of tilt lose 0.2 in the first frame.
    t.SetRotation(Quaternion::Slerp(current, upright, kCameraEaseRate * Time::DeltaTime()));
}

void GameManager::WatchPlane() {
    GameObject* cam = MainCamera.Get();
    if (!cam || !CurrentPlane) return;
    Transform& t = cam->GetTransform();
    const Vector3 to = CurrentPlane->GetTransform().Position() - t.Position();
    // Too close, the direction swings wildly, and at zero distance there is none to look along.
    if (to.Magnitude() < 1.0f) return;
    const Quaternion look = Quaternion::LookRotation(to.Normalized(), Vector3::Up());
    // At 0.02 s a frame this closes 6 percent of the remaining angle. The cap matters from a third
    // of a second up, where the share would pass 1.
    t.SetRotation(
        Quaternion::Slerp(t.Rotation(), look, std::min(1.0f, kWatchRate * Time::DeltaTime())));
}

void GameManager::Sound_check() {
    // The same key as the menu's sound button; values other than 0 and 1 leave the volume alone.
    int sound = Prefs::GetInt(keys::kSound, kSoundDefault);
    if (sound == 0) {
        AudioListener::volume = 0.0f;
    } else if (sound == 1) {
        AudioListener::volume = 1.0f;
    }
}

void GameManager::ControlsStatus() {
    // Only a stored 1 means tilt; other values show the joystick set, so one of the two sets is
    // always chosen.
    bool tilt = Prefs::GetInt(keys::kControls, kControlsDefault) == kTiltControls;
    ShowOrHide(TiltControls, tilt);
    ShowOrHide(TiltTick, tilt);
    ShowOrHide(JoyStickControls, !tilt);
    ShowOrHide(Jtick, !tilt);
}

void GameManager::ControlsSetting(bool Tilt) {
    // Stored first, because ControlsStatus reads the choice back from the save.
    Prefs::SetInt(keys::kControls, Tilt ? kTiltControls : kJoystickControls);
    ControlsStatus();
}

void GameManager::ShowOrHide(const Ref<GameObject>& object, bool show) {
    // A reference left unset or already gone is skipped, so callers need not check.
    if (GameObject* o = object.Get()) o->SetActive(show);
}

void GameManager::SetText(const Ref<Text>& text, std::string value) {
    if (Text* t = text.Get()) t->SetText(std::move(value));
}

void GameManager::ResetPlaneInput() {
    if (!CurrentPlane) return;
    if (auto* pilot = CurrentPlane->GetComponent<PilotInput>()) pilot->ResetInput();
}

void GameManager::ImmobilizePlane() {
    if (!CurrentPlane) return;
    if (auto* flight = CurrentPlane->GetComponent<FlightController>()) flight->Immobilize();
}

void GameManager::SetCameraFollowing(bool on) {
    if (!MainCamera) return;
    // Switches the following behaviour alone; the camera object stays active and goes on drawing.
    if (auto* chase = MainCamera->GetComponent<ChaseCamera>()) chase->SetEnabled(on);
}

void GameManager::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
    // Silent without a clip or before Start has found the audio source.
    if (AudioSource* s = source.Get(); s && clip) s->PlayOneShot(clip, volume);
}

}  // namespace bv
