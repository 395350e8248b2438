// Every panel over the flight, worked with the selection alone (a controller's D-pad, or Tab,
// and A / Enter) at the window shapes the game supports: nothing strands a player without a
// mouse, and what the selection reaches is what a finger would hit.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "mission/game_manager.h"
#include "platform/app/screen.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"
#include "support/engine_fixture.h"
#include "support/selection_walk.h"
#include "tools/mission_run.h"

namespace bv::scenes {
namespace {

struct PanelCase {
    const char* name;
    /// Brings the panel up as the game does.
    std::function<void(GameManager&)> show;
    /// The button selected as it comes up: its safe or forward answer.
    const char* first;
    int level = 3;
};

const PanelCase kPanels[] = {
    {"Pause", [](GameManager& gm) { gm.Pause_Resume(); }, "Pause_Resume"},
    // The tutorial level's pause panel has a row more.
    {"Pause", [](GameManager& gm) { gm.Pause_Resume(); }, "Pause_Resume", 1},
    {"Quit Panel", [](GameManager& gm) { gm.Quit(); }, "Quit"},
    {"Mission Complete",
     [](GameManager& gm) {
         gm.GamePlay->SetActive(false);
         gm.MC_Panel->SetActive(true);
     },
     "WinAd"},
    {"Mission Failed",
     [](GameManager& gm) {
         gm.GamePlay->SetActive(false);
         gm.MF_Panel->SetActive(true);
     },
     "FailAD"},
    {"Rate Us", [](GameManager& gm) { gm.RateUsPopUP->SetActive(true); }, "rateUspopUp_close"},
    {"Level Select", [](GameManager& gm) { gm.active_screen(); }, "level_selection 1"},
};

struct WindowSize {
    int width, height;
};
// 4:3, 16:9 and 21:9.
const WindowSize kSizes[] = {{1024, 768}, {1280, 720}, {2560, 1080}};

class PanelNavigation : public test::EngineTest {
protected:
    void TearDown() override {
        Screen::SetSize(1920, 1080);
        EngineTest::TearDown();
    }
    UiSystem& Ui() { return *engine_->GetSystem<UiSystem>(); }
    static std::string NameOf(const GameObject* o) { return o ? o->Name() : "(none)"; }

    /// The buttons of the panel a player could use: shown and interactable.
    static std::vector<GameObject*> ButtonsOn(GameObject& panel) {
        std::vector<GameObject*> out;
        for (Button* b : panel.GetComponentsInChildren<Button>()) {
            if (b->IsActiveAndEnabled() && b->Interactable()) out.push_back(b->GetGameObject());
        }
        return out;
    }
};

TEST_F(PanelNavigation, EveryButtonOfEveryPanelIsReachedAndPressedWithTheSelectionAlone) {
    for (const WindowSize& size : kSizes) {
        for (const PanelCase& c : kPanels) {
            SCOPED_TRACE(std::string(c.name) + " of level " + std::to_string(c.level) + " at " +
                         std::to_string(size.width) + "x" + std::to_string(size.height));
            TearDown();
            SetUp();
            Screen::SetSize(size.width, size.height);
            engine_->SetBuildList(BuildList());
            tools::StartMission(*engine_, c.level, 0);
            Frames(3);
            GameManager* gm = GameManager::Instance.Get();
            ASSERT_NE(gm, nullptr);
            // A controller player on the HUD: the Pause button selected.
            while (NameOf(Ui().Selected()) != "Pause_Resume") Ui().MoveSelection(UiMove::Next);
            c.show(*gm);
            GameObject* panel = GameObject::Find(c.name);
            ASSERT_NE(panel, nullptr);
            ASSERT_TRUE(panel->ActiveInHierarchy());
            Frames(1);
            EXPECT_EQ(NameOf(Ui().Selected()), c.first);

            // Every button lies on the screen and takes a finger at its centre.
            const std::vector<GameObject*> buttons = ButtonsOn(*panel);
            ASSERT_FALSE(buttons.empty());
            std::set<std::string> all;
            for (GameObject* b : buttons) {
                UiNode node;
                ASSERT_TRUE(Ui().ScreenRectOf(*b, node)) << b->Name();
                const UiRect& r = node.screenRect;
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= size.width &&
                            r.y + r.height <= size.height)
                    << b->Name() << " off the screen";
                EXPECT_EQ(Ui().PressTargetAt(r.Center()), b) << b->Name();
                all.insert(b->Name());
            }
            // The D-pad alone reaches all of them from the first choice...
            ASSERT_NE(Ui().Selected(), nullptr);
            EXPECT_EQ(test::ReachedByDirections(Ui(), Ui().Selected()), all);
            // ...and so does Tab, each once round.
            std::vector<std::string> tabbed;
            ASSERT_TRUE(Ui().Select(GameObject::Find(c.first)));
            do {
                tabbed.push_back(NameOf(Ui().Selected()));
                Ui().MoveSelection(UiMove::Next);
            } while (NameOf(Ui().Selected()) != c.first && tabbed.size() <= all.size());
            EXPECT_EQ(std::set<std::string>(tabbed.begin(), tabbed.end()), all);
            EXPECT_EQ(tabbed.size(), all.size());
            // Enter / A takes each of them down (let go off it, so nothing leaves the scene).
            for (GameObject* b : buttons) {
                ASSERT_TRUE(Ui().Select(b));
                EXPECT_TRUE(Ui().PressSelection()) << b->Name();
                EXPECT_TRUE(b->GetComponent<Button>()->IsPressed()) << b->Name();
                Ui().ReleaseSelection(true);
            }
        }
    }
}

// A player on the keys starts a mission: nothing on the HUD is picked for them, so A stays
// the air brakes, and the arrows fly. On the tutorial level, a plain one and a cargo level.
TEST_F(PanelNavigation, AMissionStartsWithNothingSelectedAndTheArrowsFlying) {
    for (int level : {1, 3, 26}) {
        SCOPED_TRACE("level " + std::to_string(level));
        TearDown();
        SetUp();
        engine_->SetBuildList(BuildList());
        auto& keys = engine_->GetOrAddSystem<InputSystem>().AddSource<ScriptedInput>();
        keys.Tap(KeyCode::Space);
        tools::StartMission(*engine_, level, 0);
        Frames(3);
        ASSERT_TRUE(Ui().KeysInCharge());
        RunSeconds(12.0);  // past the opening messages and the first task buttons
        EXPECT_EQ(Ui().Selected(), nullptr);
        EXPECT_FALSE(Ui().ArrowKeysNavigate());
    }
}

// The quit panel that the back key brings up: Enter at once keeps the player flying.
TEST_F(PanelNavigation, TheBackKeyThenEnterOnTheQuitPanelStaysInTheGame) {
    engine_->SetBuildList(BuildList());
    tools::StartMission(*engine_, 3, 0);
    Frames(3);
    GameManager& gm = *GameManager::Instance.Get();
    auto& keys = engine_->GetOrAddSystem<InputSystem>().AddSource<ScriptedInput>();
    keys.Tap(KeyCode::Escape);
    Frames(2);
    ASSERT_TRUE(gm.QuitPanel->ActiveSelf());
    EXPECT_EQ(NameOf(Ui().Selected()), "Quit");
    ASSERT_TRUE(Ui().SubmitSelection());
    EXPECT_FALSE(gm.QuitPanel->ActiveSelf());
    EXPECT_FALSE(engine_->QuitRequested());
    Frames(1);
    EXPECT_EQ(Ui().Selected(), nullptr) << "nothing was selected in flight";
}

}  // namespace
}  // namespace bv::scenes
