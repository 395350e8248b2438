#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "mission/check_point.h"
#include "mission/game_manager.h"
#include "mission/mission_data.h"
#include "mission/park_plane.h"
#include "platform/aircraft/ai_pilot.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/aircraft/pilot_input.h"
#include "platform/app/screen.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/particle_system.h"
#include "platform/rigs/chase_camera.h"
#include "platform/rigs/minimap.h"
#include "platform/ui/animated_text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/aircraft_templates.h"
#include "scenes/build_list.h"
#include "scenes/mission_templates.h"
#include "state/scene_list.h"
#include "support/engine_fixture.h"
#include "tools/mission_run.h"

namespace bv::scenes {

using namespace tools;
namespace {

class GameplaySceneTest : public test::EngineTest {
protected:
    GameManager& Start(int level, int aircraft) {
        engine_->SetBuildList(BuildList());
        StartMission(*engine_, level, aircraft);
        Frames(3);
        GameManager* gm = GameManager::Instance.Get();
        EXPECT_NE(gm, nullptr);
        return *gm;
    }
};

TEST_F(GameplaySceneTest, TheGameplaySceneOpensByIndexAndByName) {
    engine_->SetBuildList(BuildList());
    engine_->LoadScene(scenes_list::kGameplayIndex);
    Frames(1);
    GameObject* first = GameManager::Instance ? GameManager::Instance->GetGameObject() : nullptr;
    ASSERT_NE(first, nullptr);
    engine_->LoadScene(scenes_list::kGameplayName);
    Frames(1);
    ASSERT_NE(GameManager::Instance.Get(), nullptr);
    EXPECT_NE(GameManager::Instance->GetGameObject(), first) << "a new controller per load";
}

// The splash is placed with no rotation where the aircraft meets the water, and must jet up.
TEST_F(GameplaySceneTest, TheWaterSplashJetsUpwards) {
    GameManager& gm = Start(1, 1);
    ASSERT_TRUE(gm.WaterSplash);
    GameObject* splash =
        GameObject::Instantiate(gm.WaterSplash, {100.0f, 0.0f, 100.0f}, Quaternion::Identity());
    Frames(6);
    Vector3 sum;
    int count = 0;
    for (ParticleSystem* ps : splash->GetComponentsInChildren<ParticleSystem>()) {
        for (const Particle& p : ps->Particles()) {
            sum = sum + p.velocity;
            ++count;
        }
    }
    ASSERT_GT(count, 100);
    const Vector3 mean = sum * (1.0f / static_cast<float>(count));
    EXPECT_GT(mean.y, 10.0f) << mean.x << " " << mean.y << " " << mean.z;
    EXPECT_LT(std::abs(mean.x), 2.0f);
    EXPECT_LT(std::abs(mean.z), 2.0f);
}

TEST_F(GameplaySceneTest, EveryFieldTheControllerReadsIsWiredToARealObject) {
    GameManager& gm = Start(3, 2);
    EXPECT_EQ(gm.Player.size(), 10u);
    EXPECT_EQ(gm.Missions.size(), 36u);
    const Ref<GameObject>* objects[] = {&gm.GamePlay,
                                        &gm.MC_Panel,
                                        &gm.MF_Panel,
                                        &gm.RateUsPopUP,
                                        &gm.LoadingAdvert,
                                        &gm.Loading,
                                        &gm.QuitPanel,
                                        &gm.PausePanel,
                                        &gm.MiniMap,
                                        &gm.InstructionText,
                                        &gm.AltiTag,
                                        &gm.Brake_Btn,
                                        &gm.DistanceText,
                                        &gm.SpeedTag,
                                        &gm.HealthBar,
                                        &gm.MainCamera,
                                        &gm.NextMissionDescriptions,
                                        &gm.TiltControls,
                                        &gm.JoyStickControls,
                                        &gm.TiltTick,
                                        &gm.Jtick,
                                        &gm.CurrentPlane,
                                        &gm.water_splash,
                                        &gm.joy_stick,
                                        &gm.thunder_storm,
                                        &gm.box_btn,
                                        &gm.level_select};
    for (const Ref<GameObject>* o : objects) EXPECT_TRUE(*o) << "field " << (o - objects[0]);
    for (const auto& s : gm.Stars) EXPECT_TRUE(s);
    for (const auto& a : gm.TutorialArrows) EXPECT_TRUE(a);
    for (const auto& r : gm.rain) EXPECT_TRUE(r);
    EXPECT_TRUE(gm.WaterSplash);
    EXPECT_TRUE(gm.source);
    for (const auto& clip :
         {gm.button_sound, gm.WinSound, gm.FailSound, gm.CrashSound, gm.WaterSound}) {
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->HasSamples());
    }
    EXPECT_TRUE(gm.fill_Image && gm.AltiTudeFillImg && gm.SpeedFillImg && gm.FuelConter &&
                gm.Altitude && gm.SpeedText && gm.throttle && gm.time_reward && gm.level_reward &&
                gm.total_coins && gm.timer_txt);

