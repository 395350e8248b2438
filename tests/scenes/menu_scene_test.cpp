// The main menu scene as built: every field of its controller wired, each screen's buttons
// under the names a script presses, laid out on screen at every window shape from 4:3 to
// 21:9, and each screen usable from the keyboard alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "menus/vehicle_selection.h"
#include "mission/game_manager.h"
#include "platform/app/screen.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"
#include "state/saved_keys.h"
#include "state/scene_list.h"
#include "support/consent_answered.h"
#include "support/engine_fixture.h"
#include "support/selection_walk.h"

namespace bv::scenes {
namespace {

/// A screen of the menu: how to reach it from the main menu, and its buttons.
struct ScreenSpec {
    const char* name;
    // Names of the buttons to press in order from the main menu, with a frame run after each
    // press; empty means the main menu itself. For the video offer, three presses open the garage,
    // move on to a locked aircraft and ask for its video.
    std::vector<std::string> steps;
    // The order is free, since the tests sort the names or put them in a set. The list has to be
    // complete, though: a button missing here fails the comparison just as an extra one does.
    std::vector<std::string> buttons;
};

// Builds the table on the first call and hands out the same one afterwards. It holds only strings,
// so it stays valid while a test tears the engine down and sets it up again between rows.
const std::vector<ScreenSpec>& Screens() {
    static const std::vector<ScreenSpec> screens = [] {
        std::vector<std::string> page1 = {"Level_To_Garage", "ShowPage 1", "ShowPage 2",
                                          "ShowPage 3"};
        // Fifteen level buttons join the four that the two pages share, so nineteen names are
        // expected on the first page.
        for (int level = 1; level <= 15; ++level)
            page1.push_back("Level_To_Play " + std::to_string(level));
        std::vector<std::string> page3 = {"Level_To_Garage", "ShowPage 1", "ShowPage 2",
                                          "ShowPage 3"};
        // Levels 26 to 36 add eleven names to the shared four, fifteen in all.
        for (int level = 26; level <= 36; ++level)
            page3.push_back("Level_To_Play " + std::to_string(level));
        return std::vector<ScreenSpec>{
            {"main menu",
             {},
             {"Menu_To_Garage", "Settings true", "RateUs", "MoreGames", "Quit", "Continue"}},
            {"settings",
             {"Settings true"},
             {"Sound_set", "ControlsSetting true", "ControlsSetting false", "QualityChoice::Next",
              "Settings false"}},
            {"quit", {"Quit"}, {"Quit No", "Quit_Yes"}},
            {"garage, free aircraft",
             {"Menu_To_Garage"},
             {"Back_garage_to_menu", "Previous", "Next", "Zoom", "garage_to_Level"}},
            {"garage, locked aircraft",
             {"Menu_To_Garage", "Next"},
             {"Back_garage_to_menu", "Previous", "Next", "Zoom", "Purchase_vehical",
              "VideoAdStatus true"}},
            {"video offer",
             {"Menu_To_Garage", "Next", "VideoAdStatus true"},
             {"VideoAdStatus false", "WatchRewardVideoAD"}},
            {"levels, first page", {"Menu_To_Garage", "garage_to_Level"}, page1},
            {"levels, last page", {"Menu_To_Garage", "garage_to_Level", "ShowPage 3"}, page3},
        };
    }();
    return screens;
}

class MenuSceneTest : public test::EngineTest {
protected:
    // Loads the menu as a player with some progress would find it. The window size, build list,
    // saved keys and consent answer are set before LoadScene so that they are in place when the
    // scene starts. The default of 40 unlocked levels lies above the 36 the menu has. The returned
    // reference points into the loaded scene, so it must not be used once that scene is gone.
    Vehicle_selection& Open(int width = 1920, int height = 1080, int unlocked = 40) {
        Screen::SetSize(width, height);
        engine_->SetBuildList(BuildList());
        // Every level open, a level played before: each screen shows all it can.
        Prefs::SetInt(keys::kLevelUnlocked, unlocked);
        Prefs::SetInt(keys::kCurrentLevel, 3);
        test::AnswerConsentBefore(dataDir_);
        engine_->LoadScene(scenes_list::kMainMenuIndex);
        // Long enough for the opening cover to go, and for the gameplay load that begins a second
        // after the menu opens to be held in async.
        RunSeconds(5.2);
        return *Vehicle_selection::instance.Get();
    }
    UiSystem& Ui() { return *engine_->GetSystem<UiSystem>(); }

