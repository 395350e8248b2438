/*
 * Turns fingers and device tilt into values on the virtual input axes, and holds a few scene
 * helpers that follow other objects frame by frame. The joystick and the tilt steering both write
 * the roll and pitch axes, so the last write wins. Controls put their axes back to zero when
 * released or disabled. The storm works on shared state too: it sets the current render settings
 * and drives the sun's intensity from timers.
 */
#include "scenes/touch_controls.h"

#include <algorithm>

#include "mission/game_manager.h"
#include "platform/aircraft/pilot_input.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bv::scenes {

void VirtualJoystick::OnPointerDown(const PointerEventData& e) { OnDrag(e); }

void VirtualJoystick::OnDrag(const PointerEventData& e) {
    // Screen pixels have y down; canvas units have y up.
    Vector2 centre = e.targetRect.Center();
    // A scale of zero or less counts as 1, which avoids a division by zero. At a scale of 2, a
    // finger 60 pixels from the centre is 30 canvas units away.
    float scale = e.scale > 0.0f ? e.scale : 1.0f;
    Set({(e.position.x - centre.x) / scale, (centre.y - e.position.y) / scale});
}

void VirtualJoystick::OnPointerUp(const PointerEventData&) { Set({}); }

// Hiding the stick during a drag centres it, so roll and pitch do not stay deflected with no
// finger on it.
void VirtualJoystick::OnDisable() {
    PointerHandler::OnDisable();
    Set({});
}

// Limits the offset to a circle, not a square: with a radius of 110, (132, 176) has length 220 and
// is halved to (66, 88), giving axes of 0.6 and 0.8. `radius` must be above zero, since both axes
// are divided by it.
void VirtualJoystick::Set(Vector2 offset) {
    float length = offset.Magnitude();
    if (length > radius) offset = offset * (radius / length);
    if (GameObject* k = knob.Get()) k->GetTransform().SetLocalPosition({offset.x, offset.y, 0.0f});
    Input::SetAxis(PilotInput::kRollAxis, offset.x / radius);
    Input::SetAxis(PilotInput::kPitchAxis, offset.y / radius);
}

void HoldAxis::OnPointerDown(const PointerEventData&) { Input::SetAxis(axis, value); }

void HoldAxis::OnPointerUp(const PointerEventData&) { Input::SetAxis(axis, 0.0f); }

void HoldAxis::OnDisable() {
    PointerHandler::OnDisable();
    // With no axis name set there is nothing to release.
    if (!axis.empty()) Input::SetAxis(axis, 0.0f);
}

void CaptionFollowsImage::Start() {
    image_ = GetGameObject()->GetComponent<Image>();
    // Captions are collected once, so a Text added to the button later is not followed.
    for (Text* t : GetGameObject()->GetComponentsInChildren<Text>(true)) captions_.emplace_back(t);
}

void CaptionFollowsImage::LateUpdate() {
    Image* image = image_.Get();
    // An image that is gone counts as hidden, and takes its captions with it.
    bool shown = image && image->Enabled();
    for (const Ref<Text>& ref : captions_) {
        if (Text* t = ref.Get(); t && t->Enabled() != shown) t->SetEnabled(shown);
    }
}

void TiltSteering::Update() {
    // Held flat in landscape the device reads (0, 0, -1); tilting rolls and pitches.
    Vector3 a = Input::Acceleration();
    // At the default sensitivity of 2, a reading of 0.5 already gives full deflection; the clamp
    // holds anything beyond that at 1.
    Input::SetAxis(PilotInput::kRollAxis, std::clamp(a.x * sensitivity, -1.0f, 1.0f));
    Input::SetAxis(PilotInput::kPitchAxis, std::clamp(-a.y * sensitivity, -1.0f, 1.0f));
}

void TiltSteering::OnDisable() {
    Input::SetAxis(PilotInput::kRollAxis, 0.0f);
    Input::SetAxis(PilotInput::kPitchAxis, 0.0f);
}

void BoxCarrier::Start() {
    body_ = GetGameObject()->GetComponent<Rigidbody>();
    collider_ = GetGameObject()->GetComponent<BoxCollider>();
}

void BoxCarrier::LateUpdate() {
    Rigidbody* body = body_.Get();
    // Carried, the box is a ghost (it must not knock the aircraft or blind its altimeter);
    // dropped, it is a solid crate again once it has fallen clear of the aircraft, which
    // it starts inside.
    BoxCollider* collider = collider_.Get();
    bool carried = body && body->IsKinematic();
    GameManager* gm = GameManager::Instance.Get();
    GameObject* plane = gm ? gm->CurrentPlane.Get() : nullptr;
    bool ghost =
        carried || (plane && Vector3::Distance(GetTransform().Position(),
                                               plane->GetTransform().Position()) < kClearance);
    // Tested every frame and written only on a change. A dropped box turns ghost again if the
    // aircraft comes back within kClearance; with no current plane, it is solid as soon as it is
    // dropped.
    if (collider && collider->IsTrigger() != ghost) collider->SetIsTrigger(ghost);
    if (!carried || !plane) return;
    const Transform& t = plane->GetTransform();
    // The offset is rotated with the aircraft, so the box keeps its place in the hold through
    // banks and climbs.
    GetTransform().SetPositionAndRotation(t.Position() + t.Rotation() * offset, t.Rotation());
}

struct ThunderStorm::Look {
    static constexpr Color kZenith = Color::Rgb8(58, 64, 78);
    static constexpr Color kHorizon = Color::Rgb8(110, 116, 126);
    static constexpr Color kFog = Color::Rgb8(96, 102, 112);
};

void ThunderStorm::OnEnable() {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogColor = Look::kFog;
    rs.fogStartDistance = 150.0f;
    rs.fogEndDistance = 1800.0f;
    rs.skyZenithColor = Look::kZenith;
    rs.skyHorizonColor = Look::kHorizon;
    rs.ambientLight = Color::Rgb8(70, 74, 86);
    // The normal intensity is read only once. Reading it again on a later enable would take the
    // dimmed value for normal and darken the sun to 0.45 of that.
    if (Light* l = sun.Get(); l && !saved_) {
        normalIntensity_ = l->Intensity();
        saved_ = true;
        l->SetIntensity(normalIntensity_ * 0.45f);
    }
    InvokeRepeating(&ThunderStorm::Flash, 3.0f, 7.0f);
}

void ThunderStorm::OnDisable() { CancelInvoke(&ThunderStorm::Flash); }

// Both intensities are worked out from the saved normal one, so repeated flashes do not add up.
// FlashOff follows after 0.12 seconds, long before the next flash 7 seconds later.
void ThunderStorm::Flash() {
    if (Light* l = sun.Get()) l->SetIntensity(normalIntensity_ * 2.2f);
    Invoke(&ThunderStorm::FlashOff, 0.12f);
    if (AudioSource* a = audio.Get(); a && thunder) a->PlayOneShot(thunder, 0.8f);
}

void ThunderStorm::FlashOff() {
    if (Light* l = sun.Get()) l->SetIntensity(normalIntensity_ * 0.45f);
}

}  // namespace bv::scenes
