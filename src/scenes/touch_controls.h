#pragma once
// The on-screen flight controls and the small scene helpers of the gameplay scene. The
// controls only set the virtual input axes the player's aircraft reads ("Horizontal",
// "Vertical", "Mouse X", "Fire1"), so a finger, the keyboard and the autopilot fly it alike.

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer.h"

namespace bv {
class BoxCollider;
class Image;
class Rigidbody;
class Text;
class Light;
class AudioClip;
class AudioSource;
}  // namespace bv

namespace bv::scenes {

/// A thumb stick: dragging from its centre sets roll ("Horizontal") and pitch ("Vertical",
/// up raises the nose); the knob follows the finger and springs back on release.
class VirtualJoystick : public PointerHandler {
public:
    Ref<GameObject> knob;
    /// Canvas units from the centre at which an axis reads 1.
    float radius = 110.0f;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

private:
    void Set(Vector2 offset);
};

/// Holds a virtual axis at `value` while a finger is on the control (yaw and brake buttons).
class HoldAxis : public PointerHandler {
public:
    std::string axis;
    float value = 1.0f;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;
};

/// A button's caption shows only while the button's own image does, so a task button that
/// the mission hides by switching off its image disappears caption and all.
class CaptionFollowsImage : public Behaviour {
public:
    void Start() override;
    void LateUpdate() override;

private:
    Ref<Image> image_;
    std::vector<Ref<Text>> captions_;
};

/// Steering by tilting the device, while its layer is shown.
class TiltSteering : public Behaviour {
public:
    float sensitivity = 2.0f;
    void Update() override;
    void OnDisable() override;
};

/// Keeps the cargo box in the aircraft's hold until it is dropped (no longer kinematic).
class BoxCarrier : public Behaviour {
public:
    Vector3 offset{0.0f, 0.2f, -0.5f};
    /// A dropped box stays a ghost until this far from the aircraft's origin.
    static constexpr float kClearance = 20.0f;
    void Start() override;
    void LateUpdate() override;

private:
    Ref<Rigidbody> body_;
    Ref<BoxCollider> collider_;
};

/// The storm: a darker, foggier sky while shown, and lightning with thunder now and then.
class ThunderStorm : public Behaviour {
public:
    Ref<Light> sun;
    Ref<AudioSource> audio;
    std::shared_ptr<AudioClip> thunder;
    void OnEnable() override;
    void OnDisable() override;
    void Flash();
    void FlashOff();

private:
    float normalIntensity_ = 1.0f;
    bool saved_ = false;
    struct Look;
};

}  // namespace bv::scenes
