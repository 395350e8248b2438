// Every transition between scenes that the game's build list can run, as one table: where it
// starts, what sets it off, after how long, what it stores and where it leads. The intro
// scenes' own hand-over to "Level 1" is in intro_scenes_test.cpp.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "menus/start_scene.h"
#include "menus/vehicle_selection.h"
#include "mission/game_manager.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs.h"
#include "scenes/build_list.h"
#include "state/saved_keys.h"
#include "state/scene_list.h"
#include "support/engine_fixture.h"
#include "tools/mission_run.h"

namespace bv::scenes {
namespace {

enum class From { Launch, Splash, Menu, Gameplay };
// Immediate opens the target by a new load and leaves the load held by the menu undone. Background
// opens that held load itself. Quit only asks the engine to stop, so no scene is checked.
enum class Kind { Immediate, Background, Quit };

struct Row {
    const char* name;
    From from;
    /// The stored level the row starts from (gameplay: the level being played; the splash:
    /// its rating counter "review").
    int level;
    // Runs after the starting scene is up. The calls to Menu(), Splash() and Mission() sit inside
    // the function because the table is built before any of those scenes exists.
    std::function<void()> trigger;
    /// Seconds of game time from the trigger to the change.
    double delay;
    Kind kind;
    /// The scene that opens (build index).
    int target;
    /// A saved key afterwards and the value it holds.
    std::string_view key;
    // Read back with a default of 0, so a row expecting 0 also accepts a key that is not stored.
    int value;
};

// These three dereference without a check, so call them only once the matching scene is loaded;
// Run asserts that the object exists before it fires the trigger.
Vehicle_selection& Menu() { return *Vehicle_selection::instance.Get(); }
StartScene& Splash() { return *GameObject::FindObjectOfType<StartScene>(); }
GameManager& Mission() { return *GameManager::Instance.Get(); }

class SceneFlow : public test::EngineTest {
protected:
    // Takes one row through its whole course: store the starting values, open the starting scene,
    // fire the trigger, then check that the change comes neither early nor late and leads to the
    // right place.
    void Run(const Row& row) {
        SCOPED_TRACE(row.name);
        engine_->SetBuildList(BuildList());
        // A static member outlives the engine's teardown, so it is reset here to keep one row from
        // affecting the next.
        GameManager::check_level = false;
        if (row.from == From::Launch || row.from == From::Splash) {
            // Stored before the splash loads, as loading it can change the counter: the launch row
            // puts in 3 and expects 4 afterwards.
            Prefs::SetInt(keys::kReview, row.level);
        }
        if (row.from == From::Splash) {
            engine_->LoadScene(scenes_list::kSplashIndex);
            Frames(2);
            ASSERT_NE(GameObject::FindObjectOfType<StartScene>(), nullptr);
        } else if (row.from == From::Menu) {
            // Level 0 means the row does not care which level is stored, so nothing is written.
            // The advert rows need it, since they open the stored level.
            if (row.level > 0) Prefs::SetInt(keys::kCurrentLevel, row.level);
            engine_->LoadScene(scenes_list::kMainMenuIndex);
            RunSeconds(5.5);  // past the cover; the gameplay scene has been prepared since 1 s
            ASSERT_NE(Vehicle_selection::instance.Get(), nullptr);
        } else if (row.from == From::Gameplay) {
            tools::StartMission(*engine_, row.level, 0);
            Frames(2);
            ASSERT_NE(GameManager::Instance.Get(), nullptr);
        }
        Scene* before = engine_->ActiveScene();
        // Taken before the trigger, because the menu's controller may be gone once the scene has
        // changed. The shared pointer keeps the operation alive so that IsDone can still be asked.
        std::shared_ptr<AsyncOperation> held =
            row.from == From::Menu ? Menu().async : std::shared_ptr<AsyncOperation>();
        row.trigger();
        // The change must fall within 0.05 s either side of the delay: for 0.7 s the old scene is
        // still active at 0.65 s and the new one at 0.75 s. Rows with no delay skip the early
        // check, as there is no time before the change to look at.
        if (row.delay > 0.06) {
            RunSeconds(row.delay - 0.05);
            EXPECT_EQ(engine_->ActiveScene(), before) << "too early";
            EXPECT_FALSE(engine_->QuitRequested()) << "too early";
        }
        RunSeconds(0.1);
        // Returns before the scene and key checks, so the target, key and value of a quit row are
        // fillers.
        if (row.kind == Kind::Quit) {
            EXPECT_TRUE(engine_->QuitRequested());
            return;
        }
        ASSERT_NE(engine_->ActiveScene(), nullptr);
        EXPECT_EQ(engine_->ActiveScene()->BuildIndex(), row.target);
        EXPECT_EQ(Prefs::GetInt(row.key, 0), row.value) << row.key;
        if (row.kind == Kind::Background) {
            ASSERT_NE(held, nullptr);
            EXPECT_TRUE(held->IsDone()) << "the held load opened";
        } else if (held) {
            // An intro scene opens in place of the prepared gameplay scene, so the load the menu
            // was holding must not have completed.
            EXPECT_FALSE(held->IsDone()) << "the held load was abandoned";
        }
    }
};

constexpr int kMenu = scenes_list::kMainMenuIndex;
constexpr int kGameplay = scenes_list::kGameplayIndex;
constexpr int kCutScene = scenes_list::kCutSceneIndex;
constexpr int kStorm = scenes_list::kThunderStormIndex;
constexpr int kRescue = scenes_list::kRescueSceneIndex;

TEST_F(SceneFlow, EveryTransitionTheBuildCanRun) {
    // The delays add up from the steps on the way. An advert puts 2 s before the usual wait, so
    // the stored plain level takes 2 + 1 = 3 s and the stored intro level 2 + 0.7 = 2.7 s. The
    // extra level, 36, has no successor: going on from it stays at 36.
    const Row rows[] = {
        {"launch: the engine starts the splash", From::Launch, 3,
         [] { SceneManager::LoadScene(scenes_list::kSplashIndex); }, 0.0, Kind::Immediate,
         scenes_list::kSplashIndex, keys::kReview, 4},
        {"splash: no rating asked, 2 s", From::Splash, 3, [] {}, 2.0, Kind::Immediate, kMenu,
         keys::kReview, 4},
        {"splash: a low rating, 0.5 s then 2 s", From::Splash, 1, [] { Splash().Stars(2); }, 2.5,
         Kind::Immediate, kMenu, keys::kReview, 0},
        {"splash: a high rating, 1 s then 2 s", From::Splash, 1, [] { Splash().Stars(5); }, 3.0,
         Kind::Immediate, kMenu, keys::kReview, 5},
        {"menu: a plain level, 1 s", From::Menu, 0, [] { Menu().Level_To_Play(4); }, 1.0,
         Kind::Background, kGameplay, keys::kCurrentLevel, 4},
        {"menu: level 16, its cut_scene, 0.7 s", From::Menu, 0, [] { Menu().Level_To_Play(16); },
         0.7, Kind::Immediate, kCutScene, keys::kCurrentLevel, 16},
        {"menu: level 17, its thunder_strom, 0.7 s", From::Menu, 0,
         [] { Menu().Level_To_Play(17); }, 0.7, Kind::Immediate, kStorm, keys::kCurrentLevel, 17},
        {"menu: level 28, its rescue_scene, 0.7 s", From::Menu, 0, [] { Menu().Level_To_Play(28); },
         0.7, Kind::Immediate, kRescue, keys::kCurrentLevel, 28},
        {"menu: advert, then the stored plain level", From::Menu, 12, [] { Menu().show_admob(); },
         3.0, Kind::Background, kGameplay, keys::kCurrentLevel, 12},
        {"menu: advert, then the stored intro level", From::Menu, 20,
         [] { Menu().show_admob_first(); }, 2.7, Kind::Immediate, kCutScene, keys::kCurrentLevel,
         20},
        {"menu: quit confirmed, 0.7 s", From::Menu, 0, [] { Menu().Quit_Yes(); }, 0.7, Kind::Quit,
         0, keys::kCurrentLevel, 0},
        {"gameplay: home", From::Gameplay, 5, [] { Mission().Home(); }, 0.0, Kind::Immediate, kMenu,
         keys::kCurrentLevel, 5},
        {"gameplay: next from 15, the cut_scene", From::Gameplay, 15,
         [] { Mission().NextMission(); }, 0.0, Kind::Immediate, kCutScene, keys::kCurrentLevel, 16},
        {"gameplay: next from 16, the thunder_strom", From::Gameplay, 16,
         [] { Mission().NextMission(); }, 0.0, Kind::Immediate, kStorm, keys::kCurrentLevel, 17},
        {"gameplay: next from any other level", From::Gameplay, 27, [] { Mission().NextMission(); },
         0.0, Kind::Immediate, kGameplay, keys::kCurrentLevel, 28},
        {"gameplay: next while the extra level is played", From::Gameplay, 36,
         [] { Mission().NextMission(); }, 0.0, Kind::Immediate, kGameplay, keys::kCurrentLevel, 36},
        {"gameplay: restart at 16, its cut_scene again", From::Gameplay, 16,
         [] { Mission().RestartMission(); }, 0.0, Kind::Immediate, kCutScene, keys::kCurrentLevel,
         16},
        {"gameplay: restart at 17, its thunder_strom again", From::Gameplay, 17,
         [] { Mission().RestartMission(); }, 0.0, Kind::Immediate, kStorm, keys::kCurrentLevel, 17},
        {"gameplay: restart at any other level", From::Gameplay, 28,
         [] { Mission().RestartMission(); }, 0.0, Kind::Immediate, kGameplay, keys::kCurrentLevel,
         28},
        {"gameplay: restart of the extra level", From::Gameplay, 36,
         [] { Mission().RestartMission(); }, 0.0, Kind::Immediate, kGameplay, keys::kCurrentLevel,
         36},
        {"gameplay: the level chooser", From::Gameplay, 36, [] { Mission().level_selection(9); },
         0.0, Kind::Immediate, kGameplay, keys::kCurrentLevel, 9},
        {"gameplay: quit confirmed, at once", From::Gameplay, 3, [] { Mission().Quit_Yes(); }, 0.0,
         Kind::Quit, 0, keys::kCurrentLevel, 0},
    };
    for (const Row& row : rows) {
        // The fixture is rebuilt for each row, so a scene opened or a quit requested by one row is
        // not there when the next begins.
        TearDown();
        SetUp();
        Run(row);
    }
}

}  // namespace
}  // namespace bv::scenes
