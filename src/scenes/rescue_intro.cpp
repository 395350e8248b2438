// "rescue_scene": the river has burst its banks. The streets east of it stand in water,
// people wait on the roofs, and an office block burns. A water bomber comes up the flooded
// street with its wingman in formation, lets its tanks go over the fire (the water starts as
// it crosses the drop point), the fire is out, and the two fly on: the supply drops and the
// water runs of the missions that follow.

#include <string>
#include <vector>

#include "cutscenes/camera_shots.h"
#include "cutscenes/cutscene_names.h"
#include "cutscenes/follow_plane.h"
#include "cutscenes/look.h"
#include "cutscenes/look2.h"
#include "cutscenes/move_plane.h"
#include "cutscenes/remove_scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "scenes/aircraft_templates.h"
#include "scenes/intro_kit.h"
#include "scenes/intro_scenes.h"
#include "scenes/music_tracks.h"
#include "scenes/world_layout.h"
#include "state/layers.h"
#include "world/moving_water_singleton.h"

namespace bv::scenes {
namespace {

constexpr const char* kCaption = "The river has burst its banks";
/// The water bomber and its wingman.
constexpr int kBomber = 4;
constexpr int kWingman = 9;
/// The burning office block east of the river, and its roof.
constexpr Vector3 kFireAt{451.0f, 29.0f, 1445.0f};
/// The bomber comes up the street over the block at this height, from this far south.
constexpr float kRunHeight = 58.0f;
constexpr float kRunFrom = 170.0f;
/// The flood: how high the water stands and the stretch of the east bank it covers.
constexpr float kFloodLevel = 1.6f;
constexpr float kFloodWest = 340.0f, kFloodEast = 820.0f;
constexpr float kFloodSouth = 1180.0f, kFloodNorth = 1760.0f;
/// The trigger under the bomber reaches down to the drop point over the roof.
constexpr Vector3 kTriggerSize{6.0f, 6.0f, 6.0f};
constexpr Vector3 kWingmanSlot{16.0f, 4.0f, -28.0f};

constexpr Color kClothes[] = {Color::Rgb8(230, 80, 40), Color::Rgb8(250, 210, 50),
                              Color::Rgb8(50, 130, 220), Color::Rgb8(240, 240, 240)};

ParticleSystem* Effect(const char* name, GameObject* parent, Vector3 at, Quaternion turn) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(layers::kEffects);
    go->GetTransform().SetPositionAndRotation(at, turn);
    return go->AddComponent<ParticleSystem>();
}

/// The fire on the roof: flames, black smoke and sparks (children 4 to 6 of the block).
void Fire(GameObject* block) {
    const Quaternion up = Quaternion::Euler(-90.0f, 0.0f, 0.0f);
    ParticleSystem* flames = Effect("Flames", block, kFireAt, up);
    ParticleSettings& f = flames->Settings();
    f.rateOverTime = 36.0f;
    f.startLifetime = 1.2f;
    f.startSpeed = 7.0f;
    f.startSize = 6.0f;
    f.endSizeScale = 0.3f;
    f.randomness = 0.4f;
    f.shapeRadius = 9.0f;
    f.startColor = Color::Rgb8(255, 190, 60);
    f.endColor = Color::Rgb8(230, 50, 10, 0);
    f.simulationSpace = SimulationSpace::World;
    f.maxParticles = 60;
    auto fire = Material::Create(ShaderKind::Particle, Color::White());
    fire->SetAdditive(true);
    flames->SetMaterial(fire);
    ParticleSystem* smoke = Effect("Black Smoke", block, kFireAt + Vector3(0, 4, 0), up);
    ParticleSettings& s = smoke->Settings();
    s.rateOverTime = 10.0f;
    s.startLifetime = 5.0f;
    s.startSpeed = 8.0f;
    s.startSize = 8.0f;
    s.endSizeScale = 3.0f;
    s.shapeRadius = 6.0f;
    s.shapeAngle = 12.0f;
    s.gravityModifier = -0.15f;
    s.startColor = Color(0.14f, 0.13f, 0.13f, 0.85f);
    s.endColor = Color(0.35f, 0.35f, 0.36f, 0.0f);
    s.simulationSpace = SimulationSpace::World;
    s.maxParticles = 60;
    ParticleSystem* sparks = Effect("Sparks", block, kFireAt, up);
    ParticleSettings& k = sparks->Settings();
    k.rateOverTime = 20.0f;
    k.startLifetime = 1.8f;
    k.startSpeed = 12.0f;
    k.startSize = 0.5f;
    k.shapeRadius = 8.0f;
    k.shapeAngle = 30.0f;
    k.gravityModifier = 0.3f;
    k.startColor = Color::Rgb8(255, 220, 120);
    k.endColor = Color::Rgb8(255, 120, 40, 0);
    k.simulationSpace = SimulationSpace::World;
    k.maxParticles = 60;
    sparks->SetMaterial(fire);
}

/// The bomber's wing tanks: its first two effects let a curtain of water fall.
void WaterCurtains(GameObject* bomber) {
    for (int i = 0; i < 2; ++i) {
        GameObject* holder = bomber->Child(i);
        holder->GetTransform().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
        ParticleSettings& s = holder->GetComponent<ParticleSystem>()->Settings();
        s.rateOverTime = 70.0f;
        s.startLifetime = 1.8f;
        s.startSpeed = 9.0f;
        s.startSize = 2.2f;
        s.endSizeScale = 2.4f;
        s.shapeAngle = 14.0f;
        s.shapeRadius = 1.2f;
        s.gravityModifier = 1.0f;
        s.startColor = Color::Rgb8(200, 228, 255, 210);
        s.endColor = Color::Rgb8(230, 242, 255, 0);
        s.maxParticles = 130;
    }
}

/// Water over the streets east of the river, drawn with the houses it stands round. It is
/// opaque (nothing under it matters) and sways like the river.
void Flood(const Material& river) {
    auto water = std::make_shared<Material>(river);
    water->SetRenderQueue(Material::kQueueGeometry);
    water->SetColor({river.GetColor().r, river.GetColor().g, river.GetColor().b, 1.0f});
    GameObject* flood = GameObject::Create("Flood");
    flood->SetLayer(layers::kProps);
    flood->GetTransform().SetPosition(
        {(kFloodWest + kFloodEast) * 0.5f, kFloodLevel, (kFloodSouth + kFloodNorth) * 0.5f});
    auto* r = flood->AddComponent<MeshRenderer>(
        MeshBuilders::Plane(kFloodEast - kFloodWest, kFloodNorth - kFloodSouth, 6, 6), water);
    r->SetCastShadows(false);
    flood->AddComponent<MovingWaterSingleton>()->m_SelfMaterial = water;
}

}  // namespace

