#pragma once
// The input model: keys, touches, virtual axes and device tilt as game code reads them.
// Sources queue events; the input system applies them in step 2 of the frame, so every
// component sees the same state all frame. A key pressed and released between two frames
// still shows as "went down" in one frame and "went up" in the next.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_event.h"

namespace bv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    /// Pixels, origin at the top left of the screen.
    Vector2 position;
    /// Movement since the previous frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class InputSystem : public EngineSystem {
public:
    InputSystem();

    /// Adds a source the system polls every frame; the system owns it.
    template <class T, class... Args>
    T& AddSource(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        sources_.push_back(std::move(s));
        return ref;
    }
    /// Queues an event for the next frame. Safe from any thread.
    void Queue(InputEvent e);
    /// Focus lost: every held key and touch is released and every axis returns to 0, at
    /// the start of the next frame (the client calls this).
    void ReleaseAll();

    void OnFrameBegin() override;

    bool GetKey(KeyCode k) const;
    bool GetKeyDown(KeyCode k) const;
    bool GetKeyUp(KeyCode k) const;
    /// A key of the keyboard or a controller (not a mouse button) went down this frame.
    bool AnyKeyDown() const { return keyDownFrame_ == frame_; }
    /// Any new press this frame: a key, a mouse button or a finger touching the screen,
    /// never one held over from an earlier frame.
    bool AnyPress() const { return pressFrame_ == frame_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// Touches in the order their fingers went down; an index out of range reads a
    /// default touch and logs an error.
    Touch GetTouch(int index) const;

    /// Any name: an axis nobody set reads 0.
    float GetAxis(std::string_view name) const;
    /// Takes effect at once (on-screen controls set axes while the frame runs).
    void SetAxis(std::string_view name, float value);
    void ResetAxes();

    Vector3 Acceleration() const { return acceleration_; }
    /// True once a tilt sensor has sent a reading. A device without one (a desktop) never
    /// does; its acceleration then stays the flat (0, 0, -1) and steers nothing.
    bool HasTiltSensor() const { return hasTiltSensor_; }
    Vector2 MousePosition() const { return mousePosition_; }

    /// While held, the game's reads through `Input` are neutral (no keys, touches or axes,
    /// the device lying flat): a service's full-screen view (an advert, a consent form) has
    /// the input. The UI system and that view read this system directly.
    void HoldGameInput(bool held) { gameInputHeld_ = held; }
    bool GameInputHeld() const { return gameInputHeld_; }

private:
    static constexpr uint64_t kNever = UINT64_MAX;
    // Each returns false when the event must wait for the next frame.
    bool Apply(const InputEvent& e);
    bool ApplyKey(const InputEvent& e);
    bool ApplyTouch(const InputEvent& e);
    Touch* FindTouch(int fingerId);
    static int Index(KeyCode k);

    uint64_t frame_ = 0;
    uint64_t pressFrame_ = kNever;
    std::array<bool, kKeyCodeCount> held_{};
    std::array<uint64_t, kKeyCodeCount> downFrame_;
    std::array<uint64_t, kKeyCodeCount> upFrame_;
    uint64_t keyDownFrame_ = kNever;
    std::vector<Touch> touches_;
    std::map<std::string, float, std::less<>> axes_;
    Vector3 acceleration_{0.0f, 0.0f, -1.0f};
    bool hasTiltSensor_ = false;
    Vector2 mousePosition_;

    std::vector<std::unique_ptr<InputSource>> sources_;
    std::mutex queueMutex_;
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> deferred_;
    std::vector<InputEvent> batch_;
    std::array<bool, kKeyCodeCount> keyWaits_{};  // a later event of this key waits too
    std::vector<int> fingersWaiting_;
    bool gameInputHeld_ = false;
};

/// Static access to the running engine's input, as game code reads it. Without a running
/// engine, or while a service's view holds the input, every read is neutral.
class Input {
public:
    static InputSystem* System();

    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    /// A new press this frame: a key, a mouse button or a touch.
    static bool AnyPress();
    static int TouchCount();
    static Touch GetTouch(int index);
    static float GetAxis(std::string_view name);
    static void SetAxis(std::string_view name, float value);
    static void ResetInputAxes();
    /// Device tilt in g; a phone lying flat reads (0, 0, -1).
    static Vector3 Acceleration();
    /// Whether the device has a tilt sensor that has sent a reading.
    static bool HasTiltSensor();
    static Vector2 MousePosition();
    /// 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
};

}  // namespace bv
