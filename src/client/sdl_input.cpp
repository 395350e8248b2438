#include "client/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/axes.h"
#include "platform/ui/ui_system.h"

namespace bv::client {
namespace {

using axes::kFire1;
using axes::kHorizontal;
using axes::kMouseX;
using axes::kMouseY;
using axes::kThrottle;
using axes::kVertical;
/// Mouse movement in pixels that reads as a full axis deflection in one frame.
constexpr float kMousePixelsPerUnit = 40.0f;
/// Stick travel ignored around the centre.
constexpr float kDeadZone = 0.18f;

constexpr int kConfirmEnter = 1;
constexpr int kConfirmPad = 2;

float Held(const bool* held, KeyCode k) { return held[static_cast<int>(k)] ? 1.0f : 0.0f; }

UiSystem* Ui() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<UiSystem>() : nullptr;
}

void Hold(UiMove move, bool down) {
    if (UiSystem* ui = Ui()) ui->HoldMove(move, down);
}

/// The arrow keys and their directions; an arrow's bit among them is 1 << its index.
struct ArrowKey {
    SDL_Keycode key;
    UiMove move;
};
constexpr ArrowKey kArrows[] = {{SDLK_UP, UiMove::Up},
                                {SDLK_DOWN, UiMove::Down},
                                {SDLK_LEFT, UiMove::Left},
                                {SDLK_RIGHT, UiMove::Right}};

}  // namespace

KeyCode MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        default:
            return KeyCode::None;
    }
}

SdlInput::SdlInput() = default;

SdlInput::~SdlInput() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

void SdlInput::OpenControllers() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            if (SDL_GameController* c = SDL_GameControllerOpen(i)) controllers_.push_back(c);
        }
    }
}

void SdlInput::Key(KeyCode k, bool down) {
    if (k == KeyCode::None) return;
    bool& h = held_[static_cast<int>(k)];
    if (h == down) return;
    h = down;
    pending_.push_back(down ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
}

bool SdlInput::Confirm(int key, bool down) {
    UiSystem* ui = Ui();
    if (down) {
        // The first confirm key presses the selection; a second one only joins the press.
        if (confirmHeld_ == 0 && !(ui && ui->PressSelection())) return false;
        confirmHeld_ |= key;
        return true;
    }
    if ((confirmHeld_ & key) == 0) return false;  // it went down as a plain key
    confirmHeld_ &= ~key;
    if (confirmHeld_ == 0 && ui) ui->ReleaseSelection();
    return true;
}

bool SdlInput::Arrow(SDL_Keycode key, bool down) {
    const auto* arrow = std::find_if(std::begin(kArrows), std::end(kArrows),
                                     [&](const ArrowKey& a) { return a.key == key; });
    if (arrow == std::end(kArrows)) return false;
    const UiMove move = arrow->move;
    const int bit = 1 << (arrow - std::begin(kArrows));
    UiSystem* ui = Ui();
    if (down) {
        // Decided as the key goes down: an arrow held since before a panel came up keeps
        // flying until it is let go, and one that went to the panel never flies.
        if (!ui || !ui->ArrowKeysNavigate()) return false;
        arrowsToUi_ |= bit;
        ui->HoldMove(move, true);
        return true;
    }
    if ((arrowsToUi_ & bit) == 0) return false;
    arrowsToUi_ &= ~bit;
    if (ui) ui->HoldMove(move, false);
    return true;
}

void SdlInput::Handle(const SDL_Event& e, float pixelScale, const OverUi& overUi) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys repeat on the UI's own clock, not at the desktop's typing rate.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode sym = e.key.keysym.sym;
            if (sym == SDLK_TAB) {
                if (down && !tabHeld_) {
                    tabMove_ = (e.key.keysym.mod & KMOD_SHIFT) ? UiMove::Previous : UiMove::Next;
                    tabHeld_ = true;
                    Hold(tabMove_, true);
                } else if (!down && tabHeld_) {
                    tabHeld_ = false;
                    Hold(tabMove_, false);
                }
                break;
            }
            if (Arrow(sym, down)) break;
            if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && Confirm(kConfirmEnter, down)) break;
            Key(MapKey(sym), down);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as fingers
            const Vector2 p{static_cast<float>(e.motion.x) * pixelScale,
                            static_cast<float>(e.motion.y) * pixelScale};
            pending_.push_back(InputEvent::MouseMove(p));
            mouseDelta_ = mouseDelta_ + Vector2{static_cast<float>(e.motion.xrel),
                                                static_cast<float>(e.motion.yrel)};
            if (mouseDown_) pending_.push_back(InputEvent::TouchMove(0, p));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 p{static_cast<float>(e.button.x) * pixelScale,
                            static_cast<float>(e.button.y) * pixelScale};
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            if (button < 0) break;
            Key(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button), down);
            if (button != 0) break;
            if (down && !mouseDown_) {
                mouseDown_ = true;
                fireFromMouse_ = !(overUi && overUi(p));
                pending_.push_back(InputEvent::TouchDown(0, p));
            } else if (!down && mouseDown_) {
                mouseDown_ = false;
                fireFromMouse_ = false;
                pending_.push_back(InputEvent::TouchUp(0, p));
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID))
                SDL_GL_GetDrawableSize(win, &w, &h);
            const Vector2 p{e.tfinger.x * static_cast<float>(w),
                            e.tfinger.y * static_cast<float>(h)};
            // Finger 0 is the mouse; real fingers count from 1.
            const int id = 1 + static_cast<int>(e.tfinger.fingerId % 1000);
            if (e.type == SDL_FINGERDOWN) pending_.push_back(InputEvent::TouchDown(id, p));
            if (e.type == SDL_FINGERMOTION) pending_.push_back(InputEvent::TouchMove(id, p));
            if (e.type == SDL_FINGERUP) pending_.push_back(InputEvent::TouchUp(id, p));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                if (std::find(controllers_.begin(), controllers_.end(), c) == controllers_.end())
                    controllers_.push_back(c);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A D-pad held as the cable came out sends no release.
            if (UiSystem* ui = Ui()) ui->ReleaseMoves();
            std::erase_if(controllers_, [&](SDL_GameController* c) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which)
                    return false;
                SDL_GameControllerClose(c);
                return true;
            });
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                    if (!Confirm(kConfirmPad, down)) Key(KeyCode::Space, down);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_BACK:
                    Key(KeyCode::Escape, down);
                    break;
                // Start pauses: the back key brings up the game's pause (quit) panel and leaves it.
                case SDL_CONTROLLER_BUTTON_START:
                    Key(KeyCode::Escape, down);
                    break;
                // The D-pad moves the UI's selection; the left stick flies.
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    Hold(UiMove::Up, down);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    Hold(UiMove::Down, down);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    Hold(UiMove::Left, down);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    Hold(UiMove::Right, down);
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

