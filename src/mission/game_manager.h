#pragma once
// The mission controller of the gameplay scene. It creates the level's mission and the
// chosen aircraft, keeps the instruments and the fuel gauge current, puts every message on
// the banner, decides the one outcome of the mission and pays for it. Mission and aircraft
// components reach it through `Instance`.
//
// Its operations are split by concern over several sources:
//   game_manager.cpp              creation, start and frame steps, sound and controls
//   game_manager_instruments.cpp  altitude, speed, distance and the fuel tick
//   game_manager_outcome.cpp      success, failure, stars and rewards
//   game_manager_messages.cpp     the banner, the opening message and the tutorial
//   game_manager_navigation.cpp   pause, quit, home, next and restart, rating, brake, speed
//   game_manager_tasks.cpp        the supply box, the water shower and the aircraft's effects

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/time/routine.h"

namespace bv {

class AudioClip;
class AudioSource;
class Image;
class Scrollbar;
class Text;

class GameManager : public Behaviour {
public:
    // Fields, in the order the scene fills them. "Scene" fields are wired by the scene
    // builder and never assigned by the rules.

    /// Aircraft templates, indexed by the saved "Player No" (scene).
    std::vector<Template> Player;
    /// Mission templates; entry level - 1 is that level's mission (scene).
    std::vector<Template> Missions;
    /// One-, two- and three-star displays of the success panel (scene).
    std::array<Ref<GameObject>, 3> Stars;
    /// Tutorial hints: throttle, yaw input, joystick (scene).
    std::array<Ref<GameObject>, 3> TutorialArrows;
    /// Scene texts; nothing reads them.
    std::vector<std::string> MissionDescriptions;
    Ref<GameObject> GamePlay;
    Ref<GameObject> MC_Panel;
    Ref<GameObject> MF_Panel;
    Ref<GameObject> RateUsPopUP;
    Ref<GameObject> LoadingAdvert;
    Ref<GameObject> Loading;
    Ref<GameObject> QuitPanel;
    Ref<GameObject> PausePanel;
    /// Child 0 carries the minimap, child 1 the canvas that shows it.
    Ref<GameObject> MiniMap;
    /// Child 0 carries the animated text; child 0 of child 1 is the secondary indicator.
    Ref<GameObject> InstructionText;
    /// Splash effect created where the aircraft hits water (scene).
    Template WaterSplash;
    Ref<GameObject> AltiTag;
    Ref<GameObject> Brake_Btn;
    /// The other aircraft whose distance is tracked.
    Ref<GameObject> Opponent;
    /// Child 1 carries the distance text.
    Ref<GameObject> DistanceText;
    Ref<GameObject> SpeedTag;
    /// Child 0 is the fill image, child 1 the text.
    Ref<GameObject> HealthBar;
    /// Carries the chase camera.
    Ref<GameObject> MainCamera;
    /// Child 0 carries the animated text.
    Ref<GameObject> NextMissionDescriptions;
    Ref<GameObject> TiltControls;
    Ref<GameObject> JoyStickControls;
    Ref<GameObject> TiltTick;
    Ref<GameObject> Jtick;

    /// The aircraft created for this mission.
    Ref<GameObject> CurrentPlane;
    /// The controller of the running gameplay scene.
    static inline Ref<GameManager> Instance;
    /// Plays every one-shot sound of the mission (the controller's own object).
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> button_sound;
    std::shared_ptr<AudioClip> WinSound;
    std::shared_ptr<AudioClip> FailSound;
    std::shared_ptr<AudioClip> CrashSound;
    std::shared_ptr<AudioClip> WaterSound;
    /// Fuel gauge, fill 0..1 (scene).
    Ref<Image> fill_Image;
    Ref<Image> AltiTudeFillImg;
    Ref<Image> SpeedFillImg;
    /// Fuel percentage (scene).
    Ref<Text> FuelConter;
    /// Altitude readout (scene).
    Ref<Text> Altitude;
    Ref<Text> SpeedText;
    /// While set, the distance to `Opponent` is measured every frame.
    bool StartCalculatingDistance = false;
    float distance = 0.0f;
    /// Largest distance measured so far; rates the escort levels.
    float MaxDistance = 0.0f;
    /// Distance beyond which tracking stops.
    float Range = 0.0f;
    /// The scene object tagged "water_splash", found at creation.
    Ref<GameObject> water_splash;
    /// Hidden on level 1.
    Ref<GameObject> joy_stick;
    /// Level forced at start while `is_debug` is set (development switch).
    int level_number = 0;
    bool is_debug = false;
    /// Rain effects of the storm levels.
    std::array<Ref<GameObject>, 3> rain;
    Ref<GameObject> thunder_storm;
    /// Cargo box, found by tag.
    Ref<GameObject> box;
    /// The drop button; unusable until a target zone enables it.
    Ref<GameObject> box_btn;
    /// Level-select panel shown after landing in level 36.
    Ref<GameObject> level_select;
    /// Throttle slider of the flight controls, 0..1.
    Ref<Scrollbar> throttle;
    /// Level 36 is being played; outlives the scene so that next and restart stay on it.
    static inline bool check_level = false;
    Ref<Text> time_reward;
    Ref<Text> level_reward;
    Ref<Text> total_coins;
    Ref<Text> timer_txt;
    // Texts that name the level flown, written at start: the scene may have been built in
    // the background before the level was chosen.
    /// The level's name on the outcome panels ("LEVEL 7").
    std::vector<Ref<Text>> level_tags;
    /// The level's word of success on the success panel; a level without one keeps the
    /// scene's own.
    Ref<Text> success_line;
    /// The pause panel's replay-tutorial button, shown on the tutorial level only, and the
    /// button that stands in its place elsewhere (the mission's task on its banner).
    Ref<GameObject> tutorial_button;
    Ref<GameObject> objective_button;
    /// Cleared at start; nothing reads it.
    bool check_scene = false;
    Ref<GameObject> _player;
    Ref<GameObject> smartBanner;

