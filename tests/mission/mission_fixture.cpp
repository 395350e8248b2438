/*
 * Builds the scene that the mission tests run in. SetUp clears state shared between tests, then
 * StartMission creates the ads double, the controller, its templates and its widgets, and runs one
 * frame so the controller starts. Templates are callbacks that build a mission or an aircraft when
 * called, reading the test's options at that moment. The remaining methods look into the running
 * scene through gm_, banner_ and indicator_, so they need StartMission first.
 */
#include "mission/mission_fixture.h"

#include "mission/check_point.h"
#include "mission/disapear_ring.h"
#include "mission/mission_data.h"
#include "mission/mission_names.h"
#include "mission/park_plane.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/aircraft/pilot_input.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/rigs/chase_camera.h"
#include "platform/rigs/minimap.h"
#include "platform/storage/prefs.h"
#include "platform/ui/animated_text.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "state/saved_keys.h"

namespace bv::test {
namespace {

constexpr int kLevels = 36;
constexpr int kAircraft = 10;

GameObject* Make(const std::string& name, GameObject* parent, bool active = true) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetActive(active);
    return o;
}

Text* MakeText(const std::string& name, GameObject* parent) {
    return Make(name, parent)->AddComponent<Text>();
}

Image* MakeImage(const std::string& name, GameObject* parent) {
    return Make(name, parent)->AddComponent<Image>();
}

}  // namespace

void MissionTest::SetUp() {
    EngineTest::SetUp();
    // Process-wide state that a previous test's scene may have left behind.
    GameManager::check_level = false;
    CheckPoint::CheckPointCounter = 0;
    disapearRing::collected = false;
    AudioListener::volume = 1.0f;
    planesMade_.assign(kAircraft, 0);
    splashes_ = 0;
    // The hook is dropped here, so a table test that calls Fresh() has to set it again for each
    // case. chain_, spawn_, gravity_ and withAds_ are not reset and carry over from case to case.
    beforeStart_ = nullptr;
    gm_ = nullptr;
    ads_ = nullptr;
}

GameManager& MissionTest::StartLevel(int level, int playerNo) {
    // Both keys are written before the scene is built, because the controller's start step runs
    // inside StartMission and would otherwise see the old values.
    Prefs::SetInt(keys::kCurrentLevel, level);
    Prefs::SetInt(keys::kPlayerNo, playerNo);
    return StartMission();
}

