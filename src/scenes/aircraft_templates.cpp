/*
 * Turns a garage index into a Template, a callable that builds a new aircraft object each time it
 * runs. The factories clamp and capture the index at once, but objects are created only when the
 * template is called. Flown copies go through BuildCommon, which makes the controller's object and
 * hangs the shared parts on it; the model puts the same parts on a bare root. The order of
 * children is a contract: the shared parts go on first, so that the effects stay at children 0 to
 * 2, and the fire and the sensor follow.
 */
#include "scenes/aircraft_templates.h"

#include <algorithm>
#include <string>

#include "cutscenes/cutscene_names.h"
#include "mission/aircraft_tuning.h"
#include "mission/mission_names.h"
#include "mission/park_plane.h"
#include "mission/route_pilot.h"
#include "platform/aircraft/ai_pilot.h"
#include "platform/aircraft/aircraft_builder.h"
#include "platform/aircraft/flight_audio.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/aircraft/pilot_input.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "scenes/aircraft_meshes.h"
#include "scenes/gameplay_parts.h"
#include "state/layers.h"

namespace bv::scenes {
namespace {

// Shares its index with the designs behind LookOf, so both tables must keep the same order. The
// kind picks the engine sound and the propeller flags, while the hubs come from the look: entry 4
// is a QuadProp here and has four props there.
const std::array<AircraftInfo, kAircraftCount> kAircraft = {{
    {"Trainer", AircraftKind::TwinProp},
    {"Skyhawk", AircraftKind::TwinProp},
    {"Seaplane", AircraftKind::TwinProp},
    {"Sport Jet", AircraftKind::Jet},
    {"Cargo Lifter", AircraftKind::QuadProp},
    {"Aerobat", AircraftKind::TwinProp},
    {"Business Jet", AircraftKind::Jet},
    {"Fighter", AircraftKind::Jet},
    {"Airliner", AircraftKind::Jet},
    {"Patrol", AircraftKind::QuadProp},
}};

/// Where the chase camera sits behind and above the aircraft.
constexpr Vector3 kCameraAnchor{0.0f, 3.5f, -16.0f};
/// The zone sensor: a small ball in the middle of the fuselage.
constexpr Vector3 kSensorAt{0.0f, 0.2f, 0.5f};
constexpr float kSensorRadius = 1.0f;

// Makes a new material on each call, so changing one effect's material leaves the others alone.
// Additive drawing can only brighten what lies behind, which suits flames; the trails and the
// water pass false to be blended normally.
std::shared_ptr<Material> ParticleMaterial(Color c, bool additive) {
    auto m = Material::Create(ShaderKind::Particle, c);
    m->SetAdditive(additive);
    return m;
}

// The new object goes after the parent's existing children, so the order of calls decides its
// child index. The settings are left to the caller.
ParticleSystem* AddEffect(GameObject* parent, std::string_view name, Vector3 at) {
    GameObject* go = GameObject::Create(std::string(name), parent);
    go->GetTransform().SetLocalPosition(at);
    return go->AddComponent<ParticleSystem>();
}

/// A smoke trail that streams back from a wing tip or a nozzle while it plays.
void SmokeTrail(GameObject* parent, std::string_view name, Vector3 at) {
    ParticleSystem* ps = AddEffect(parent, name, at);
    // Particles leave along local +Z, which is also the aircraft's nose, so half a turn about Y
    // sends the smoke backwards.
    ps->GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    ParticleSettings& s = ps->Settings();
    s.playOnAwake = false;
    s.loop = true;
    s.duration = 2.0f;
    s.rateOverTime = 40.0f;
    s.startLifetime = 2.5f;
    s.startSpeed = 2.0f;
    s.startSize = 1.2f;
    // A puff grows from 1.2 to 4.8 while it fades out. At 40 a second living 2.5 seconds about 100
    // are alive, well under the cap of 200.
    s.endSizeScale = 4.0f;
    s.randomness = 0.3f;
    s.shapeAngle = 5.0f;
    s.shapeRadius = 0.2f;
    s.startColor = Color(1.0f, 1.0f, 1.0f, 0.8f);
    s.endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    // In world space the puffs stay where they were released; in local space the whole trail would
    // move and bank with the aircraft.
    s.simulationSpace = SimulationSpace::World;
    s.maxParticles = 200;
    ps->SetMaterial(ParticleMaterial(Color::White(), false));
}

/// The water shower released over a fire: a curtain of drops with a mist around it.
void WaterShower(GameObject* parent) {
    ParticleSystem* ps = AddEffect(parent, kShowerName, {0.0f, -1.0f, -1.0f});
    ps->GetTransform().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));  // +Z points down
    ParticleSettings& s = ps->Settings();
    s.playOnAwake = false;
    s.loop = true;
    s.duration = 4.0f;
    // About 160 * 2 = 320 drops are alive at once, so the cap of 600 does not thin the curtain.
    // Raise the cap along with the rate or the lifetime.
    s.rateOverTime = 160.0f;
    s.startLifetime = 2.0f;
    s.startSpeed = 8.0f;
    s.startSize = 0.8f;
    s.shapeAngle = 18.0f;
    s.shapeRadius = 1.5f;
    s.gravityModifier = 1.0f;
    s.startColor = Color::Rgb8(190, 225, 255, 230);
    s.endColor = Color::Rgb8(220, 240, 255, 60);
    s.simulationSpace = SimulationSpace::World;
    s.maxParticles = 600;
    ps->SetMaterial(ParticleMaterial(Color::White(), false));