    /// Names of the buttons a finger could press now.
    std::vector<std::string> Pressable() {
        std::vector<std::string> names;
        std::vector<UiNode> layout;
        Ui().BuildLayout(layout);
        for (const UiNode& n : layout) {
            auto* b = n.object->GetComponent<Button>();
            if (!b || !b->Interactable() || !b->IsActiveAndEnabled()) continue;
            // The hit test at the button's centre must give back this very object. A button behind
            // an open panel may still be enabled, but something else takes the press there, so it
            // drops out; that is how the quit panel can yield just its two answers.
            if (Ui().PressTargetAt(n.screenRect.Center()) == n.object)
                names.push_back(n.object->Name());
        }
        // Callers compare this with a sorted list, so the layout's order does not matter. Two
        // buttons of the same name would stay in twice and show up as a difference.
        std::sort(names.begin(), names.end());
        return names;
    }
    void Reach(const ScreenSpec& s) {
        for (const std::string& step : s.steps) {
            ASSERT_TRUE(Ui().PressButton(step)) << s.name << ": " << step;
            // The next step may name a button that this press has only just brought up, so the
            // menu gets a frame to react first.
            Frames(1);
        }
    }
};

TEST_F(MenuSceneTest, EveryFieldTheControllerReadsIsWired) {
    Vehicle_selection& vs = Open();
    const Ref<GameObject>* objects[] = {&vs.buy_button,
                                        &vs.not_enough_cash,
                                        &vs.car_select_button,
                                        &vs.Loading,
                                        &vs.MainMenuPanel,
                                        &vs.VehicleSelectionPanel,
                                        &vs.LevelSelectionPanel,
                                        &vs.LevelLockWarning,
                                        &vs.QuitPanel,
                                        &vs.DummyLoading,
                                        &vs.SoundOff,
                                        &vs.soundOn,
                                        &vs.LoadingAdvert,
                                        &vs.VideoAdPanel,
                                        &vs.VideoAdBtn,
                                        &vs.main_cam,
                                        &vs.tick,
                                        &vs.tick2,
                                        &vs.continue_button};
    for (const auto* o : objects) EXPECT_TRUE(*o) << "field " << (o - objects[0]);
    EXPECT_TRUE(vs.player_lookat);
    for (const Ref<Text>* t : {&vs.Cash_text, &vs.Price_text, &vs.VideosToWatch, &vs.VideosWatched,
                               &vs.total_coins, &vs.continue_label})
        EXPECT_TRUE(*t);
    EXPECT_TRUE(vs.VideosFillImg);
    EXPECT_TRUE(vs.BtnClick);
    EXPECT_TRUE(vs.audioSource);
    EXPECT_TRUE(vs.maincamera);
    EXPECT_EQ(vs.maincamera->GetGameObject(), vs.GetGameObject());
    ASSERT_EQ(vs.cars_in_garage.size(), 10u);
    ASSERT_EQ(vs.car_captions.size(), 10u);
    EXPECT_TRUE(vs.car_name && vs.car_detail);
    EXPECT_EQ(vs.car_name->GetText(), "TRAINER");
    for (const auto& car : vs.cars_in_garage) EXPECT_TRUE(car);
    // The sizes are asserted, not merely expected, because the loop below indexes up to 35 and
    // must not run on shorter arrays.
    ASSERT_EQ(vs.all_levels.size(), 36u);
    ASSERT_EQ(vs.Locks.size(), 36u);
    ASSERT_EQ(vs.level_stars.size(), 36u);
    for (size_t i = 0; i < 36; ++i) {
        // Index i belongs to level i + 1, so all_levels[8] must be "Level_To_Play 9". Its lock
        // must be a child of that same button, which catches two arrays wired in different orders.
        EXPECT_EQ(vs.all_levels[i]->GetGameObject()->Name(),
                  "Level_To_Play " + std::to_string(i + 1));
        EXPECT_EQ(vs.Locks[i]->Parent(), vs.all_levels[i]->GetGameObject());
    }
    for (const auto& mode : vs.modes) EXPECT_TRUE(mode);
    EXPECT_FALSE(vs.mode_locks[0]);  // the first page is always open
    EXPECT_TRUE(vs.mode_locks[1] && vs.mode_locks[2]);
}

TEST_F(MenuSceneTest, EachScreenOffersItsButtonsByTheirOperationNames) {
    for (const ScreenSpec& s : Screens()) {
        // Google Test has already called SetUp once and calls TearDown after the body, so the pair
        // goes in this order to stay balanced. Each row then starts from the main menu and not
        // from where the previous row's steps ended.
        TearDown();
        SetUp();
        Open();
        Reach(s);
        std::vector<std::string> expected = s.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Pressable(), expected) << s.name;
    }
}

TEST_F(MenuSceneTest, EveryScreenFitsEveryWindowShapeFromFourThreeToTwentyOneNine) {
    // The ratios run from 1024 / 768 = 1.33 to 2560 / 1080 = 2.37. Five sizes by eight screens
    // load the menu forty times.
    const std::pair<int, int> sizes[] = {
        {1024, 768}, {1280, 720}, {1280, 800}, {2560, 1080}, {800, 600}};
    for (auto [w, h] : sizes) {
        for (const ScreenSpec& s : Screens()) {
            TearDown();
            SetUp();
            Open(w, h);
            Reach(s);
            std::vector<UiNode> layout;
            Ui().BuildLayout(layout);
            std::vector<UiRect> buttons;
            for (const UiNode& n : layout) {
                if (!n.object->GetComponent<Button>()) continue;
                // Buttons covered by a panel are skipped, as they may lie beneath that panel's own
                // buttons and would count as overlaps.
                if (Ui().PressTargetAt(n.screenRect.Center()) != n.object) continue;
                const UiRect& r = n.screenRect;
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h)
                    << s.name << " at " << w << "x" << h << ": " << n.object->Name()
                    << " off screen";
                for (const UiRect& o : buttons) {
                    // Only buttons already kept are compared with r, so each pair is tested once.
                    // The strict signs let neighbours touch: one ending at x = 100 and one
                    // starting at 100 do not overlap, as 100 < 100 is false.
                    bool overlap = r.x < o.x + o.width && o.x < r.x + r.width &&
                                   r.y < o.y + o.height && o.y < r.y + r.height;
                    EXPECT_FALSE(overlap) << s.name << " at " << w << "x" << h << ": "
                                          << n.object->Name() << " overlaps another button";
                }
                buttons.push_back(r);
            }
        }
    }
}