GameManager& MissionTest::StartMission() {
    // With withAds_ off, ads_ keeps the null from SetUp, so such a test must not read it.
    if (withAds_) ads_ = GameObject::Create("Ads")->AddComponent<RecordingAds>();

    GameObject* hud = Make("HUD", nullptr);
    hud->AddComponent<Canvas>();

    GameObject* root = GameObject::Create("GameManager");
    // Added ahead of the controller, so the audio source is already on the object when the
    // controller's creation step runs.
    root->AddComponent<AudioSource>();
    gm_ = root->AddComponent<GameManager>();
    GameManager& gm = *gm_;

    // Levels count from 1 but the vector from 0: level 1 is Missions[0] and level 36 is
    // Missions[35].
    for (int level = 1; level <= kLevels; ++level) {
        // The level is captured by value because the loop variable is gone when the template runs.
        // chain_ and spawn_ are read through this at that time, so a test sets them before the
        // mission is built.
        gm.Missions.push_back([this, level]() {
            GameObject* mission = GameObject::Create("Mission " + std::to_string(level));
            auto* data = mission->AddComponent<MissionData>();
            GameObject* spawn = GameObject::Create("Spawn", mission);
            spawn->GetTransform().SetLocalPosition(spawn_);
            data->Position = &spawn->GetTransform();
            if (!chain_.empty()) {
                // The holder's name is what Chain() searches for; renaming one without the other
                // makes Chain() return null.
                GameObject* holder = GameObject::Create("Chain", mission);
                auto* chain = holder->AddComponent<CheckPoint>();
                for (const std::string& name : chain_) {
                    GameObject* member = GameObject::Create(name, holder);
                    member->SetTag(std::string(mission::kRingTag));
                    // Members join the list in the order of chain_, so that vector fixes the order
                    // of the checkpoints.
                    chain->checkPointObjects.push_back(member);
                }
                data->checkPointObj = chain;
            }
            return mission;
        });
    }
    for (int index = 0; index < kAircraft; ++index) {
        gm.Player.push_back([this, index]() {
            // Counted when the template runs, not when it is registered, so a test can tell which
            // aircraft was built and whether it was built twice.
            ++planesMade_[index];
            GameObject* plane = GameObject::Create("Aircraft " + std::to_string(index));
            plane->SetTag(std::string(mission::kPlaneTag));
            auto* body = plane->AddComponent<Rigidbody>();
            body->SetMass(1000.0f);
            body->SetUseGravity(gravity_);
            plane->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 8.0f});
            plane->AddComponent<FlightController>();
            plane->AddComponent<PilotInput>();
            auto* park = plane->AddComponent<parkPlane>();
            // The fire starts hidden, so a test that finds it active knows something lit it after
            // the aircraft was made.
            park->Fire = Make("Fire", plane, false);
            return plane;
        });
    }

    for (auto& star : gm.Stars) star = Make("Star", hud, false);
    for (auto& arrow : gm.TutorialArrows) arrow = Make("Arrow", hud, false);
    gm.GamePlay = Make("GamePlay", hud);
    // Panels start hidden. One left active would change behaviour: with MC_Panel up, for instance,
    // fuel does not tick.
    gm.MC_Panel = Make("MC_Panel", hud, false);
    gm.MF_Panel = Make("MF_Panel", hud, false);
    gm.RateUsPopUP = Make("RateUsPopUP", hud, false);
    gm.LoadingAdvert = Make("LoadingAdvert", hud, false);
    gm.Loading = Make("Loading", hud, false);
    gm.QuitPanel = Make("QuitPanel", hud, false);
    gm.PausePanel = Make("PausePanel", hud, false);

    // Build returns a component somewhere below the root, while the controller is given the parent
    // object; the navigation tests reach the map's canvas as child 1 of it.
    gm.MiniMap = Minimap::Build("MiniMap")->GetGameObject()->Parent();

    GameObject* banner = Make("InstructionText", hud, false);
    // The text line is made before the holder, which makes it the banner's first child. banner_
    // and indicator_ keep direct pointers, so the checks do not depend on a search by name.
    GameObject* line = Make("Line", banner);
    line->AddComponent<Text>();
    banner_ = line->AddComponent<AnimatedText>();
    indicator_ = Make("Indicator", Make("Holder", banner), false);
    gm.InstructionText = banner;

    GameObject* next = Make("NextMissionDescriptions", hud, false);
    GameObject* nextLine = Make("Line", next);
    nextLine->AddComponent<Text>();
    nextLine->AddComponent<AnimatedText>();
    gm.NextMissionDescriptions = next;

    gm.WaterSplash = [this]() {
        ++splashes_;
        return GameObject::Create("Splash");
    };
    gm.AltiTag = Make("AltiTag", hud);
    gm.SpeedTag = Make("SpeedTag", hud);
    gm.Brake_Btn = Make("Brake_Btn", hud);
    GameObject* distance = Make("DistanceText", hud, false);
    // The label comes first so that the number is child 1, where the pursuit test reads it.
    Make("Label", distance);
    MakeText("Value", distance);
    gm.DistanceText = distance;
    GameObject* health = Make("HealthBar", hud);
    // Order matters here as well: the fill image is child 0 and the percentage text child 1, and
    // the tests fetch them by those indices.
    MakeImage("Fill", health);
    MakeText("Value", health);
    gm.HealthBar = health;

    GameObject* camera = Make("MainCamera", nullptr);
    camera->AddComponent<ChaseCamera>();
    gm.MainCamera = camera;

    gm.TiltControls = Make("TiltControls", hud);
    gm.JoyStickControls = Make("JoyStickControls", hud);
    gm.TiltTick = Make("TiltTick", hud);
    gm.Jtick = Make("Jtick", hud);
    gm.joy_stick = Make("joy_stick", hud);
    gm.thunder_storm = Make("thunder_storm", nullptr, false);
    for (auto& r : gm.rain) r = Make("rain", nullptr, false);
    gm.level_select = Make("level_select", hud, false);
    GameObject* drop = Make("box_btn", hud);
    drop->AddComponent<Image>();
    drop->AddComponent<Button>();
    gm.box_btn = drop;
    gm.throttle = Make("Throttle", hud)->AddComponent<Scrollbar>();

    gm.button_sound = AudioClip::Create("click", 0.1f);
    gm.WinSound = AudioClip::Create("win", 1.0f);
    gm.FailSound = AudioClip::Create("fail", 1.0f);
    gm.CrashSound = AudioClip::Create("crash", 1.0f);
    gm.WaterSound = AudioClip::Create("water", 1.0f);

    gm.fill_Image = MakeImage("Fuel", hud);
    gm.AltiTudeFillImg = MakeImage("AltitudeBar", hud);
    gm.SpeedFillImg = MakeImage("SpeedBar", hud);
    gm.FuelConter = MakeText("FuelConter", hud);
    gm.Altitude = MakeText("Altitude", hud);
    gm.SpeedText = MakeText("SpeedText", hud);
    gm.time_reward = MakeText("time_reward", hud);
    gm.level_reward = MakeText("level_reward", hud);
    gm.total_coins = MakeText("total_coins", hud);
    gm.timer_txt = MakeText("timer_txt", hud);

    // Runs after the wiring above and before the first frame, so the hook can replace any value
    // set here and the start step will see the replacement.
    if (beforeStart_) beforeStart_(gm);
    Frames(1);
    return gm;
}

parkPlane& MissionTest::Park() { return *Plane().GetComponent<parkPlane>(); }
FlightController& MissionTest::Flight() { return *Plane().GetComponent<FlightController>(); }
Rigidbody& MissionTest::Body() { return *Plane().GetComponent<Rigidbody>(); }

CheckPoint* MissionTest::Chain() {
    // Both lookups may come back empty: there may be no current mission, and a mission built with
    // an empty chain_ has no holder. Either case yields null, so callers check before use.
    GameObject* mission = gm_->GetCurrentMission();
    GameObject* holder = mission ? mission->FindChild("Chain") : nullptr;
    return holder ? holder->GetComponent<CheckPoint>() : nullptr;
}

std::string MissionTest::Banner() const { return banner_->FullText(); }
bool MissionTest::BannerShown() const { return Shown(gm_->InstructionText); }
bool MissionTest::IndicatorShown() const { return indicator_->ActiveSelf(); }

int MissionTest::StarShown() const {
    int shown = -1;
    for (int i = 0; i < 3; ++i) {
        if (!Shown(gm_->Stars[i])) continue;
        // A second active star ends the search at once. With stars 0 and 2 active, the loop stores
        // 0, skips 1 and returns -2 at 2.
        if (shown != -1) return -2;
        shown = i;
    }
    return shown;
}

GameObject& MissionTest::Tagged(const std::string& name, const std::string& tag) {
    GameObject* o = GameObject::Create(name);
    o->SetTag(tag);
    return *o;
}

}  // namespace bv::test