    // A child of the shower, not of the root: it inherits the downward turn and leaves the
    // numbering of the root's children as it is.
    ParticleSystem* mist = AddEffect(ps->GetGameObject(), "Shower Mist", {});
    ParticleSettings& m = mist->Settings();
    m.playOnAwake = false;
    m.rateOverTime = 30.0f;
    m.startLifetime = 3.0f;
    m.startSpeed = 3.0f;
    m.startSize = 4.0f;
    m.endSizeScale = 3.0f;
    m.shapeAngle = 40.0f;
    m.startColor = Color(1.0f, 1.0f, 1.0f, 0.35f);
    m.endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    m.simulationSpace = SimulationSpace::World;
    m.maxParticles = 150;
}

/// Flames and black smoke, hidden until the aircraft crashes.
GameObject* Fire(GameObject* parent) {
    GameObject* fire = GameObject::Create(std::string(kFireName), parent);
    fire->GetTransform().SetLocalPosition({0.0f, 0.6f, 0.5f});
    fire->GetTransform().SetLocalRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));  // +Z up
    auto* flames = fire->AddComponent<ParticleSystem>();
    ParticleSettings& f = flames->Settings();
    f.rateOverTime = 60.0f;
    f.startLifetime = 0.9f;
    f.startSpeed = 5.0f;
    f.startSize = 2.2f;
    f.endSizeScale = 0.3f;
    f.randomness = 0.4f;
    f.shapeRadius = 1.5f;
    f.startColor = Color::Rgb8(255, 200, 60);
    f.endColor = Color::Rgb8(220, 40, 10, 0);
    f.simulationSpace = SimulationSpace::World;
    f.maxParticles = 200;
    flames->SetMaterial(ParticleMaterial(Color::White(), true));
    // The parent is turned so that its +Z points up, so this offset puts the smoke 1.5 above the
    // base of the flames.
    ParticleSystem* smoke = AddEffect(fire, "Smoke", {0.0f, 0.0f, 1.5f});
    ParticleSettings& s = smoke->Settings();
    s.rateOverTime = 25.0f;
    s.startLifetime = 4.0f;
    s.startSpeed = 4.0f;
    s.startSize = 3.0f;
    s.endSizeScale = 4.0f;
    // Negative gravity lifts the smoke, so it keeps gaining height after its first push.
    s.gravityModifier = -0.1f;
    s.startColor = Color(0.12f, 0.12f, 0.12f, 0.8f);
    s.endColor = Color(0.3f, 0.3f, 0.3f, 0.0f);
    s.simulationSpace = SimulationSpace::World;
    s.maxParticles = 150;
    // Has to come after the smoke is attached, or the smoke would keep its own layer.
    fire->SetLayerRecursively(layers::kEffects);
    // Unlike the trails, these systems do not clear playOnAwake; it is the inactive object that
    // holds them back until someone activates it.
    fire->SetActive(false);
    return fire;
}

// Plain pointers into one object tree, owned by that tree and usable only while the root lives.
struct Built {
    GameObject* root = nullptr;
    FlightController* controller = nullptr;
    std::vector<Transform*> hubs;
};

/// The parts every copy of an aircraft shows: the effects as children 0 to 2, then (on a
/// flown copy) the camera anchor, then the body with its propeller hubs.
void AddParts(GameObject* root, int index, bool anchor, std::vector<Transform*>& hubs) {
    const AircraftLook& look = LookOf(index);
    // Children 0 to 2 carry the effects the mission plays; their order is fixed.
    SmokeTrail(root, kSmokeLeftName, look.smokeLeft);
    SmokeTrail(root, kSmokeRightName, look.smokeRight);
    WaterShower(root);
    // Picks the effects by position, so the root must have no children before this function runs.
    // The recursion also covers the mist under the shower.
    for (int i = 0; i < 3; ++i) root->Child(i)->SetLayerRecursively(layers::kEffects);
    // With the anchor the body is child 4, without it child 3; its name is the same in both cases.
    if (anchor) {
        GameObject* a = GameObject::Create(FlightController::kCameraAnchorName, root);
        a->GetTransform().SetLocalPosition(kCameraAnchor);
    }
    GameObject* body = GameObject::Create(std::string(kBodyName), root);
    // White leaves the colours stored in the merged meshes untinted. The body and its propellers
    // share this one material, so a change to it shows on all of them.
    auto material = Material::Create(ShaderKind::Lit, Color::White());
    material->SetGlossiness(0.35f);
    body->AddComponent<MeshRenderer>(look.body, material);
    // Hub positions are given in the aircraft's space; they fit here because the body sits at the
    // root's origin without a turn. A jet has no hubs, so the loop adds nothing.
    for (size_t i = 0; i < look.hubs.size(); ++i) {
        GameObject* hub = GameObject::Create("Propeller " + std::to_string(i + 1), body);
        hub->GetTransform().SetLocalPosition(look.hubs[i]);
        hub->AddComponent<MeshRenderer>(look.propeller, material);
        hubs.push_back(&hub->GetTransform());
    }
}

