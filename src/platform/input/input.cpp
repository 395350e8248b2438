/*
 * Turns queued and polled events into the state that game code reads for a whole frame.
 * OnFrameBegin gathers them into one batch and applies them in order; an event that would hide a
 * change made earlier in the same frame is deferred, and later events of that key or finger wait
 * behind it. "Down this frame" is a stored frame number compared with the frame counter, so those
 * marks need no clearing. The Input facade at the end forwards to the running engine's system and
 * gives neutral values when there is none.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace bv {

namespace {
constexpr const char* kTouchIndexError = "Input.GetTouch: index out of range: ";
}

InputSystem::InputSystem() {
    // The frame counter starts at 0, so marks filled with 0 would make every key read as just
    // pressed and just released before the first frame.
    downFrame_.fill(kNever);
    upFrame_.fill(kNever);
}

// Guards every use of the per-key arrays: None (0), negative codes and codes from 512 up give -1,
// which the getters read as "not pressed".
int InputSystem::Index(KeyCode k) {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeyCodeCount ? i : -1;
}

void InputSystem::Queue(InputEvent e) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(e));
}

// The releases are built from the current state but queued like real events, so game code sees an
// ordinary key up or a canceled touch for one frame.
void InputSystem::ReleaseAll() {
    std::vector<InputEvent> release;
    for (int i = 0; i < kKeyCodeCount; ++i) {
        if (held_[i]) release.push_back(InputEvent::KeyUp(static_cast<KeyCode>(i)));
    }
    for (const Touch& t : touches_) {
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
            release.push_back(InputEvent::TouchCancel(t.fingerId));
        }
    }
    for (const auto& [name, value] : axes_) {
        if (value != 0.0f) release.push_back(InputEvent::Axis(name, 0.0f));
    }
    std::lock_guard<std::mutex> lock(queueMutex_);
    for (auto& e : release) queue_.push_back(std::move(e));
}

void InputSystem::OnFrameBegin() {
    // Counting up first makes last frame's down and up marks stale before any new event is
    // applied.
    ++frame_;
    // Last frame's lifted fingers go; the others stand still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }

    batch_.clear();
    // Deferred events are older than the queued ones, so they go in first. The swap also empties
    // deferred_, ready to take what has to wait this time.
    batch_.swap(deferred_);
    {
        // The lock covers only the move out of the queue. Sources are polled after it is released,
        // so a source may itself call Queue without a deadlock.
        std::lock_guard<std::mutex> lock(queueMutex_);
        for (auto& e : queue_) batch_.push_back(std::move(e));
        queue_.clear();
    }
    for (auto& source : sources_) source->Poll(batch_);

    // Waiting lasts one frame at a time: each deferred event gets a new try in the next batch.
    keyWaits_.fill(false);
    fingersWaiting_.clear();
    for (InputEvent& e : batch_) {
        // Deferred in batch order, so the events of one key or finger never overtake each other.
        if (!Apply(e)) deferred_.push_back(std::move(e));
    }
    batch_.clear();
}

bool InputSystem::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
            return ApplyKey(e);
        case InputEventType::TouchDown:
        case InputEventType::TouchMove:
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel:
            return ApplyTouch(e);
        case InputEventType::Axis:
            SetAxis(e.axis, e.value);
            return true;
        case InputEventType::Acceleration:
            acceleration_ = e.acceleration;
            hasTiltSensor_ = true;
            return true;
        case InputEventType::MouseMove:
            mousePosition_ = e.position;
            return true;
    }
    return true;
}

// Down, up, down of one key arriving together in frame 10: the first down applies in 10, the up in
// 11 and the second down in 12.
bool InputSystem::ApplyKey(const InputEvent& e) {
    int i = Index(e.key);
    // A key outside the table counts as handled; returning false would defer it again every frame.
    if (i < 0) return true;
    bool down = e.type == InputEventType::KeyDown;
    // A change that would undo this frame's change of the same key waits for the next
    // frame, so a quick tap is seen; everything after it for that key waits behind it.
    if (keyWaits_[i] || (down ? upFrame_[i] == frame_ : downFrame_[i] == frame_)) {
        keyWaits_[i] = true;
        return false;
    }
    if (down == held_[i]) return true;  // repeats and stray releases change nothing
    held_[i] = down;
    (down ? downFrame_ : upFrame_)[i] = frame_;
    const bool mouse = e.key >= KeyCode::Mouse0 && e.key <= KeyCode::Mouse2;
    if (down && !mouse) keyDownFrame_ = frame_;
    if (down) pressFrame_ = frame_;
    return true;
}

Touch* InputSystem::FindTouch(int fingerId) {
    for (Touch& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

bool InputSystem::ApplyTouch(const InputEvent& e) {
    auto waits = [&] {
        return std::find(fingersWaiting_.begin(), fingersWaiting_.end(), e.fingerId) !=
               fingersWaiting_.end();
    };
    auto wait = [&] {
        fingersWaiting_.push_back(e.fingerId);
        return false;
    };
    // Once one event of a finger waits, its later ones must too, or a move could be applied before
    // the touch it belongs to.
    if (waits()) return false;
    Touch* t = FindTouch(e.fingerId);
    bool lifted = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
    switch (e.type) {
        case InputEventType::TouchDown:
            if (lifted) return wait();  // the same finger again: a new touch next frame
            if (t) break;               // already down: treat as a move
            touches_.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
            pressFrame_ = frame_;
            return true;
        case InputEventType::TouchMove:
            // A move, lift or cancel of an unknown finger is dropped, not deferred, since no touch
            // exists for it to change.
            if (!t) return true;
            if (lifted) return wait();
            break;
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel:
            if (!t) return true;
            // A touch must show Began for a full frame before it ends. Down and up together in
            // frame 10 read as Began in 10 and Ended in 11, and the touch is gone in 12.
            if (lifted || t->phase == TouchPhase::Began) return wait();
            if (e.type == InputEventType::TouchUp) {
                t->deltaPosition = t->deltaPosition + (e.position - t->position);
                t->position = e.position;
                t->phase = TouchPhase::Ended;
            } else {
                t->phase = TouchPhase::Canceled;
            }
            return true;
        default:
            return true;
    }
    // A move of a finger that is down.
    if (t->phase == TouchPhase::Began) {
        // The phase stays Began as well; changing it to Moved would hide the start of the touch
        // from game code.
        t->position = e.position;  // a new touch has no movement yet
        return true;
    }
    if (e.position == t->position) return true;
    // Several moves in one frame add up: x going 100, 104, 110 leaves a delta of 10, measured from
    // where the last frame ended.
    t->deltaPosition = t->deltaPosition + (e.position - t->position);
    t->position = e.position;
    t->phase = TouchPhase::Moved;
    return true;
}

bool InputSystem::GetKey(KeyCode k) const {
    int i = Index(k);
    return i >= 0 && held_[i];
}

bool InputSystem::GetKeyDown(KeyCode k) const {
    int i = Index(k);
    return i >= 0 && downFrame_[i] == frame_;
}

bool InputSystem::GetKeyUp(KeyCode k) const {
    int i = Index(k);
    return i >= 0 && upFrame_[i] == frame_;
}

Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log::Error(std::string(kTouchIndexError) + std::to_string(index));
        return {};
    }
    return touches_[index];
}

float InputSystem::GetAxis(std::string_view name) const {
    // The map's transparent comparison looks the name up without building a std::string.
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void InputSystem::SetAxis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) {
        axes_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

void InputSystem::ResetAxes() {
    // The entries stay and only their values go to 0, so setting an axis again needs no new entry.
    for (auto& [name, value] : axes_) value = 0.0f;
}

// The facade.

InputSystem* Input::System() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->GetOrAddSystem<InputSystem>() : nullptr;
}

namespace {
/// The system for the game's reads; none while a service's view holds the input.
InputSystem* Reader() {
    InputSystem* s = Input::System();
    return s && !s->GameInputHeld() ? s : nullptr;
}
}  // namespace

bool Input::GetKey(KeyCode k) {
    InputSystem* s = Reader();
    return s && s->GetKey(k);
}

bool Input::GetKeyDown(KeyCode k) {
    InputSystem* s = Reader();
    return s && s->GetKeyDown(k);
}

bool Input::GetKeyUp(KeyCode k) {
    InputSystem* s = Reader();
    return s && s->GetKeyUp(k);
}

bool Input::AnyPress() {
    InputSystem* s = System();
    return s && s->AnyPress();
}

int Input::TouchCount() {
    InputSystem* s = Reader();
    return s ? s->TouchCount() : 0;
}

Touch Input::GetTouch(int index) {
    InputSystem* s = Reader();
    // Without a reader this is a default touch and no error is logged, unlike an index out of
    // range.
    return s ? s->GetTouch(index) : Touch{};
}

float Input::GetAxis(std::string_view name) {
    InputSystem* s = Reader();
    return s ? s->GetAxis(name) : 0.0f;
}

void Input::SetAxis(std::string_view name, float value) {
    // Writes go to the system itself, so they still land while the game's reads are held.
    if (InputSystem* s = System()) s->SetAxis(name, value);
}

void Input::ResetInputAxes() {
    if (InputSystem* s = System()) s->ResetAxes();
}

Vector3 Input::Acceleration() {
    InputSystem* s = Reader();
    return s ? s->Acceleration() : Vector3{0.0f, 0.0f, -1.0f};
}

// Not hidden while the game's input is held: tilt steering then reads the flat acceleration and
// sets its axes to 0.
bool Input::HasTiltSensor() {
    InputSystem* s = System();
    return s && s->HasTiltSensor();
}

Vector2 Input::MousePosition() {
    InputSystem* s = Reader();
    return s ? s->MousePosition() : Vector2{};
}

namespace {
// Relies on the three mouse codes being consecutive: button 2 gives 323 + 2 = 325, Mouse2. Other
// numbers give None, which reads as not pressed.
KeyCode MouseKey(int button) {
    return button >= 0 && button <= 2
               ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
               : KeyCode::None;
}
}  // namespace

bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }

}  // namespace bv
