// The garage stage: a lit turntable in a dark hangar, the ten aircraft of the game standing
// on it one at a time (the flying models' own meshes, sized to the stage), and the point the
// menu camera orbits, with what the garage says of each aircraft.

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "scenes/aircraft_meshes.h"
#include "scenes/aircraft_templates.h"
#include "scenes/menu_parts.h"

namespace bv::scenes {
namespace {

using namespace ui;
namespace pal = ui::palette;

constexpr float kTurntableRadius = 9.0f;
constexpr float kTurntableTop = 0.5f;
/// Every aircraft is scaled so its longer side (span or length) is this long, so the small
/// trainer and the airliner both fill the orbit's view.
constexpr float kShownSize = 13.0f;
/// Where the orbit starts: in front of the nose, off to the left, a little above.
constexpr Vector3 kCameraStart{-10.0f, 6.0f, 10.5f};
constexpr Vector3 kOrbitCentre{0.0f, 2.2f, 0.0f};
/// The aircraft stand turned toward the camera's start.
constexpr float kModelYaw = -25.0f;

void Studio(RenderSettings& rs) {
    rs.fog = false;
    rs.skyZenithColor = Color::Rgb8(8, 14, 28);
    rs.skyHorizonColor = Color::Rgb8(46, 70, 104);
    rs.ambientLight = Color::Rgb8(96, 104, 124);
}

Light* StageLight() {
    GameObject* go = GameObject::Create("Stage Light");
    go->GetTransform().SetRotation(Quaternion::Euler(52.0f, 35.0f, 0.0f));
    auto* light = go->AddComponent<Light>(LightType::Directional);
    light->SetColor(Color::Rgb8(255, 244, 226));
    light->SetIntensity(1.15f);
    light->SetShadows(LightShadows::Soft);
    return light;
}

void Solid(const std::string& name, GameObject* parent, std::shared_ptr<Mesh> mesh, Color color,
           Vector3 at, Quaternion rotation = Quaternion::Identity(), float gloss = 0.0f,
           ShaderKind shader = ShaderKind::Lit) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform().SetLocalPosition(at);
    go->GetTransform().SetLocalRotation(rotation);
    auto material = Material::Create(shader, color);
    material->SetGlossiness(gloss);
    go->AddComponent<MeshRenderer>(std::move(mesh), material);
}

GameObject* Stage() {
    GameObject* stage = GameObject::Create("Garage Stage");
    // The floor fills half the view: lit as flat as it is, it is drawn unlit in its shade.
    Solid("Floor", stage, MeshBuilders::Cylinder(70.0f, 0.2f, 48), Color::Rgb8(34, 39, 50),
          {0.0f, -0.1f, 0.0f}, Quaternion::Identity(), 0.0f, ShaderKind::Unlit);
    // Matte: a highlight over the turntable's wide top cost software GL 2 ms a frame.
    Solid("Turntable", stage, MeshBuilders::Cylinder(kTurntableRadius, kTurntableTop, 48),
          Color::Rgb8(74, 82, 98), {0.0f, kTurntableTop * 0.5f, 0.0f});
    Solid("Rim", stage, MeshBuilders::Torus(kTurntableRadius, 0.18f, 64, 8), pal::kAccent,
          {0.0f, kTurntableTop, 0.0f}, Quaternion::Euler(90.0f, 0.0f, 0.0f), 0.5f);
    // A faint ring on the floor further out gives the hangar its depth.
    Solid("Outer Ring", stage, MeshBuilders::Torus(24.0f, 0.12f, 96, 6), Color::Rgb8(60, 90, 140),
          {0.0f, 0.02f, 0.0f}, Quaternion::Euler(90.0f, 0.0f, 0.0f));
    return stage;
}

const char* KindName(AircraftKind kind) {
    switch (kind) {
        case AircraftKind::TwinProp:
            return "TWIN PROPELLER";
        case AircraftKind::QuadProp:
            return "FOUR PROPELLERS";
        case AircraftKind::Jet:
            return "JET";
    }
    return "";
}

/// Aircraft `index` as the garage shows it: its body and propellers, sized and set on the
/// turntable. Hidden until the controller shows it.
GameObject* ShownAircraft(int index) {
    const AircraftLook& look = LookOf(index);
    GameObject* root = GameObject::Create("Aircraft " + std::to_string(index));
    GameObject* model = GameObject::Create(std::string(kBodyName), root);
    const Bounds& b = look.body->GetBounds();
    float scale = kShownSize / std::max({b.Size().x, b.Size().z, 0.01f});
    model->GetTransform().SetLocalScale(Vector3::One() * scale);
    Vector3 c = b.Center();
    model->GetTransform().SetLocalPosition(
        {-c.x * scale, kTurntableTop - b.min.y * scale, -c.z * scale});
    auto material = Material::Create(ShaderKind::Lit, Color::White());
    material->SetGlossiness(0.35f);
    model->AddComponent<MeshRenderer>(look.body, material);
    for (size_t i = 0; i < look.hubs.size(); ++i) {
        GameObject* hub = GameObject::Create("Propeller " + std::to_string(i + 1), model);
        hub->GetTransform().SetLocalPosition(look.hubs[i]);
        hub->AddComponent<MeshRenderer>(look.propeller, material);
    }
    root->GetTransform().SetRotation(Quaternion::Euler(0.0f, kModelYaw, 0.0f));
    root->SetActive(false);
    return root;
}

}  // namespace

void BuildGarageStage(Vehicle_selection& vs) {
    Studio(RenderSettings::Current());
    RenderSettings::Current().sun = StageLight();
    Stage();
    GameObject* centre = GameObject::Create("Orbit Centre");
    centre->GetTransform().SetPosition(kOrbitCentre);
    vs.player_lookat = &centre->GetTransform();
    Transform& cam = vs.GetTransform();
    cam.SetPosition(kCameraStart);
    cam.LookAt(kOrbitCentre);
    for (int i = 0; i < kAircraftCount; ++i) {
        vs.cars_in_garage.push_back(ShownAircraft(i));
        const AircraftInfo& info = AircraftList()[static_cast<size_t>(i)];
        std::string name(info.name);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
        vs.car_captions.push_back({name, std::string(KindName(info.kind)) + "  \u2022  " +
                                             std::to_string(i + 1) + " / " +
                                             std::to_string(kAircraftCount)});
    }
}

}  // namespace bv::scenes
