#pragma once
// Lays out every shown canvas and routes fingers to its controls. Each frame, after the
// input system has applied this frame's touches, a finger that goes down is matched to the
// topmost raycast target under it (canvases by sorting order, then hierarchy order: later
// siblings and children draw over earlier ones); the control found there receives the
// whole press, and a click when the finger is lifted over it again.
//
// The desktop client draws from the same layout, so what is hit is what is seen.
//
// For players with only a keyboard or a controller there is a selection: one button that
// the arrow-like keys move between and the confirm key presses. Only buttons a finger could
// press right now take part (shown, switched on, interactable, their centre not covered by
// something drawn over it), so while a panel covers the HUD the selection stays in the panel.
//
// While the player works the UI by keys (KeysInCharge: from a key, a move or a press of the
// selection until the next finger goes down) the selection follows the panels: a panel (a
// canvas's child) that comes up over or in place of the one the player was on gets its first
// choice selected, and when it closes the selection goes back to the control that opened it.
// Held direction keys repeat on real time, so they work on a paused game too.

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/ui/rect_transform.h"

namespace bv {

class Canvas;
class GameObject;
class Graphic;
class PointerHandler;

/// Which way the keyboard or a controller moves the selection. Next and Previous follow the
/// drawing order (the order the screen was built in) and wrap around.
enum class UiMove { Up, Down, Left, Right, Next, Previous };
constexpr int kUiMoveCount = 6;

/// One object under a shown canvas, placed on the screen.
struct UiNode {
    GameObject* object = nullptr;
    /// The outermost canvas above it, which decides scale and sorting.
    const Canvas* canvas = nullptr;
    int sortingOrder = 0;
    /// Pixels, origin at the top left of the screen (as touches are).
    UiRect screenRect;
    /// Pixels per canvas unit here, local scales included (font sizes multiply by it).
    float scale = 1.0f;
    /// Nesting depth below its canvas (the canvas itself is 0).
    int depth = 0;
};

class UiSystem : public EngineSystem {
public:
    /// Finger number the test helper presses with, apart from real fingers.
    static constexpr int kScriptedPointer = -1000;
    /// Finger number the selection is pressed with.
    static constexpr int kSelectionPointer = -1001;

    UiSystem();

    /// Reads this frame's touches from the input system and delivers them.
    void OnFrameBegin() override;
    /// Presses in progress end without a click when their scene goes.
    void OnSceneEnding() override;

    /// Every object under a shown canvas in drawing order (first drawn first). Reuses `out`.
    void BuildLayout(std::vector<UiNode>& out) const;
    /// The topmost shown canvas that covers the whole screen, or null.
    const Canvas* ScreenCover() const;
    /// Where an object under a shown canvas lies on the screen; false when it is not shown.
    bool ScreenRectOf(const GameObject& object, UiNode& out) const;

    /// The object of the topmost raycast target under a screen point, or null.
    GameObject* RaycastTop(Vector2 screenPoint) const;
    /// True when a finger at the point lands on the UI rather than the game behind it.
    bool IsPointerOverUi(Vector2 screenPoint) const { return RaycastTop(screenPoint) != nullptr; }
    /// The object whose controls would take a press at the point: the hit object, or the
    /// nearest parent with an active control. Null when nothing takes it.
    GameObject* PressTargetAt(Vector2 screenPoint) const;

    // A finger's press, as the frame delivers it; the client or a test may call these too.
    // A finger going down drops the selection, so the keyboard's highlight never lingers
    // beside the mouse. PointerUp is true when the press ended in a click.
    void PointerDown(int pointerId, Vector2 screenPoint);
    void PointerMove(int pointerId, Vector2 screenPoint);
    bool PointerUp(int pointerId, Vector2 screenPoint, bool canceled = false);
    int PressCount() const { return static_cast<int>(presses_.size()); }

