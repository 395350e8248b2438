// The keyboard and controller selection: moving it, its first pick, held directions, and
// how it follows panels that come and go.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/time/time.h"
#include "platform/ui/play_area.h"
#include "support/ui_fixture.h"

namespace bv::test {
namespace {

// A 3x3 grid of buttons "r<row>c<col>", row 0 on top, 300 units apart across and 200 down.
class UiSelectionTest : public UiTest {
protected:
    void MakeGrid(GameObject* parent) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                std::string name = "r" + std::to_string(row) + "c" + std::to_string(col);
                grid_[name] = MakeButton(name, parent, {(col - 1) * 300.0f, (1 - row) * 200.0f});
            }
        }
    }
    std::string NameOf(const GameObject* o) const { return o ? o->Name() : "(none)"; }

    using Grid = std::map<std::string, GameObject*>;
    Grid grid_;
};

TEST_F(UiSelectionTest, MovesToTheNearestPressableButtonThatWay) {
    auto off = [](const char* name) { return [name](Grid& g) { g[name]->SetActive(false); }; };
    auto dull = [](const char* name) {
        return [name](Grid& g) { g[name]->GetComponent<Button>()->SetInteractable(false); };
    };
    struct Case {
        const char* from;  // null: nothing selected yet
        UiMove move;
        const char* to;
        std::function<void(Grid&)> change = nullptr;
    };
    const std::vector<Case> cases = {
        {nullptr, UiMove::Down, "r0c0"},  // the first press only picks, top left
        {nullptr, UiMove::Next, "r0c1", dull("r0c0")},
        {"r1c1", UiMove::Up, "r0c1"},
        {"r1c1", UiMove::Down, "r2c1"},
        {"r1c1", UiMove::Left, "r1c0"},
        {"r1c1", UiMove::Right, "r1c2"},
        {"r0c0", UiMove::Up, "r0c0"},  // nothing that way: it stays
        {"r2c0", UiMove::Right, "r2c1"},
        // The straight neighbour beyond a gap beats the diagonal ones next to it.
        {"r1c0", UiMove::Right, "r1c2", off("r1c1")},
        {"r0c0", UiMove::Right, "r0c2", dull("r0c1")},
        // Nothing straight ahead: the nearer diagonal one.
        {"r1c0", UiMove::Right, "r0c1",
         [](Grid& g) {
             for (const char* n : {"r1c1", "r1c2"}) g[n]->SetActive(false);
         }},
        // Within 45 degrees of the way comes first, even when farther.
        {"r2c0", UiMove::Up, "r0c1",
         [](Grid& g) {
             for (const char* n : {"r1c0", "r0c0"}) g[n]->SetActive(false);
         }},
        {"r0c2", UiMove::Next, "r1c0"},
        {"r2c2", UiMove::Next, "r0c0"},  // wraps
        {"r0c0", UiMove::Previous, "r2c2"},
        {"r0c0", UiMove::Next, "r0c2", off("r0c1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from ? c.from : "nothing") + " -> " + c.to);
        GameObject* root = GameObject::Create("Grid", canvas_);
        MakeGrid(root);
        if (c.change) c.change(grid_);
        if (c.from) {
            ASSERT_TRUE(Ui().Select(grid_[c.from]));
        }
        EXPECT_EQ(NameOf(Ui().MoveSelection(c.move)), c.to);
        EXPECT_EQ(NameOf(Ui().Selected()), c.to);
        GameObject::Destroy(root);
        Frames(1);
    }
}

TEST_F(UiSelectionTest, ACoveringPanelKeepsTheSelectionToItsButtons) {
    MakeGrid(canvas_);
    // A small card over the HUD, without a shade: the first pick is on it, and the HUD's
    // buttons it leaves uncovered can still be reached.
    GameObject* card = GameObject::Create("Card", canvas_);
    Place(card, {0, -450}, {700, 160});
    card->AddComponent<Image>();
    MakeButton("Ok", card, {-150, 0});
    MakeButton("Cancel", card, {150, 0});
    EXPECT_EQ(NameOf(Ui().MoveSelection(UiMove::Down)), "Ok");
    EXPECT_EQ(NameOf(Ui().MoveSelection(UiMove::Up)), "r2c0");  // r2c1 is under the card
    card->SetActive(false);

    // A full-screen pause panel on a higher canvas: the HUD's selection is covered, and the
    // frame after the panel came up its first button is selected.
    ASSERT_TRUE(Ui().Select(grid_["r1c1"]));
    GameObject* panels = MakeCanvas("Panels", 10);
    GameObject* pause = GameObject::Create("Pause", panels);
    pause->AddComponent<Image>();  // the shade over everything
    MakeButton("Resume", pause, {0, 150});
    MakeButton("Home", pause, {0, -150});
    EXPECT_EQ(Ui().Selected(), nullptr);
    Frames(1);
    EXPECT_EQ(NameOf(Ui().Selected()), "Resume");
    for (UiMove m : {UiMove::Left, UiMove::Right, UiMove::Up}) {
        EXPECT_EQ(NameOf(Ui().MoveSelection(m)), "Resume");
    }
    EXPECT_EQ(NameOf(Ui().MoveSelection(UiMove::Down)), "Home");
    EXPECT_EQ(NameOf(Ui().MoveSelection(UiMove::Next)), "Resume");  // wraps within the panel
    EXPECT_FALSE(Ui().Select(grid_["r0c0"]));

    // Once the panel goes, the selection is back on the button it was on when the panel
    // came up.
    pause->SetActive(false);
    Frames(1);
    EXPECT_EQ(NameOf(Ui().Selected()), "r1c1");
    EXPECT_EQ(NameOf(Ui().MoveSelection(UiMove::Right)), "r1c2");
}

TEST_F(UiSelectionTest, SubmitClicksOnceAsATapWould) {
    GameObject* go = MakeButton("Go", canvas_);
    GameObject* other = MakeButton("Other", canvas_, {400, 0});
    Button* b = go->GetComponent<Button>();
    EXPECT_FALSE(Ui().SubmitSelection());  // nothing selected

    ASSERT_TRUE(Ui().Select(go));
    ASSERT_TRUE(Ui().PressSelection());
    EXPECT_TRUE(b->IsPressed());
    EXPECT_TRUE(clicks_.empty());
    EXPECT_TRUE(Ui().ReleaseSelection());
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Go"}));
    EXPECT_FALSE(Ui().ReleaseSelection());  // lifted already

    clicks_.clear();
    EXPECT_TRUE(Ui().SubmitSelection());
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Go"}));
    EXPECT_EQ(NameOf(Ui().Selected()), "Go");  // the selection stays for the next press

    // Switched to not interactable: no click, and the selection goes.
    clicks_.clear();
    b->SetInteractable(false);
    EXPECT_FALSE(Ui().SubmitSelection());
    EXPECT_EQ(Ui().Selected(), nullptr);
    // ...also when it happens while held down.
    b->SetInteractable(true);
    ASSERT_TRUE(Ui().Select(go));
    ASSERT_TRUE(Ui().PressSelection());
    b->SetInteractable(false);
    EXPECT_FALSE(Ui().ReleaseSelection());
    EXPECT_TRUE(clicks_.empty());

    // A finger on the screen takes the selection away; its own tap clicks as usual.
    ASSERT_TRUE(Ui().Select(other));
    Tap({1360, 540});
    EXPECT_EQ(Ui().Selected(), nullptr);
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Other"}));
    EXPECT_EQ(Ui().PressCount(), 0);
}

TEST_F(UiSelectionTest, ADestroyedSelectionIsDroppedSafely) {
    GameObject* go = MakeButton("Go", canvas_);
    MakeButton("Other", canvas_, {400, 0});
    ASSERT_TRUE(Ui().Select(go));
    ASSERT_TRUE(Ui().PressSelection());
    GameObject::Destroy(go);
    EXPECT_EQ(Ui().Selected(), nullptr);  // going, already not pressable
    Frames(1);
    EXPECT_FALSE(Ui().ReleaseSelection());
    EXPECT_FALSE(Ui().SubmitSelection());
    EXPECT_EQ(NameOf(Ui().MoveSelection(UiMove::Left)), "Other");
    EXPECT_TRUE(clicks_.empty());

    // The scene going takes the selection with it.
    ASSERT_TRUE(Ui().SubmitSelection());
    Ui().OnSceneEnding();
    EXPECT_EQ(Ui().Selected(), nullptr);
}

/// A panel whose shade covers the whole screen, as the game's pop-ups do.
GameObject* ShadedPanel(GameObject* canvas, const char* name) {
    GameObject* panel = GameObject::Create(name, canvas);
    panel->AddComponent<Image>();
    return panel;
}

// A confirmation's safe answer is its first choice: the first move picks it, wherever it
// sits; without one the first move picks the top-left button.
TEST_F(UiSelectionTest, TheFirstMovePicksThePanelsFirstChoice) {
    MakeGrid(canvas_);
    GameObject* panels = MakeCanvas("Panels", 10);
    GameObject* quit = ShadedPanel(panels, "Quit");
    MakeButton("Yes", quit, {-170, 0});
    MakeButton("No", quit, {170, 0})->GetComponent<Button>()->SetFirstSelected(true);
    for (UiMove m : {UiMove::Next, UiMove::Down, UiMove::Left}) {
        Ui().ClearSelection();
        EXPECT_EQ(NameOf(Ui().MoveSelection(m)), "No");
    }
    // A first choice that cannot be pressed now gives way to the top-left button.
    grid_["r0c1"]->GetComponent<Button>()->SetFirstSelected(true);
    quit->SetActive(false);
    grid_["r0c1"]->GetComponent<Button>()->SetInteractable(false);
    Ui().ClearSelection();
    EXPECT_EQ(NameOf(Ui().MoveSelection(UiMove::Next)), "r0c0");
}

// While keys are in charge a panel that comes up gets its first choice selected; closing
// it puts the selection back on the control that opened it, also when the panel first
// gave way to another one. With the mouse in charge nothing is selected for the player.
TEST_F(UiSelectionTest, PanelsSelectTheirFirstChoiceAndGiveTheSelectionBack) {
    GameObject* menu = GameObject::Create("Menu", canvas_);
    MakeGrid(menu);
    GameObject* panels = MakeCanvas("Panels", 10);
    GameObject* settings = ShadedPanel(panels, "Settings");
    MakeButton("Sound", settings, {0, 150});
    MakeButton("Close", settings, {0, -150})->GetComponent<Button>()->SetFirstSelected(true);
    GameObject* confirm = ShadedPanel(panels, "Confirm");
    MakeButton("Sure", confirm, {0, 0});
    settings->SetActive(false);
    confirm->SetActive(false);

    ASSERT_TRUE(Ui().Select(grid_["r1c2"]));
    Frames(1);
    settings->SetActive(true);  // as the click on r1c2 would
    EXPECT_EQ(Ui().Selected(), nullptr);
    Frames(1);
    EXPECT_EQ(NameOf(Ui().Selected()), "Close");
    // The settings give way to the confirmation, which goes in turn: back to r1c2.
    ASSERT_EQ(NameOf(Ui().MoveSelection(UiMove::Up)), "Sound");
    settings->SetActive(false);
    confirm->SetActive(true);
    Frames(1);
    EXPECT_EQ(NameOf(Ui().Selected()), "Sure");
    confirm->SetActive(false);
    Frames(1);
    EXPECT_EQ(NameOf(Ui().Selected()), "r1c2");

    // A click hands the screen to the mouse: panels then come and go without a selection.
    Tap({960 + 300, 540});
    EXPECT_FALSE(Ui().KeysInCharge());
    settings->SetActive(true);
    Frames(1);
    EXPECT_EQ(Ui().Selected(), nullptr);
    settings->SetActive(false);
    Frames(1);
    EXPECT_EQ(Ui().Selected(), nullptr);
    // Any key gives it back to the keys: the next panel selects its first choice.
    Input::System()->AddSource<ScriptedInput>().Tap(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Ui().KeysInCharge());
    settings->SetActive(true);
    Frames(1);
    EXPECT_EQ(NameOf(Ui().Selected()), "Close");
}

// A play area keeps the arrows for the game while it is shown and nothing covers its middle,
// and never has a button picked for the player; a menu (no play area) lends them to the
// selection.
TEST_F(UiSelectionTest, ThePlayAreaKeepsTheArrowsUntilAPanelCoversIt) {
    EXPECT_FALSE(Ui().ArrowKeysNavigate()) << "no button to move to";
    GameObject* hud = GameObject::Create("GamePlay", canvas_);
    MakeButton("Pause", hud, {-800, 450});
    EXPECT_TRUE(Ui().ArrowKeysNavigate()) << "a menu";
    PlayArea* area = hud->AddComponent<PlayArea>();
    EXPECT_FALSE(Ui().ArrowKeysNavigate()) << "flying";
    // Something of the HUD's own in the middle (a message) leaves it flying.
    GameObject* banner = GameObject::Create("Banner", hud);
    Place(banner, {0, 0}, {800, 100});
    banner->AddComponent<Image>();
    EXPECT_FALSE(Ui().ArrowKeysNavigate());

    GameObject* panels = MakeCanvas("Panels", 10);
    GameObject* pause = ShadedPanel(panels, "Pause");
    MakeButton("Resume", pause);
    EXPECT_TRUE(Ui().ArrowKeysNavigate()) << "a panel over it";
    pause->SetActive(false);
    hud->SetActive(false);
    MakeButton("Menu Button", canvas_);
    EXPECT_TRUE(Ui().ArrowKeysNavigate()) << "hidden";
    hud->SetActive(true);
    area->SetEnabled(false);
    EXPECT_TRUE(Ui().ArrowKeysNavigate()) << "switched off";
    area->SetEnabled(true);

    // Keys in charge as the HUD comes up: nothing is picked, so A stays the game's.
    GameObject::Destroy(GameObject::Find("Menu Button"));
    ASSERT_TRUE(Ui().Select(GameObject::Find("Pause")));
    Ui().ClearSelection();
    hud->SetActive(false);
    Frames(1);
    hud->SetActive(true);
    Frames(1);
    EXPECT_EQ(Ui().Selected(), nullptr);
}

// A held direction moves at once, again after the delay, then at a steady rate on real
// time, so a paused game repeats too; letting go stops it.
TEST_F(UiSelectionTest, AHeldDirectionRepeatsAfterADelayThenSteadily) {
    for (int i = 0; i < 12; ++i) {
        GameObject* b = MakeButton("b" + std::to_string(i), canvas_);
        Place(b, {-825.0f + 150.0f * static_cast<float>(i), 0}, {120, 100});
    }
    Time::SetTimeScale(0.0f);
    ASSERT_TRUE(Ui().Select(GameObject::Find("b0")));
    Ui().HoldMove(UiMove::Right, true);
    EXPECT_EQ(NameOf(Ui().Selected()), "b1");
    // 1/60 s frames: the delay (0.4 s) ends in frame 24, then a step every 6 frames.
    struct Step {
        int frames;
        const char* at;
    } steps[] = {{23, "b1"}, {3, "b2"}, {3, "b2"}, {3, "b3"}, {24, "b7"}};
    int frame = 0;
    for (const Step& s : steps) {
        Frames(s.frames);
        frame += s.frames;
        EXPECT_EQ(NameOf(Ui().Selected()), s.at) << "after frame " << frame;
    }
    Ui().HoldMove(UiMove::Right, false);
    Frames(30);
    EXPECT_EQ(NameOf(Ui().Selected()), "b7");
    // Two keys on one direction: it repeats until the last is let go.
    Ui().HoldMove(UiMove::Left, true);
    Ui().HoldMove(UiMove::Left, true);
    Ui().HoldMove(UiMove::Left, false);
    Frames(25);
    EXPECT_EQ(NameOf(Ui().Selected()), "b4");
    Ui().ReleaseMoves();
    Frames(30);
    EXPECT_EQ(NameOf(Ui().Selected()), "b4");
}

}  // namespace
}  // namespace bv::test
