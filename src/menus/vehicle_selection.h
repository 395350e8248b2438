#pragma once
// The main menu's one controller, on the menu camera: the main menu panel, the garage where
// the ten aircraft are browsed, bought or unlocked with videos, level and mode selection,
// the settings, the links and the adverts shown before a level. The ad manager reaches it
// through `instance` to pay a watched video and to show the menu's advert panel.
//
// Its operations are split by concern over several sources:
//   vehicle_selection.cpp           creation, start and frame steps, camera orbit and zoom
//   vehicle_selection_garage.cpp    lock display, browsing, buying, videos, garage screens
//   vehicle_selection_levels.cpp    level selection, the mode gate, level start and loads
//   vehicle_selection_settings.cpp  sound, steering, quit, links, adverts, the back key

#include <array>
#include <limits>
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

class AsyncOperation;
class AudioClip;
class AudioSource;
class Button;
class Camera;
class Image;
class Text;

class Vehicle_selection : public Behaviour {
public:
    // Fields, in the order the scene fills them.

    /// Buys the displayed aircraft with coins; shown only while it is locked.
    Ref<GameObject> buy_button;
    /// Warning line after a failed purchase; carries an `AnimatedText`.
    Ref<GameObject> not_enough_cash;
    /// Selects the displayed aircraft (the way on to level selection); shown while unlocked.
    Ref<GameObject> car_select_button;
    Ref<GameObject> Loading;
    Ref<GameObject> MainMenuPanel;
    Ref<GameObject> VehicleSelectionPanel;
    Ref<GameObject> LevelSelectionPanel;
    /// Shown while a plain level starts.
    Ref<GameObject> LevelLockWarning;
    Ref<GameObject> QuitPanel;
    /// Covers the menu for its first seconds.
    Ref<GameObject> DummyLoading;
    /// Shown while sound is on (it turns it off).
    Ref<GameObject> SoundOff;
    /// Shown while sound is off (it turns it on).
    Ref<GameObject> soundOn;
    /// Shown while an advert is about to play (the ad manager shows it too).
    Ref<GameObject> LoadingAdvert;
    /// The garage's rewarded-video offer.
    Ref<GameObject> VideoAdPanel;
    /// Opens the video offer; shown only while the displayed aircraft is locked.
    Ref<GameObject> VideoAdBtn;
    /// Garage index of the displayed aircraft, 0..9.
    int temp = 0;
    /// The object this controller sits on: the menu camera.
    Ref<GameObject> main_cam;
    /// Lock icons of the level buttons; entry i belongs to level i + 1.
    std::vector<Ref<GameObject>> Locks;
    /// Centre of the camera orbit: the turntable.
    Ref<Transform> player_lookat;
    Ref<Text> Cash_text;
    /// Price or state of the displayed aircraft.
    Ref<Text> Price_text;
    /// Videos that unlock the displayed aircraft.
    Ref<Text> VideosToWatch;
    /// Videos watched, a slash, videos needed.
    Ref<Text> VideosWatched;
    /// Zoom in progress toward 38 or toward 60 degrees.
    bool zoomin = false;
    bool zoomout = false;
    float cameraRotateSpeed = 5.0f;
    /// Orbit step, degrees per frame.
    float x = 0.0f;
    /// Video progress bar.
    Ref<Image> VideosFillImg;
    std::shared_ptr<AudioClip> BtnClick;
    /// Found on the controller's own object at start.
    Ref<AudioSource> audioSource;
    /// The aircraft models in garage order; exactly one is shown in the garage.
    std::vector<Ref<GameObject>> cars_in_garage;
    /// The camera of `main_cam`.
    Ref<Camera> maincamera;
    /// The controller of the running menu scene.
    static inline Ref<Vehicle_selection> instance;
    /// The camera orbits the turntable.
    bool CameraMovement = false;
    /// The gameplay scene loading in the background, held until a level starts.
    std::shared_ptr<AsyncOperation> async;
    /// Level buttons; entry i starts level i + 1.
    std::vector<Ref<Button>> all_levels;
    /// The three mode buttons (pages of the level grid).
    std::array<Ref<Button>, 3> modes;
    /// Coin label of the main menu, refreshed every frame.
    Ref<Text> total_coins;
    /// Steering marks: tilt, buttons.
    Ref<GameObject> tick;
    Ref<GameObject> tick2;
    /// 1 / the displayed index, for the video progress bar.
    float ValueForVideoFillBar = 0.0f;