// Expects an index already clamped by the caller, since it reads kAircraft directly.
Built BuildCommon(int index) {
    const AircraftLook& look = LookOf(index);
    // Sizes and mass come from the look, so the colliders follow the drawn shape. The Trainer gets
    // a fuselage of 1.4 by 1.12 by 6.8, a wing of 9.9 by 0.25 by 1.8 and a mass of 900.
    AircraftDef def;
    def.name = std::string(kAircraft[static_cast<size_t>(index)].name);
    def.mass = look.mass;
    def.fuselage = look.fuselage;
    def.wing = look.wing;
    Built b;
    b.controller = BuildAircraft(def);
    b.root = b.controller->GetGameObject();
    // Stored as a hook for the controller to call later, not run here.
    b.controller->onBeforeStart = mission::TuneForLevel;
    AddParts(b.root, index, true, b.hubs);
    return b;
}

/// The zone sensor: the aircraft as the task zones see it. A trigger inside the fuselage on
/// a layer that meets only the zones' layer, so rings, pads, water and buildings never hear
/// of it and the zones count the aircraft once, however many colliders it has.
void ZoneSensor(GameObject* root) {
    GameObject* sensor = GameObject::Create(std::string(kSensorName), root);
    // The player tag sits on this child while the root carries the plane tag, so a collision
    // handler sees a different tag depending on which collider it met.
    sensor->SetTag(cutscenes::kPlayerTag);
    sensor->SetLayer(layers::kSensor);
    sensor->GetTransform().SetLocalPosition(kSensorAt);
    auto* sphere = sensor->AddComponent<SphereCollider>();
    sphere->SetRadius(kSensorRadius);
    // A trigger reports overlaps without pushing, so the ball does not affect the flight.
    sphere->SetIsTrigger(true);
}

}  // namespace

const std::array<AircraftInfo, kAircraftCount>& AircraftList() { return kAircraft; }

// An index out of range is pulled to the nearest end, so 12 gives entry 9 and -3 gives entry 0.
Template PlayerAircraft(int index) {
    index = std::clamp(index, 0, kAircraftCount - 1);
    return [index]() -> GameObject* {
        Built b = BuildCommon(index);
        b.root->SetTag(mission::kPlaneTag);
        b.root->AddComponent<PilotInput>();
        auto* sound = b.root->AddComponent<FlightAudio>();
        // Read when the aircraft is built, not when the template is made, so the clips have to be
        // in place by then.
        const MissionSounds& clips = Sounds();
        sound->engineClip = kAircraft[static_cast<size_t>(index)].kind == AircraftKind::Jet
                                ? clips.jet
                                : clips.propeller;
        sound->windClip = clips.wind;
        b.root->AddComponent<AiPilot>()->SetEnabled(false);
        auto* park = b.root->AddComponent<parkPlane>();
        // Created after the shared parts to keep the effects' indices; the sensor then becomes the
        // last child.
        park->Fire = Fire(b.root);
        ZoneSensor(b.root);
        AircraftKind kind = kAircraft[static_cast<size_t>(index)].kind;
        // A jet leaves all three flags false and Pro empty. The Cargo Lifter sets ISPropeller and
        // Pro4 and hands over four hubs, so the flags and the hub count must agree.
        park->ISPropeller = kind != AircraftKind::Jet;
        park->Pro2 = kind == AircraftKind::TwinProp;
        park->Pro4 = kind == AircraftKind::QuadProp;
        for (Transform* hub : b.hubs) park->Pro.emplace_back(hub);
        return b.root;
    };
}

Template AircraftModel(int index) {
    index = std::clamp(index, 0, kAircraftCount - 1);
    return [index]() -> GameObject* {
        GameObject* root =
            GameObject::Create(std::string(kAircraft[static_cast<size_t>(index)].name));
        // Filled because AddParts asks for it, then dropped: the propellers stay in the tree, but
        // nothing here is set up to turn them.
        std::vector<Transform*> hubs;
        AddParts(root, index, false, hubs);
        return root;
    };
}

Template AiAircraft(int index, std::vector<Ref<Transform>> route) {
    index = std::clamp(index, 0, kAircraftCount - 1);
    return [index, route = std::move(route)]() -> GameObject* {
        Built b = BuildCommon(index);
        b.root->SetTag(mission::kOpponentTag);
        // Set before the aircraft wakes: the pilot takes its first waypoint then.
        b.root->AddComponent<RoutePilot>()->waypoints = route;
        // The returned pointer is not needed, as the root already owns the fire as a child.
        Fire(b.root);
        return b.root;
    };
}

}  // namespace bv::scenes