    /// Presses the button `name` (an object name, or a path ending "Panel/Button") at its
    /// centre, exactly as a finger would: down and up through hit testing. Refuses, with an
    /// error in the log, a button that is missing, inactive, switched off, not
    /// interactable, ambiguous or covered by something else. True when it was clicked.
    bool PressButton(std::string_view name);

    /// The selected button's object while a finger could press it; null when nothing is
    /// selected or the selection stopped being pressable (it is then dropped next frame).
    GameObject* Selected() const;
    /// Selects the button on `button` (null clears). False, and nothing selected, when a
    /// finger could not press it now.
    bool Select(GameObject* button);
    void ClearSelection();
    /// Moves the selection to the nearest pressable button that way; stays when there is
    /// none. With nothing selected it only picks the first: the topmost panel's first
    /// choice (`Button::FirstSelected`), else its top-left button. Returns the selection.
    GameObject* MoveSelection(UiMove move);

    /// Seconds a held direction waits before it repeats, then seconds between repeats, on
    /// real time so a paused game repeats too.
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.1f;
    /// A direction key or button went down or up. Down moves the selection at once; held,
    /// it moves again after kRepeatDelay and then every kRepeatInterval, one step a frame
    /// at most. The direction pressed last repeats.
    void HoldMove(UiMove move, bool down);
    /// Every held direction is let go (the window lost focus).
    void ReleaseMoves();
    /// Whether the arrow keys work the selection now: true when some button could be
    /// pressed and no play area (`PlayArea`) is shown with nothing over its middle.
    bool ArrowKeysNavigate() const;
    /// True while the player works the UI by keys or a controller (see above).
    bool KeysInCharge() const { return keysInCharge_; }
    /// Puts a finger down on the selection's centre: the pressed look and the button's own
    /// press handlers (a held brake brakes). False when nothing is selected.
    bool PressSelection();
    /// Lifts that finger: a click when it is still over the button. True when it clicked.
    bool ReleaseSelection(bool canceled = false);
    bool SelectionPressed() const;
    /// Press and release at once, exactly as a tap on the selection. True when it clicked.
    bool SubmitSelection();

private:
    struct Press {
        int pointerId = 0;
        Ref<GameObject> target;
        Vector2 pressPosition;
        Vector2 lastPosition;
    };

    Press* FindPress(int pointerId);
    void SetPressedLook(GameObject& target, bool pressed);
    template <class F>
    void Deliver(GameObject& target, const Press& press, Vector2 position, Vector2 delta, F&& call);

    struct Candidate {
        GameObject* object;
        UiRect rect;
        /// The panel it is on: its canvas's child above it.
        GameObject* panel;
    };
    /// Every button a finger could press now, in drawing order.
    void Candidates(std::vector<Candidate>& out) const;
    /// The first choice among the candidates on `panel`: its marked button, else top left.
    static GameObject* FirstIn(const std::vector<Candidate>& all, const GameObject* panel);
    /// Remembers the panel the player is on: the selection's, else the topmost one.
    void NoteFocus(const std::vector<Candidate>& all);
    /// Once a frame while keys are in charge: panels that came up or went since.
    void FollowPanels();
    /// Once a frame: the held direction's repeat.
    void RepeatHeldMove();

    /// A panel that came up while the player was on another, and what was selected then.
    struct Opened {
        Ref<GameObject> panel;
        Ref<GameObject> opener;
    };
    static constexpr size_t kMaxOpened = 16;

    std::vector<Press> presses_;
    Ref<GameObject> selected_;
    bool keysInCharge_ = false;
    /// The panel the player was on at the last look; only meaningful while `following_`.
    Ref<GameObject> focusPanel_;
    bool following_ = false;
    std::vector<Opened> opened_;
    /// How many keys or buttons hold each direction down, the one that repeats, and the
    /// real seconds until it does.
    std::array<int, kUiMoveCount> held_{};
    UiMove repeating_ = UiMove::Next;
    float repeatIn_ = 0.0f;
    mutable std::vector<UiNode> scratch_;
    std::vector<Candidate> candidates_;
};

}  // namespace bv