    // Beyond the design's own fields: what the menu shows so that a player never has to
    // guess. Each may be left empty.

    /// Per level button, its three lit stars (the best rating earned on that level).
    std::vector<std::array<Ref<GameObject>, 3>> level_stars;
    /// Per mode button, the lock shown while the mode gate keeps it closed.
    std::array<Ref<GameObject>, 3> mode_locks;
    /// The main menu's "Continue" control, shown once a level has been chosen.
    Ref<GameObject> continue_button;
    /// Names the level "Continue" plays.
    Ref<Text> continue_label;
    /// What the garage says of each aircraft, in garage order, and the texts it says it in.
    struct CarCaption {
        std::string name;
        std::string detail;
    };
    std::vector<CarCaption> car_captions;
    Ref<Text> car_name;
    Ref<Text> car_detail;

    // Engine steps.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Garage.
    void Vehical_lock();
    void Next();
    void Previous();
    void Purchase_vehical();
    void Warning(std::string_view text);
    void VideoAdStatus(bool show);
    void WatchRewardVideoAD();
    /// Called by the ad manager once per earned rewarded-video reward.
    void RewardAfterVideoAd();
    void Zoom();
    void Menu_To_Garage();
    void Back_garage_to_menu();

    // Level and mode selection.
    void garage_to_Level();
    void Level_To_Garage();
    void update_modes();
    void Level_To_Play(int no);
    void LoadNextScene();
    void DummyLoadingOff();
    void load_cutScene();
    void thumder_storm();
    void load_rescue();
    void delay1();

    // Settings, links and adverts.
    void Sound_set();
    void Sound_check();
    void ControlsSetting(bool Tilt);
    void set_gyro();
    void set_buttons();
    void Quit();
    void Quit_Yes();
    void RateUs();
    void MoreGames();
    void AddCalling();
    void ResetiAS();
    void play_audio_tick();
    void show_admob();
    void show_admob_first();
    void show_admob_second();
    void show_admob_third();
    void show_admobs();
    /// Plays the stored "CurrentLevel" after an advert, by the way that level starts.
    void Continue();

private:
    /// From a level press (or the end of an advert) to the scene change: an intro scene,
    /// or the gameplay scene prepared in the background.
    static constexpr float kIntroDelay = 0.7f;
    static constexpr float kPlainDelay = 1.0f;
    /// The balance the coin counter shows (none yet before the first frame).
    int shownCoins_ = std::numeric_limits<int>::min();

    void OrbitCamera();
    void ZoomCamera();
    void BackKey();
    void Locking();
    void ShowBestStars();
    void WarningOff();
    void QuitNow();
    void OpenRateLink();
    void OpenMoreGames();
    /// Loads an intro scene; one not in this build plays the level without it.
    void LoadIntro(std::string_view scene);
    /// The delayed step that loads the intro played before `level`, or null for a level
    /// without one.
    using Step = void (Vehicle_selection::*)();
    static Step IntroStep(int level);
    Routine PlayAfterAdvert(Step step, float delay);
    Routine AdvertOnly();
    /// Stores every coin and level: a developer's shortcut, reached by no control.
    void ForTestingUnlock();

    void Click();
    void ShowCar(int index, bool show);
    static void ShowOrHide(const Ref<GameObject>& object, bool show);
    /// A panel counts as shown while its own active switch is on.
    static bool IsShown(const Ref<GameObject>& object) { return object && object->ActiveSelf(); }
    static void SetText(const Ref<Text>& text, std::string value);
};

}  // namespace bv