    // Engine steps.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Sound and controls.
    void Sound_check();
    void ControlsStatus();
    void ControlsSetting(bool Tilt);

    // Instruments and fuel.
    void AltitudeCalculator();
    void SpeedCalculator();
    void DistanceCalculator();
    void Timer_Start();

    // Outcome and rewards.
    void Mission_Complete();
    void MCActiveLate();
    void Stars_on_Complete_Mission(int i);
    void GameCompleteMessage();
    void Mission_Failed();
    void Drop_in_Water();
    void Player_Got_Hit();
    Routine win_game();

    // Messages and tutorial.
    void GameStartMessage();
    void SetInstructionText(std::string_view message);
    void InsOff();
    void Chup();
    void Tutorial();
    Routine Tutorial_Steps();
    void SetNextMissionText(std::string_view message);
    void InsOffNext();
    void NextMissionDescription();

    // Cargo and rescue tasks.
    /// Finds the box 1 s after creation and, 0.3 s later, shows it only on the cargo levels.
    Routine find_box();
    /// Lets the box fall freely; the mission completes 3 s later.
    void drop_box();
    /// Starts the water shower on the aircraft; the mission completes 3 s later.
    void shower_play();
    /// Starts the effects on the aircraft's children 0 and 1.
    void play_particless();

    // Navigation: pause, quit, leaving the mission, rating, minimap, brake and game speed.
    void Pause_Resume();
    void stop_audio();
    void Quit();
    void Quit_Yes();
    void Home();
    void NextMission();
    void RestartMission();
    void WinAd();
    void FailAD();
    /// Plays level `index` (the level chooser shown after landing in level 36).
    void level_selection(int index);
    void active_screen();
    void Rate_us();
    /// Counts calls; every fifth opens the rate pop-up until the player has rated.
    void rateUspopUp();
    void rateUspopUp_close();
    void ShowMiniMap();
    void HideMiniMap();
    void play_click();
    void breaking_true();
    void breaking_false();
    void breaks();
    /// Game speed 1, 1.5 and 2.
    void time_0();
    void time_1();
    void time_2();
    void StopCameraReset();

    /// `SetInstructionText` on the running controller; skipped (logged once) without one.
    static void Say(std::string_view message);

    /// Seconds between fuel ticks. The longest budgets (300 ticks on levels 8 and 15) must
    /// outlast their slowest paying band (560 s and 600 s), which 2 s does exactly.
    static constexpr float kFuelTickPeriod = 2.0f;

    // Read-only views of the mission state.
    int GetCurrentLevelNumber() const { return CurrentLevelNumber; }
    int GetPlayerNO() const { return PlayerNO; }
    int GetLevelTime() const { return LevelTime; }
    float GetValueToMinus() const { return ValueToMinus; }
    bool GetMissionContinue() const { return MissionContinue; }
    bool GetResetCamera() const { return ResetCamera; }
    bool GetIsBreak() const { return is_break; }
    float GetTimer() const { return timer; }
    int GetTotal() const { return total; }
    GameObject* GetCurrentMission() const { return CurrentMission.Get(); }
    Transform* GetSpawnPoint() const { return Position_To_create_Player.Get(); }

private:
    void CreateMission();
    void CreatePlane();
    void StartFuelTick();
    /// The gauge's fill once this tick has been taken off.
    float FuelAfterTick(float fill) const;
    void ResetPlaneInput();
    void ImmobilizePlane();
    void SetCameraFollowing(bool on);
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume);
    void EaseCameraUpright();
    /// After a success in the air, the camera stays where it was and turns, upright, to watch
    /// the aircraft glide away instead of freezing on a tilted view of the sky.
    void WatchPlane();
    static void ShowOrHide(const Ref<GameObject>& object, bool show);
    /// A panel counts as shown while its own active switch is on.
    static bool IsShown(const Ref<GameObject>& object) { return object && object->ActiveSelf(); }
    static void SetText(const Ref<Text>& text, std::string value);

    Ref<Transform> Position_To_create_Player;
    int PlayerNO = 0;
    int CurrentLevelNumber = 1;
    /// Fuel ticks left.
    int LevelTime = 0;
    /// Fuel gauge drop per tick.
    float ValueToMinus = 0.0f;
    /// The gauge's fill and the ticks of the budget when the fuel tick started.
    float fuelStartFill_ = 1.0f;
    int fuelBudget_ = 0;
    /// While set, the camera eases upright every frame (after a crash).
    bool ResetCamera = false;
    /// While set, the camera turns to watch the aircraft (a task completed in the air).
    bool watchPlane_ = false;
    /// The low-fuel warning has been given.
    bool once = false;
    /// The mission still runs; the first outcome clears it.
    bool MissionContinue = false;
    Ref<GameObject> CurrentMission;
    bool is_break = false;
    /// Seconds of scaled game time since the scene started.
    float timer = 0.0f;
    /// Time bonus of the finished mission.
    int total = 0;
};

}  // namespace bv