float SdlInput::StickAxis(SDL_GameControllerAxis axis) const {
    float best = 0.0f;
    for (SDL_GameController* c : controllers_) {
        const float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    if (std::fabs(best) < kDeadZone) return 0.0f;
    // Rescale past the dead zone so small movements start from zero, not from its edge.
    const float sign = best < 0.0f ? -1.0f : 1.0f;
    return sign * std::min(1.0f, (std::fabs(best) - kDeadZone) / (1.0f - kDeadZone));
}

void SdlInput::EndOfEvents() {
    const bool* h = held_;
    auto clamp1 = [](float v) { return std::clamp(v, -1.0f, 1.0f); };
    const float horizontal =
        clamp1(Held(h, KeyCode::RightArrow) + Held(h, KeyCode::D) - Held(h, KeyCode::LeftArrow) -
               Held(h, KeyCode::A) + StickAxis(SDL_CONTROLLER_AXIS_LEFTX));
    // SDL's stick Y grows downward; pulling back raises the nose, as keys do with "down".
    const float vertical =
        clamp1(Held(h, KeyCode::UpArrow) + Held(h, KeyCode::W) - Held(h, KeyCode::DownArrow) -
               Held(h, KeyCode::S) - StickAxis(SDL_CONTROLLER_AXIS_LEFTY));
    // While the mouse holds an on-screen control down it is a finger on that control
    // (dragging the joystick or the throttle), not a hand turning the aircraft.
    const Vector2 look = mouseDown_ && !fireFromMouse_ ? Vector2{} : mouseDelta_;
    const float mouseX = clamp1(look.x / kMousePixelsPerUnit + Held(h, KeyCode::E) -
                                Held(h, KeyCode::Q) + StickAxis(SDL_CONTROLLER_AXIS_RIGHTX));
    const float mouseY =
        clamp1(-look.y / kMousePixelsPerUnit - StickAxis(SDL_CONTROLLER_AXIS_RIGHTY));
    const float fire = (Held(h, KeyCode::Space) > 0.0f || fireFromMouse_) ? 1.0f : 0.0f;
    mouseDelta_ = {};

    const float up = std::max({Held(h, KeyCode::R), Held(h, KeyCode::PageUp),
                               std::max(0.0f, StickAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT))});
    const float down = std::max({Held(h, KeyCode::F), Held(h, KeyCode::PageDown),
                                 std::max(0.0f, StickAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT))});
    // The throttle axis says which way the throttle is being pushed (-1..1); the aircraft
    // moves its own throttle lever at its own rate, so the on-screen slider stays in charge.
    const float throttlePush = clamp1(up - down);

    // Only changes are sent, so on-screen controls that set the same axes keep theirs
    // while the keyboard and sticks rest.
    const float values[5] = {horizontal, vertical, mouseX, mouseY, fire};
    const std::string_view names[5] = {kHorizontal, kVertical, kMouseX, kMouseY, kFire1};
    for (int i = 0; i < 5; ++i) {
        if (values[i] != lastAxes_[i]) {
            pending_.push_back(InputEvent::Axis(std::string(names[i]), values[i]));
            lastAxes_[i] = values[i];
        }
    }
    if (throttlePush != throttlePush_) {
        pending_.push_back(InputEvent::Axis(std::string(kThrottle), throttlePush));
        throttlePush_ = throttlePush;
    }
}

void SdlInput::ReleaseHeld() {
    for (int k = 0; k < kKeyCodeCount; ++k) held_[k] = false;
    if (UiSystem* ui = Ui()) ui->ReleaseMoves();
    arrowsToUi_ = 0;
    tabHeld_ = false;
    if (confirmHeld_ != 0) {
        if (UiSystem* ui = Ui()) ui->ReleaseSelection(true);
        confirmHeld_ = 0;
    }
    if (mouseDown_) pending_.push_back(InputEvent::TouchCancel(0));
    mouseDown_ = false;
    fireFromMouse_ = false;
    mouseDelta_ = {};
    for (float& a : lastAxes_) a = 0.0f;
}

void SdlInput::Poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), std::make_move_iterator(pending_.begin()),
               std::make_move_iterator(pending_.end()));
    pending_.clear();
}

}  // namespace bv::client
