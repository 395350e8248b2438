#pragma once
// Lays out every shown canvas and routes fingers to its controls. Each frame, after the
// input system has applied this frame's touches, a finger that goes down is matched to the
// topmost raycast target under it (canvases by sorting order, then hierarchy order: later
// siblings and children draw over earlier ones); the control found there receives the
// whole press, and a click when the finger is lifted over it again.
//
// The desktop client draws from the same layout, so what is hit is what is seen.

#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui_rect_transform.h"

namespace bv {

class Canvas;
class GameObject;
class Graphic;
class PointerHandler;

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

    UiSystem();

    /// Reads this frame's touches from the input system and delivers them.
    void OnFrameBegin() override;
    /// Presses in progress end without a click when their scene goes.
    void OnSceneEnding() override;

    /// Every object under a shown canvas in drawing order (first drawn first). Reuses `out`.
    void BuildLayout(std::vector<UiNode>& out) const;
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
    void PointerDown(int pointerId, Vector2 screenPoint);
    void PointerMove(int pointerId, Vector2 screenPoint);
    void PointerUp(int pointerId, Vector2 screenPoint, bool canceled = false);
    int PressCount() const { return static_cast<int>(presses_.size()); }

    /// Presses the button `name` (an object name, or a path ending "Panel/Button") at its
    /// centre, exactly as a finger would: down and up through hit testing. Refuses, with an
    /// error in the log, a button that is missing, inactive, switched off, not
    /// interactable, ambiguous or covered by something else. True when it was clicked.
    bool PressButton(std::string_view name);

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

    std::vector<Press> presses_;
    mutable std::vector<UiNode> scratch_;
};

}  // namespace bv