void BuildRescueScene(Scene&) {
    const Vector3 runStart{kFireAt.x, kRunHeight, kFireAt.z - kRunFrom};
    const Vector3 lowStreet{300.0f, 16.0f, kFireAt.z - 20.0f};
    IntroWeather weather;
    weather.fogStart = 700.0f;
    weather.fogEnd = 3400.0f;
    IntroWorld world = BuildIntroWorld(weather, lowStreet, runStart);
    if (world.water) Flood(*world.water);

    // The water bomber on its run up the street: the intro's controller.
    GameObject* bomber = RunningAircraft(kBomber, runStart, kTriggerSize);
    WaterCurtains(bomber);
    auto* run = bomber->GetComponent<move_plane>();

    // Over the roof, where the water must go: a body the bomber's trigger meets (nothing
    // to see), which then drops away and loses its collider.
    GameObject* drop = GameObject::Create("Drop Point");
    drop->GetTransform().SetPosition({kFireAt.x, kRunHeight, kFireAt.z - 14.0f});
    auto* dropBody = drop->AddComponent<Rigidbody>();
    dropBody->SetUseGravity(false);
    drop->AddComponent<BoxCollider>()->SetSize({6.0f, 6.0f, 6.0f});
    run->heli = drop;

    // The wingman keeps its slot off the bomber's right wing.
    GameObject* wingman = GameObject::Instantiate(AircraftModel(kWingman));
    Transform* slot = Mark("Wingman Slot", bomber, kWingmanSlot);
    wingman->GetTransform().SetPosition(slot->Position());
    SpinPropellers(wingman);
    wingman->AddComponent<follow_plane>()->plane = slot->GetGameObject();

    // The burning block: people waiting on the roofs round it turn to watch the bomber
    // (children 0 to 3), and the fire (4 to 6) is out 5 s in, once the water has fallen.
    GameObject* block = GameObject::Create("Burning Block");
    const Vector3 roofs[4] = {{564.0f, 22.0f, 1362.0f},
                              {554.0f, 25.0f, 1450.0f},
                              {638.0f, 28.0f, 1351.0f},
                              {636.0f, 18.0f, 1451.0f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* group = GameObject::Create("Roof " + std::to_string(i + 1), block);
        for (int k = 0; k < 3; ++k) {
            GameObject* p =
                Person(group, roofs[i] + Vector3(-3.0f + k * 2.2f, 0.0f, (k % 2) * 1.6f),
                       kClothes[(i + k) % 4]);
            p->AddComponent<look2>()->player = &bomber->GetTransform();
        }
    }
    Fire(block);
    block->AddComponent<remove_scene>();

    // Shots: low over the river as the bomber comes over the flooded roofs; by the burning
    // roof as the water falls on it; then behind the pair as they fly on.
    GameObject* street = GameObject::Create("River Camera");
    street->GetTransform().SetPosition(lowStreet);
    GameObject* roof = GameObject::Create("Roof Camera");
    roof->GetTransform().SetPosition(kFireAt + Vector3(105.0f, 14.0f, 70.0f));
    Transform* chase = Mark("Chase Mark", bomber, {-24.0f, 27.0f, -50.0f});
    GameObject* cam = world.camera->GetGameObject();
    cam->AddComponent<CameraShots>()->shots = {
        {0.0f, &street->GetTransform()}, {3.1f, &roof->GetTransform()}, {6.3f, chase}};
    cam->AddComponent<look>();

    FinishIntro(world, weather, kCaption, Music().tense);
}

}  // namespace bv::scenes