TEST_F(MenuSceneTest, TheKeyboardReachesEveryButtonOfEveryScreen) {
    for (const ScreenSpec& s : Screens()) {
        TearDown();
        SetUp();
        Open();
        Reach(s);
        const std::set<std::string> all(s.buttons.begin(), s.buttons.end());
        // Tab, once round...
        std::set<std::string> seen;
        // Twice the count plus two goes round more than once wherever the selection starts: six
        // moves for the two quit buttons. Repeats vanish in the set, while a button from outside
        // the screen stays in it and fails the comparison.
        for (size_t i = 0; i < s.buttons.size() * 2 + 2; ++i) {
            if (GameObject* o = Ui().MoveSelection(UiMove::Next)) seen.insert(o->Name());
        }
        EXPECT_EQ(seen, all) << s.name;
        // ...and the D-pad or the arrows alone, from wherever the selection lands.
        ASSERT_NE(Ui().Selected(), nullptr) << s.name;
        EXPECT_EQ(test::ReachedByDirections(Ui(), Ui().Selected()), all) << s.name;
    }
}

TEST_F(MenuSceneTest, APlayerOnTheKeysLandsOnEachScreensFirstChoiceAndFindsTheWayBack) {
    // Seven levels are open but the stored level is 3, so finding level 7 selected in the grid
    // shows that the selection follows the unlocked count.
    Vehicle_selection& vs = Open(1920, 1080, 7);
    auto selected = [&] { return Ui().Selected() ? Ui().Selected()->Name() : "(none)"; };
    auto back = [&] {
        // Each call adds a source of its own with one tap, then runs two frames so the tap is read
        // and the selection has moved before the caller looks.
        Input::System()->AddSource<ScriptedInput>().Tap(KeyCode::Escape);
        Frames(2);
    };
    EXPECT_TRUE(Ui().ArrowKeysNavigate());
    Ui().MoveSelection(UiMove::Down);
    EXPECT_EQ(selected(), "Menu_To_Garage");
    ASSERT_TRUE(Ui().SubmitSelection());
    Frames(1);
    EXPECT_EQ(selected(), "garage_to_Level");
    ASSERT_TRUE(Ui().SubmitSelection());
    Frames(1);
    EXPECT_EQ(selected(), "Level_To_Play 7") << "the newest open level";
    back();
    ASSERT_TRUE(vs.VehicleSelectionPanel->ActiveSelf());
    EXPECT_EQ(selected(), "garage_to_Level") << "back where the grid was opened from";
    // From the garage the back key brings up the quit panel, not the main menu, so declining must
    // return the selection to the garage's button.
    back();
    ASSERT_TRUE(vs.QuitPanel->ActiveSelf());
    EXPECT_EQ(selected(), "Quit No") << "the safe answer first";
    ASSERT_TRUE(Ui().SubmitSelection());
    Frames(1);
    EXPECT_FALSE(vs.QuitPanel->ActiveSelf());
    EXPECT_FALSE(engine_->QuitRequested());
    EXPECT_EQ(selected(), "garage_to_Level");
}