    // The children the controller reaches by position.
    GameObject* map = gm.MiniMap.Get();
    EXPECT_NE(map->Child(0)->GetComponent<Minimap>(), nullptr);
    EXPECT_NE(map->Child(1)->GetComponent<Canvas>(), nullptr);
    EXPECT_NE(gm.InstructionText->Child(0)->GetComponent<AnimatedText>(), nullptr);
    EXPECT_NE(gm.InstructionText->Child(1)->Child(0), nullptr);
    EXPECT_NE(gm.NextMissionDescriptions->Child(0)->GetComponent<AnimatedText>(), nullptr);
    EXPECT_NE(gm.DistanceText->Child(1)->GetComponent<Text>(), nullptr);
    EXPECT_NE(gm.HealthBar->Child(0)->GetComponent<Image>(), nullptr);
    EXPECT_NE(gm.HealthBar->Child(1)->GetComponent<Text>(), nullptr);
    EXPECT_NE(gm.MainCamera->GetComponent<ChaseCamera>(), nullptr);

    // The scene objects found by tag, and the chosen aircraft at the spawn point.
    for (const char* tag : {"water_splash", "player_cam", "box"})
        EXPECT_NE(GameObject::FindWithTag(tag), nullptr) << tag;
    EXPECT_EQ(gm.CurrentPlane->Name(), AircraftList()[2].name);
    EXPECT_EQ(gm.GetCurrentLevelNumber(), 3);
    // Panels start hidden, the HUD shown, the opening message up.
    EXPECT_TRUE(gm.GamePlay->ActiveSelf());
    for (auto* p : {&gm.MC_Panel, &gm.MF_Panel, &gm.PausePanel, &gm.QuitPanel, &gm.Loading})
        EXPECT_FALSE((*p)->ActiveSelf());
    EXPECT_TRUE(gm.InstructionText->ActiveSelf());
    EXPECT_FALSE(gm.thunder_storm->ActiveSelf());
}

bool Under(const GameObject* o, const GameObject* root) {
    for (; o; o = o->Parent()) {
        if (o == root) return true;
    }
    return false;
}

/// The outermost pictures the HUD shows, where they are: a panel and what it holds count as
/// one. The tutorial's arrows point at controls on purpose and the map lies in its frame,
/// which belongs to the map (it goes whenever the map is hidden).
std::vector<UiNode> HudPanels(const GameManager& gm, UiSystem& ui) {
    std::vector<UiNode> nodes, panels;
    ui.BuildLayout(nodes);
    for (const UiNode& n : nodes) {
        if (n.object->Name() == "Map Frame" && Under(n.object, gm.MiniMap.Get())) {
            panels.push_back(n);
            continue;
        }
        if (!n.object->GetComponent<Image>() || !Under(n.object, gm.GamePlay.Get())) continue;
        bool nested = false;
        for (const GameObject* p = n.object->Parent(); p != gm.GamePlay.Get(); p = p->Parent()) {
            nested = nested || p->GetComponent<Image>() != nullptr;
        }
        // The tutorial's arrows point at controls and the opponent's marker rides over the
        // world, both on purpose.
        if (nested || n.object->Name().find("Arrow") != std::string::npos ||
            n.object->Parent()->Name() == "Opponent Marker") {
            continue;
        }
        panels.push_back(n);
    }
    return panels;
}

/// The first object called `name` in the tree under `root`.
GameObject* Named(GameObject* root, std::string_view name) {
    if (!root || root->Name() == name) return root;
    for (int i = 0; i < root->ChildCount(); ++i) {
        if (GameObject* found = Named(root->Child(i), name)) return found;
    }
    return nullptr;
}

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool Within(const UiRect& inner, const UiRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Every panel and control the HUD shows at once has its own place on the screen, whatever
// the screen's shape: the chase levels add the distance and the target's health, the
// tutorial its banner.
TEST_F(GameplaySceneTest, NoTwoHudPanelsShownTogetherOverlapOnAnyScreenShape) {
    // The reference, a desktop window, a tablet and a wide phone.
    const std::pair<int, int> sizes[] = {{1920, 1080}, {1280, 800}, {1024, 768}, {2400, 1080}};
    for (const auto& [width, height] : sizes) {
        for (int level : {1, 6, 9}) {
            GameManager& gm = Start(level, 0);
            Screen::SetSize(width, height);
            Frames(2);
            const std::string where = "level " + std::to_string(level) + " at " +
                                      std::to_string(width) + "x" + std::to_string(height);
            UiSystem& ui = *engine_->GetSystem<UiSystem>();
            const std::vector<UiNode> panels = HudPanels(gm, ui);
            ASSERT_GT(panels.size(), 8u) << where;
            // The drop and water buttons share their place: a level has one kind of zone,
            // so they never show together.
            const auto taskPair = [](const UiNode& a, const UiNode& b) {
                return a.object->Name() != b.object->Name() &&
                       (a.object->Name() == "drop_box" || a.object->Name() == "shower_play") &&
                       (b.object->Name() == "drop_box" || b.object->Name() == "shower_play");
            };
            for (size_t i = 0; i < panels.size(); ++i) {
                for (size_t j = i + 1; j < panels.size(); ++j) {
                    if (taskPair(panels[i], panels[j])) continue;
                    EXPECT_FALSE(Overlap(panels[i].screenRect, panels[j].screenRect))
                        << where << ": " << panels[i].object->Name() << " and "
                        << panels[j].object->Name();
                }
            }
            // The map, on a canvas of its own, lies in its frame on the HUD's.
            UiNode map;
            ASSERT_TRUE(ui.ScreenRectOf(*gm.MiniMap->Child(1)->Child(0), map)) << where;
            const auto frame = std::find_if(panels.begin(), panels.end(), [](const UiNode& n) {
                return n.object->Name() == "Map Frame";
            });
            ASSERT_NE(frame, panels.end()) << where;
            EXPECT_TRUE(Within(map.screenRect, frame->screenRect)) << where;
        }
    }
}

// The map's frame goes with the map when the mission completes, not two seconds later with
// the rest of the flight display.
TEST_F(GameplaySceneTest, TheMapAndItsFrameLeaveTogether) {
    GameManager& gm = Start(3, 0);
    UiSystem& ui = *engine_->GetSystem<UiSystem>();
    auto drawn = [&](std::string_view name) {
        std::vector<UiNode> nodes;
        ui.BuildLayout(nodes);
        return std::any_of(nodes.begin(), nodes.end(),
                           [&](const UiNode& n) { return n.object->Name() == name; });
    };
    EXPECT_TRUE(drawn("Map Frame"));
    gm.Mission_Complete();
    Frames(2);
    EXPECT_FALSE(drawn("Map Frame"));
    EXPECT_FALSE(drawn("Map"));
}

// The escorted or chased aircraft always has a marker: on the display over it or at the edge
// toward it, and on the map; levels without one show none.
TEST_F(GameplaySceneTest, TheOtherAircraftIsMarkedOnScreenAndOnTheMap) {
    for (int level : {3, 6, 9, 12, 15}) {
        GameManager& gm = Start(level, 0);
        Frames(2);
        GameObject* marker = Named(gm.GamePlay.Get(), "Opponent Marker");
        GameObject* dot = Named(gm.MiniMap.Get(), "Opponent Dot");
        ASSERT_NE(marker, nullptr);
        ASSERT_NE(dot, nullptr);
        const bool tracked = gm.Opponent.Get() != nullptr;
        EXPECT_EQ(tracked, level != 3) << level;
        EXPECT_EQ(marker->ActiveInHierarchy(), tracked) << level;
        EXPECT_EQ(dot->ActiveInHierarchy(), tracked) << level;
        if (!tracked) continue;
        // Far out of range behind the player: still marked, at the edge.
        Vector3 behind = gm.CurrentPlane->GetTransform().Position() -
                         gm.CurrentPlane->GetTransform().Forward() * 5000.0f;
        gm.Opponent->GetTransform().SetPosition(behind);
        Frames(2);
        EXPECT_TRUE(marker->ActiveInHierarchy()) << level;
        auto* rt = marker->GetComponent<RectTransform>();
        const Vector2 at = rt->AnchorMin();
        const bool onEdge = at.x < 0.1f || at.x > 0.9f || at.y < 0.1f || at.y > 0.9f;
        EXPECT_TRUE(onEdge) << level << ": " << at.x << "," << at.y;
        const Vector2 mapAt = dot->GetComponent<RectTransform>()->AnchorMin();
        EXPECT_LT(mapAt.y, 0.1f) << "behind is down on a map that turns with the nose";
    }
}

// On a cargo level the crate rides in the hold on the runway and hangs under the belly in
// flight, where the player can see it.
TEST_F(GameplaySceneTest, TheCrateHangsUnderTheAircraftInFlight) {
    tools::AutopilotEveryMission(true);
    GameManager& gm = Start(26, 0);
    tools::AutopilotEveryMission(false);
    RunSeconds(1.5);
    ASSERT_TRUE(gm.box && gm.box->ActiveSelf());
    auto below = [&] {
        const Transform& t = gm.CurrentPlane->GetTransform();
        return (t.Rotation().Inverse() * (gm.box->GetTransform().Position() - t.Position())).y;
    };
    EXPECT_GT(below(), -1.0f) << "stowed on the runway";
    RunSeconds(25.0);
    ASSERT_GT(gm.CurrentPlane->GetComponent<FlightController>()->Altitude(), 40.0f);
    EXPECT_LT(below(), -2.5f) << "let down under the belly";
}

// A success in the air does not freeze the camera on a tilted sky: it turns, upright, to
// watch the aircraft.
TEST_F(GameplaySceneTest, AfterASuccessInTheAirTheCameraWatchesTheAircraft) {
    tools::AutopilotEveryMission(true);
    GameManager& gm = Start(27, 0);
    tools::AutopilotEveryMission(false);
    RunSeconds(30.0);
    ASSERT_FALSE(gm.CurrentPlane->GetComponent<FlightController>()->Grounded());
    gm.Mission_Complete();
    RunSeconds(1.5);
    const Transform& cam = gm.MainCamera->GetTransform();
    const Vector3 to = (gm.CurrentPlane->GetTransform().Position() - cam.Position()).Normalized();
    EXPECT_GT(Vector3::Dot(cam.Forward(), to), 0.98f);
    EXPECT_LT(std::abs(cam.Right().y), 0.02f) << "no roll";
}

// No text of the flight display or its panels is drawn under 9 pixels at the smallest screens
// the game is played on: 800x600 and a 720 pixel wide phone held upright.
TEST_F(GameplaySceneTest, NoTextIsSmallerThanNinePixels) {
    const std::pair<int, int> sizes[] = {{800, 600}, {720, 1280}, {1024, 768}};
    for (const auto& [width, height] : sizes) {
        for (int level : {1, 9}) {
            GameManager& gm = Start(level, 0);
            Screen::SetSize(width, height);
            Frames(2);
            for (GameObject* panel : {gm.PausePanel.Get(), gm.MC_Panel.Get()})
                panel->SetActive(true);
            Frames(1);
            std::vector<UiNode> nodes;
            engine_->GetSystem<UiSystem>()->BuildLayout(nodes);
            int texts = 0;
            for (const UiNode& n : nodes) {
                const Text* t = n.object->GetComponent<Text>();
                if (!t || t->GetText().empty() || !t->Enabled()) continue;
                ++texts;
                EXPECT_GE(static_cast<float>(t->FontSize()) * n.scale, 9.0f)
                    << n.object->Name() << " \"" << t->GetText() << "\" at " << width << "x"
                    << height;
            }
            EXPECT_GT(texts, 20);
        }
    }
}

TEST_F(GameplaySceneTest, StormLevelsShowTheStormAndAllThreeRains) {
    GameManager& gm = Start(17, 0);
    EXPECT_TRUE(gm.thunder_storm->ActiveSelf());
    for (const auto& r : gm.rain) EXPECT_TRUE(r->ActiveSelf());
    RunSeconds(1.0);
    int drops = 0;
    for (const auto& r : gm.rain) drops += r->GetComponent<ParticleSystem>()->ParticleCount();
    EXPECT_GT(drops, 100);
}

}  // namespace
}  // namespace bv::scenes
