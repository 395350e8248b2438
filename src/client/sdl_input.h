#pragma once
// Keyboard, mouse, touch screen and game controller as the game's input model sees them:
// keys by the engine's key codes, the mouse's left button as finger 0 (so UI buttons work
// by click), real fingers from 1 on, and the virtual axes the aircraft flies by:
//   "Horizontal"  arrows left/right, A/D, left stick X
//   "Vertical"    arrows up/down, W/S, left stick Y (up raises the nose)
//   "Mouse X/Y"   mouse movement this frame; Q/E and the right stick also give "Mouse X"
//   "Fire1"       left mouse button (not over the UI), space, controller A
//   "Throttle"    0..1, raised by the right trigger, R or Page Up, lowered by the left
//                 trigger, F or Page Down
// Escape and the controller's B, Back and Start buttons are the back key (27).
//
// The UI's selection, for players without a mouse: the controller's D-pad and Tab /
// Shift+Tab move it between the buttons on screen, and so do the arrows wherever the UI
// says they navigate (menus, and panels over the flight; see PlayArea) - elsewhere they fly.
// Held, they repeat on the UI's clock. Controller A and Enter press the selected button
// (held, it stays pressed). With nothing selected A stays "Fire1" and Enter a plain key.
// The left stick always flies.

#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace bv::client {

/// The engine's key for an SDL key; KeyCode::None for keys the game has no name for.
KeyCode MapKey(SDL_Keycode key);

class SdlInput : public InputSource {
public:
    /// Asks whether a point (pixels, top left origin) lies on the UI, so a click on a
    /// button does not also fire.
    using OverUi = std::function<bool(Vector2)>;

    SdlInput();
    ~SdlInput() override;

    /// Opens controllers already plugged in; later ones arrive as events.
    void OpenControllers();
    /// Takes one SDL event. `pixelScale` turns window coordinates into drawable pixels.
    void Handle(const SDL_Event& e, float pixelScale, const OverUi& overUi);
    /// Called once per frame before the engine runs it: turns held keys, sticks and mouse
    /// movement into this frame's axis values.
    void EndOfEvents();
    void Poll(std::vector<InputEvent>& out) override;

    /// Which way the throttle keys, buttons or triggers push: -1 (down) .. 1 (up).
    float ThrottlePush() const { return throttlePush_; }
    /// The window lost focus: everything held is let go.
    void ReleaseHeld();

private:
    void Key(KeyCode k, bool down);
    /// A confirm key went down or up; false when it did not go to the UI's selection.
    bool Confirm(int key, bool down);
    /// An arrow key went down or up; false when it is not an arrow or it flies.
    bool Arrow(SDL_Keycode key, bool down);
    float StickAxis(SDL_GameControllerAxis axis) const;

    std::vector<InputEvent> pending_;
    std::vector<SDL_GameController*> controllers_;
    bool held_[kKeyCodeCount] = {};
    bool mouseDown_ = false;
    bool fireFromMouse_ = false;
    Vector2 mouseDelta_;
    float lastAxes_[5] = {};
    float throttlePush_ = 0.0f;
    /// The confirm keys (bits: Enter, controller A) holding the selection down.
    int confirmHeld_ = 0;
    /// The arrows (bits: up, down, left, right) that went down to the UI's selection.
    int arrowsToUi_ = 0;
    /// Tab held, and which way it went down (Shift+Tab goes back).
    bool tabHeld_ = false;
    UiMove tabMove_ = UiMove::Next;
};

}  // namespace bv::client