// The menu prepares the gameplay scene a second after it opens, long before a level is
// chosen: what the scene says of the level must follow the choice, not the level stored then.
TEST_F(MenuSceneTest, TheGameplaySceneBuiltBehindTheMenuNamesTheLevelChosenAfterwards) {
    Vehicle_selection& vs = Open();  // level 3 was stored, and the scene built with it
    // Without a load already under way, the gameplay scene would be built after the choice and the
    // checks below would prove nothing.
    ASSERT_NE(vs.async, nullptr);
    vs.Level_To_Play(9);
    // A plain level opens one second after it is chosen; the extra tenth carries the run past the
    // switch, so the GameManager fetched next is the opened scene's.
    RunSeconds(1.1);
    GameManager* gm = GameManager::Instance.Get();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->GetCurrentLevelNumber(), 9);
    // An empty list would let the loop below pass without checking a single tag.
    ASSERT_FALSE(gm->level_tags.empty());
    for (const Ref<Text>& tag : gm->level_tags) EXPECT_EQ(tag->GetText(), "LEVEL 9");
    EXPECT_EQ(gm->success_line->GetText(), "Congratulations Captain! terrorist got arrested.");
    EXPECT_FALSE(gm->tutorial_button->ActiveSelf()) << "level 9 has no tutorial to replay";
    EXPECT_TRUE(gm->objective_button->ActiveSelf());
}

// Chosen after the scene was built for another level, the first level still gets its
// replay-tutorial button on the pause panel.
TEST_F(MenuSceneTest, TheTutorialLevelChosenAfterTheBuildKeepsItsTutorialButton) {
    Vehicle_selection& vs = Open();
    ASSERT_NE(vs.async, nullptr);
    // The scene was built with level 3 stored, so both buttons must follow this later choice:
    // tutorial shown and objective hidden, the reverse of level 9.
    vs.Level_To_Play(1);
    RunSeconds(1.1);
    GameManager* gm = GameManager::Instance.Get();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->tutorial_button->ActiveSelf());
    EXPECT_FALSE(gm->objective_button->ActiveSelf());
}

TEST_F(MenuSceneTest, TheKeyboardPlaysALevelFromTheMainMenu) {
    Vehicle_selection& vs = Open();
    auto selectAndSubmit = [&](const std::string& name) {
        // Sixty moves go more than three times round the nineteen buttons of the first level page,
        // the fullest screen used here. The loop also ends when the name never comes up, so the
        // asserts after it decide whether it was found.
        for (int i = 0; i < 60; ++i) {
            GameObject* o = Ui().MoveSelection(UiMove::Next);
            if (o && o->Name() == name) break;
        }
        ASSERT_NE(Ui().Selected(), nullptr) << name;
        ASSERT_EQ(Ui().Selected()->Name(), name);
        ASSERT_TRUE(Ui().SubmitSelection()) << name;
        Frames(1);
    };
    selectAndSubmit("Menu_To_Garage");
    EXPECT_TRUE(vs.VehicleSelectionPanel->ActiveSelf());
    selectAndSubmit("garage_to_Level");
    EXPECT_TRUE(vs.LevelSelectionPanel->ActiveSelf());
    selectAndSubmit("Level_To_Play 2");
    RunSeconds(1.1);
    EXPECT_EQ(engine_->ActiveScene()->BuildIndex(), scenes_list::kGameplayIndex);
}

}  // namespace
}  // namespace bv::scenes
