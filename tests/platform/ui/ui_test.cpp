/*
 * Drives the UI system through the UiTest fixture and checks layout, hit testing, presses and
 * control values. A test builds objects below a canvas, feeds in taps, scripted touches or direct
 * pointer calls, and reads the result from the click list, the press state or the log. Canvas
 * positions have y pointing up while screen positions count y down from the top left, so expected
 * screen numbers are flipped. Clicks pile up in clicks_ during a test, so a test that loops over
 * cases has to clear or check the list in each round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/app/screen.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"
#include "support/ui_fixture.h"

namespace bv::test {
namespace {

TEST_F(UiTest, LaysOutAnchorsPivotsAndScalesOnAScaledScreen) {
    Screen::SetSize(960, 540);  // half the reference: 0.5 pixels per canvas unit
    GameObject* panel = GameObject::Create("Panel", canvas_);
    auto* prt = panel->AddComponent<RectTransform>();
    prt->SetAnchors({0, 0}, {0.5f, 1});  // the left half, inset by 100 units on each side
    // A negative size delta shrinks a stretched box: 960 - 200 = 760 by 1080 - 200 = 880 canvas
    // units, centred between the anchors.
    prt->SetSizeDelta({-200, -200});
    GameObject* corner = GameObject::Create("Corner", panel);
    auto* crt = Place(corner, {10, -10}, {100, 50});
    crt->SetAnchors({0, 1}, {0, 1});  // top left of the panel, hanging from its top left corner
    crt->SetPivot({0, 1});
    GameObject* grown = GameObject::Create("Grown", panel);
    Place(grown, {0, 0}, {100, 100});
    grown->GetTransform().SetLocalScale({2, 2, 1});
    GameObject* inner = GameObject::Create("Inner", grown);
    Place(inner, {25, 0}, {10, 10});

    UiNode n;
    ASSERT_TRUE(Ui().ScreenRectOf(*panel, n));
    // The panel spans canvas x 100 to 860 and y 100 to 980. Halved and flipped, its top edge is
    // 540 - 490 = 50 pixels.
    EXPECT_EQ(n.screenRect, (UiRect{50, 50, 380, 440}));
    ASSERT_TRUE(Ui().ScreenRectOf(*corner, n));
    // Left is 100 + 10 = 110 and top is 980 - 10 = 970 in canvas units, which gives 55 and 540 -
    // 485 = 55 in pixels.
    EXPECT_EQ(n.screenRect, (UiRect{55, 55, 50, 25}));
    // The panel's centre is canvas (480, 540); a 2x scale doubles the box and its children.
    ASSERT_TRUE(Ui().ScreenRectOf(*grown, n));
    // Doubled to 200 units, the box reaches from canvas x 380 to 580 and y 440 to 640, so its top
    // is at 540 - 320 = 220 pixels.
    EXPECT_EQ(n.screenRect, (UiRect{190, 220, 100, 100}));
    // The node's scale is the canvas scale times the local scale: 0.5 * 2 = 1.
    EXPECT_FLOAT_EQ(n.scale, 1.0f);
    ASSERT_TRUE(Ui().ScreenRectOf(*inner, n));
    // The parent's scale applies to both offset and size: the centre moves 25 * 2 = 50 units to
    // canvas x 530, and the box of 20 units covers 10 pixels starting at 260.
    EXPECT_EQ(n.screenRect, (UiRect{260, 265, 10, 10}));

    Canvas* c = canvas_->GetComponent<Canvas>();
    Vector2 screen{960, 540};
    // 100 units up are 50 pixels above the bottom edge, so y is 540 - 50 = 490; the conversion
    // back must return the same point.
    EXPECT_EQ(c->CanvasToScreen({100, 100}, screen), (Vector2{50, 490}));
    EXPECT_EQ(c->ScreenToCanvas({50, 490}, screen), (Vector2{100, 100}));

    // The corner itself stays active; switching off its parent is enough to leave it without a
    // screen rectangle.
    panel->SetActive(false);
    EXPECT_FALSE(Ui().ScreenRectOf(*corner, n));
}

// A screen of another shape than the reference: the blend gives up room along one side,
// the expanding mode keeps the whole reference and adds room along the other.
TEST_F(UiTest, CanvasScaleFollowsItsModeOnScreensOfOtherShapes) {
    Canvas* c = canvas_->GetComponent<Canvas>();
    struct Case {
        CanvasScaleMode mode;
        Vector2 screen;
        float scale;
        Vector2 canvas;  // the canvas's size in its own units
    };
    // ScaleWithScreenSize takes the geometric mean of the two ratios to the 1920x1080 reference:
    // 2400x1080 gives sqrt(1.25 * 1). ExpandToScreen takes the smaller ratio: 1024x768 gives
    // min(0.533, 0.711) = 0.533, and the canvas height grows to 768 / 0.533 = 1440 units.
    const Case cases[] = {
        {CanvasScaleMode::ScaleWithScreenSize, {1920, 1080}, 1.0f, {1920, 1080}},
        {CanvasScaleMode::ScaleWithScreenSize,
         {2400, 1080},
         std::sqrt(1.25f),
         {2400 / std::sqrt(1.25f), 1080 / std::sqrt(1.25f)}},
        {CanvasScaleMode::ExpandToScreen, {1920, 1080}, 1.0f, {1920, 1080}},
        {CanvasScaleMode::ExpandToScreen, {3840, 2160}, 2.0f, {1920, 1080}},
        {CanvasScaleMode::ExpandToScreen, {2400, 1080}, 1.0f, {2400, 1080}},  // a wide phone
        {CanvasScaleMode::ExpandToScreen, {1024, 768}, 1024.0f / 1920.0f, {1920, 1440}},  // 4:3
    };
    for (const Case& k : cases) {
        c->SetScaleMode(k.mode);
        EXPECT_FLOAT_EQ(c->ScaleFor(k.screen), k.scale) << k.screen.x << "x" << k.screen.y;
        // The canvas size is the screen divided by the scale, so it is compared with a small
        // tolerance to allow for rounding.
        const UiRect r = c->RectFor(k.screen);
        EXPECT_NEAR(r.width, k.canvas.x, 0.01f) << k.screen.x << "x" << k.screen.y;
        EXPECT_NEAR(r.height, k.canvas.y, 0.01f) << k.screen.x << "x" << k.screen.y;
    }
}

// Two buttons on top of each other: what reaches the lower one as the upper one changes.
TEST_F(UiTest, TopmostControlTakesThePress) {
    struct Case {
        const char* what;
        // Applied after both buttons exist and before the tap; clicks lists the names expected
        // from that one tap.
        std::function<void(GameObject* top, GameObject* bottom)> change;
        std::vector<std::string> clicks;
    };
    const std::vector<Case> cases = {
        {"later sibling draws over", [](GameObject*, GameObject*) {}, {"Top"}},
        {"inactive top", [](GameObject* t, GameObject*) { t->SetActive(false); }, {"Bottom"}},
        {"top's image switched off",
         [](GameObject* t, GameObject*) { t->GetComponent<Image>()->SetEnabled(false); },
         {"Bottom"}},
        {"top's image not a raycast target",
         [](GameObject* t, GameObject*) { t->GetComponent<Image>()->SetRaycastTarget(false); },
         {"Bottom"}},
        // Still seen, so it shields what is below, but nothing takes its press.
        {"top's button switched off",
         [](GameObject* t, GameObject*) { t->GetComponent<Button>()->SetEnabled(false); },
         {}},
        {"top not interactable",
         [](GameObject* t, GameObject*) { t->GetComponent<Button>()->SetInteractable(false); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a root of its own, so a change made to one pair of buttons cannot leak
        // into the next pair.
        GameObject* root = GameObject::Create("Root", canvas_);
        GameObject* bottom = MakeButton("Bottom", root);
        GameObject* top = MakeButton("Top", root, {50, 0});
        c.change(top, bottom);
        // Without this the clicks of earlier cases would count against this one.
        clicks_.clear();
        Tap({1000, 540});  // inside both
        EXPECT_EQ(clicks_, c.clicks);
        GameObject::Destroy(root);
        // Gives the destroyed root a frame to go, so its buttons do not lie under the next case's
        // tap.
        Frames(1);
    }
}

TEST_F(UiTest, HigherSortingOrderIsHitFirstAndDisabledCanvasHides) {
    // Made before Overlay and with order 5 against 2, so creation order alone would put it below
    // Overlay.
    GameObject* front = MakeCanvas("Front", 5);  // made later but sorted above anyway
    MakeButton("Back", canvas_);
    GameObject* overlay = MakeCanvas("Overlay", 2);
    MakeButton("Over", overlay);
    MakeButton("Front", front);
    Tap({960, 540});
    front->GetComponent<Canvas>()->SetEnabled(false);
    Tap({960, 540});
    overlay->SetActive(false);
    Tap({960, 540});
    // One click per tap: each time the front layer is taken away, the next lower one receives the
    // press at the same point.
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Front", "Over", "Back"}));

    // A nested canvas switched off hides its part of the tree only.
    GameObject* map = GameObject::Create("Map", canvas_);
    map->AddComponent<Canvas>()->SetEnabled(false);
    MakeButton("Hidden", map, {0, 300});
    // Canvas y grows upwards, so the button placed at +300 lies at screen y 540 - 300 = 240. The
    // second check shows that the outer canvas still answers at its centre.
    EXPECT_EQ(Ui().RaycastTop({960, 240}), nullptr);
    EXPECT_NE(Ui().RaycastTop({960, 540}), nullptr);
}

TEST_F(UiTest, LabelsAndChildImagesPassThePressToTheirButton) {
    GameObject* b = MakeButton("Play", canvas_);
    GameObject* label = GameObject::Create("Label", b);
    label->AddComponent<Text>()->SetText("PLAY");  // fills the button
    GameObject* icon = GameObject::Create("Icon", b);
    Place(icon, {60, 0}, {40, 40});
    icon->AddComponent<Image>();
    // The label covers this point but the hit is the button's own object, so the text does not
    // take the ray.
    EXPECT_EQ(Ui().RaycastTop({960, 540}), b);
    EXPECT_EQ(Ui().RaycastTop({1020, 540}), icon);
    // The ray stops at the icon, while the press target is found by going up from it to the button
    // that holds it.
    EXPECT_EQ(Ui().PressTargetAt({1020, 540}), b);
    Tap({1020, 540});
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Play"}));
}

TEST_F(UiTest, TouchesClickOnlyWhenLiftedOverTheButtonTheyPressed) {
    GameObject* go = MakeButton("Go", canvas_);
    MakeButton("Other", canvas_, {400, 0});
    Button* b = go->GetComponent<Button>();
    // Each NextFrame() moves the script on by one frame, so the Frames(1) calls below step through
    // down, move, slide off and lift one at a time.
    auto& script = Input::System()->AddSource<ScriptedInput>();
    script.TouchDown(0, {960, 540});
    script.NextFrame().TouchMove(0, {1000, 550});
    script.NextFrame().TouchMove(0, {1360, 540});  // off onto the other button
    script.NextFrame().TouchUp(0, {1360, 540});
    Frames(1);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(b->CurrentTint(), b->Colors().pressedColor);
    Frames(1);
    // A move of 40 by 10 pixels that stays on the button keeps the press.
    EXPECT_TRUE(b->IsPressed());
    Frames(1);
    EXPECT_FALSE(b->IsPressed());  // still held, but no longer over it
    Frames(1);
    // Neither button clicks: the first was left before the lift, and the second never received the
    // touch down.
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(Ui().PressCount(), 0);

    // A drag that starts and ends on the button counts as a click, even though the finger moved.
    script.Drag(1, {960, 540}, {990, 560}, 3);
    Frames(5);
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Go"}));
    EXPECT_EQ(b->CurrentTint(), b->Colors().normalColor);
    b->SetInteractable(false);
    // The tint follows the flag at once; no frame has to pass.
    EXPECT_EQ(b->CurrentTint(), b->Colors().disabledColor);
}

TEST_F(UiTest, CanceledTouchAndDestroyedTargetGiveNoClick) {
    GameObject* go = MakeButton("Go", canvas_);
    Ui().PointerDown(3, {960, 540});
    // The last argument marks the touch as canceled, so lifting over the pressed button is not a
    // click.
    Ui().PointerUp(3, {960, 540}, true);
    Ui().PointerDown(4, {960, 540});
    GameObject::Destroy(go);
    Frames(1);
    // The press outlives its target here: the move and the lift arrive after the button is gone
    // and must neither click nor leave a press counted.
    Ui().PointerMove(4, {970, 540});
    Ui().PointerUp(4, {970, 540});
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(Ui().PressCount(), 0);
}

TEST_F(UiTest, PressButtonByNameOrPath) {
    GameObject* menu = GameObject::Create("Menu", canvas_);
    GameObject* settings = GameObject::Create("Settings", canvas_);
    MakeButton("Back", menu, {-400, 0});
    MakeButton("Back", settings, {400, 0});
    MakeButton("Play", menu);
    EXPECT_TRUE(Ui().PressButton("Play"));
    // Two buttons are named Back, so the parent's name is needed to choose one while both are
    // shown.
    EXPECT_TRUE(Ui().PressButton("Settings/Back"));
    settings->SetActive(false);
    EXPECT_TRUE(Ui().PressButton("Back"));  // the hidden one does not count
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Play", "Back", "Back"}));
    // A press that succeeds writes nothing to the log.
    EXPECT_EQ(log_->Lines().size(), 0u);
}

TEST_F(UiTest, PressButtonRefusesWhatAFingerCouldNotPress) {
    struct Case {
        const char* name;
        // May be empty, for the cases where the name alone is what gets refused; the loop tests it
        // before calling.
        std::function<void(GameObject* b)> change;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"Nope", nullptr, "PressButton: 'Nope' does not exist"},
        {"Caption", nullptr, "PressButton: 'Caption' has no button"},
        {"B", [](GameObject* b) { b->Parent()->SetActive(false); }, "PressButton: 'B' is inactive"},
        {"B", [](GameObject* b) { b->GetComponent<Button>()->SetEnabled(false); },
         "PressButton: 'B' has its button switched off"},
        {"B", [](GameObject* b) { b->GetComponent<Button>()->SetInteractable(false); },
         "PressButton: 'B' is not interactable"},
        {"B", [](GameObject* b) { b->GetComponent<Image>()->SetEnabled(false); },
         "PressButton: 'B' has nothing to hit under its centre"},
        {"B",
         [](GameObject* b) {
             // Created after the button as a sibling, so it draws over it and takes the ray at the
             // button's centre.
             GameObject* cover = GameObject::Create("Cover", b->Parent());
             cover->AddComponent<Image>();  // fills the panel, over the button
         },
         "PressButton: 'B' is covered by 'Cover'"},
        {"B",
         [this](GameObject* b) {
             // Sits 300 units to the side, so the refusal comes from the shared name and not from
             // one button covering the other.
             MakeButton("B", b->Parent(), {300, 0});
         },
         "PressButton: 'B' names 2 shown buttons"},
        {"B", [this](GameObject*) { canvas_->GetComponent<Canvas>()->SetEnabled(false); },
         "PressButton: 'B' is not on a shown canvas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        GameObject* panel = GameObject::Create("Panel", canvas_);
        GameObject::Create("Caption", panel)->AddComponent<Text>();
        GameObject* b = MakeButton("B", panel);
        if (c.change) c.change(b);
        // Cleared after the setup, so the message found below can only come from PressButton.
        log_->Clear();
        EXPECT_FALSE(Ui().PressButton(c.name));
        EXPECT_TRUE(log_->Has(c.error)) << (log_->Lines().empty() ? "" : log_->Lines().back().text);
        EXPECT_TRUE(clicks_.empty());
        // The last case switches off the fixture's canvas, which is not rebuilt with the panel, so
        // it is switched on again here.
        canvas_->GetComponent<Canvas>()->SetEnabled(true);
        GameObject::Destroy(panel);
        Frames(1);
    }
}

TEST_F(UiTest, FillAndScrollbarValuesStayInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float in, fill;
    };
    Image* img = GameObject::Create("Fuel", canvas_)->AddComponent<Image>();
    // The first element names its type so that the list's element type can be deduced; the others
    // are converted to it. NaN must land on 0, since it would otherwise slip past ordinary
    // comparisons with the range ends.
    for (Case c : {Case{0.3f, 0.3f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {nan, 0.0f}}) {
        img->SetFillAmount(c.in);
        EXPECT_EQ(img->FillAmount(), c.fill) << c.in;
    }

    Scrollbar* bar = GameObject::Create("Bar", canvas_)->AddComponent<Scrollbar>();
    std::vector<float> seen;
    bar->OnValueChanged().AddListener([&](float v) { seen.push_back(v); });
    // The second 0.4 changes nothing and 2.0 is cut to 1.0. NaN and -3.0 together add a single 0.0
    // to the list.
    for (float v : {0.4f, 0.4f, 2.0f, nan, -3.0f}) bar->SetValue(v);
    EXPECT_EQ(seen, (std::vector<float>{0.4f, 1.0f, 0.0f}));  // only real changes notify
    EXPECT_EQ(bar->Value(), 0.0f);
}

TEST_F(UiTest, ThrottleScrollbarFollowsTheFingerAndMovesItsHandle) {
    GameObject* track = GameObject::Create("Throttle", canvas_);
    Place(track, {0, 0}, {100, 500});
    track->AddComponent<Image>();
    auto* bar = track->AddComponent<Scrollbar>();
    bar->SetDirection(ScrollbarDirection::BottomToTop);
    // The handle takes 0.2 of the 500 pixel track, which is 100 pixels and leaves 400 to move in.
    bar->SetSize(0.2f);  // free travel 400 pixels
    GameObject* handle = GameObject::Create("Handle", track);
    // With a size of zero the handle is exactly as large as the span between its anchors, which
    // the scrollbar sets.
    auto* hrt = Place(handle, {}, {0, 0});
    bar->SetHandleRect(hrt);

    // The track covers screen y 290 to 790 and the handle at value 0 covers 690 to 790, so this
    // press grabs the handle off its centre. The value then follows the distance moved and does
    // not jump to the finger.
    Ui().PointerDown(0, {960, 700});
    Ui().PointerMove(0, {960, 600});  // up by 100 pixels: a quarter of the travel
    EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
    // The lower anchor is value times free share, 0.25 * 0.8 = 0.2, and the upper one lies the
    // handle size above it.
    EXPECT_FLOAT_EQ(hrt->AnchorMin().y, 0.2f);
    EXPECT_FLOAT_EQ(hrt->AnchorMax().y, 0.4f);
    Ui().PointerMove(0, {960, -900});  // far beyond the end
    EXPECT_EQ(bar->Value(), 1.0f);
    Ui().PointerUp(0, {960, -900});
    Ui().PointerMove(0, {960, 700});  // no press, nothing moves
    EXPECT_EQ(bar->Value(), 1.0f);
}

}  // namespace
}  // namespace bv::test
