// "cut_scene": the Brisvalley air show. A stunt plane comes up the river low and fast, past
// a news helicopter hovering over the water to film it; it clips the helicopter, which is
// thrown up out of its way, and flies on over the bridge and its crowd trailing smoke from
// both wings, as it will in the mission that follows.

#include <string>

#include "cutscenes/camera_shots.h"
#include "cutscenes/cutscene_names.h"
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

namespace bv::scenes {
namespace {

constexpr const char* kCaption = "The Brisvalley Air Show";
/// The stunt plane (the Aerobat) and where its run up the river starts and how high.
constexpr int kStuntPlane = 5;
constexpr float kRunStartZ = -900.0f;
constexpr float kRunHeight = 34.0f;
/// The helicopter hovers over the river in the plane's way, just above its line.
constexpr float kHeliZ = -757.0f;
constexpr float kHeliHeight = 36.0f;
/// The bridge the crowd watches from (its deck top).
constexpr float kBridgeZ = -700.0f;
constexpr float kDeckTop = 26.0f;
/// The plane's trigger: a little larger than its fuselage, so a clip of the wing counts.
constexpr Vector3 kTriggerSize{4.0f, 3.0f, 4.0f};

constexpr Color kClothes[] = {Color::Rgb8(220, 60, 50),   Color::Rgb8(40, 120, 210),
                              Color::Rgb8(250, 200, 40),  Color::Rgb8(60, 170, 90),
                              Color::Rgb8(240, 240, 240), Color::Rgb8(150, 70, 170)};

/// Spray thrown up from the water under the hovering helicopter.
GameObject* RotorWash(GameObject* parent, Vector3 at, float spread, int seed) {
    GameObject* go = GameObject::Create("Rotor Wash", parent);
    go->SetLayer(layers::kEffects);
    go->GetTransform().SetPositionAndRotation(at, Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    auto* ps = go->AddComponent<ParticleSystem>();
    ParticleSettings& s = ps->Settings();
    s.rateOverTime = 24.0f;
    s.startLifetime = 1.6f;
    s.startSpeed = 5.0f;
    s.startSize = 2.2f;
    s.endSizeScale = 2.4f;
    s.randomness = 0.4f;
    s.shapeAngle = 80.0f;
    s.shapeRadius = spread;
    s.gravityModifier = 0.35f;
    s.startColor = Color::Rgb8(235, 245, 255, 150);
    s.endColor = Color::Rgb8(220, 235, 250, 0);
    s.simulationSpace = SimulationSpace::World;
    s.maxParticles = 50;
    s.randomSeed = static_cast<uint32_t>(seed);
    return go;
}

std::shared_ptr<Material> Paint(Color c) { return Material::Create(ShaderKind::Lit, c); }

GameObject* Piece(const char* name, GameObject* parent, Vector3 at, Vector3 size, Color c) {
    static const std::shared_ptr<Mesh> box = MeshBuilders::Box();
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(layers::kProps);
    go->GetTransform().SetPosition(at);
    go->GetTransform().SetLocalScale(size);
    go->AddComponent<MeshRenderer>(box, Paint(c))->SetCastShadows(false);
    return go;
}

/// A pole with a flag on the bridge's rail.
void Flag(GameObject* parent, Vector3 foot, Color colour) {
    GameObject* pole = Piece("Flag Pole", parent, foot + Vector3(0.0f, 3.0f, 0.0f),
                             {0.12f, 6.0f, 0.12f}, Color::Rgb8(220, 220, 225));
    Piece("Flag", pole->Parent(), foot + Vector3(1.0f, 5.3f, 0.0f), {2.0f, 1.2f, 0.06f}, colour);
}

/// The grandstand on the east bank: three tiers and a roof.
void Stand(GameObject* parent, Vector3 at) {
    GameObject* stand = GameObject::Create("Stands", parent);
    for (int tier = 0; tier < 3; ++tier) {
        const float t = static_cast<float>(tier);
        Piece("Tier", stand, at + Vector3(t * 2.4f, 0.6f + t * 1.2f, 0.0f),
              {2.4f, 1.2f + t * 2.4f, 40.0f}, Color::Rgb8(200, 205, 215));
    }
    Piece("Roof", stand, at + Vector3(2.4f, 7.5f, 0.0f), {8.0f, 0.3f, 42.0f},
          Color::Rgb8(230, 70, 60));
}

/// The smoke the show planes trail: red from the left wing, white from the right.
void ShowSmoke(GameObject* plane) {
    const Color colours[2] = {Color::Rgb8(235, 70, 60, 220), Color::Rgb8(250, 250, 250, 220)};
    for (int i = 0; i < 2; ++i) {
        auto* ps = plane->Child(i)->GetComponent<ParticleSystem>();
        ParticleSettings& s = ps->Settings();
        s.rateOverTime = 40.0f;
        s.startLifetime = 2.6f;
        s.startSize = 1.4f;
        s.endSizeScale = 4.0f;
        s.maxParticles = 110;
        s.startColor = colours[i];
        s.endColor = Color(colours[i].r, colours[i].g, colours[i].b, 0.0f);
    }
}

}  // namespace

void BuildCutScene(Scene&) {
    const float riverX = WorldLayout::RiverX(kHeliZ);
    const Vector3 bridgeCam{riverX + 27.0f, kDeckTop + 7.5f, kBridgeZ + 6.0f};
    IntroWeather weather;
    IntroWorld world = BuildIntroWorld(weather, bridgeCam, {riverX, kRunHeight, kRunStartZ});

    // The stunt plane on its run up the river: the intro's controller.
    GameObject* plane =
        RunningAircraft(kStuntPlane, {riverX, kRunHeight, kRunStartZ}, kTriggerSize);
    ShowSmoke(plane);
    auto* run = plane->GetComponent<move_plane>();

    // The show's set: the crowd on the bridge turns to follow the plane; the helicopter and
    // its spray (children 4 to 6) leave the picture at the cut, 5 s in.
    GameObject* show = GameObject::Create("Air Show");
    GameObject* crowd = GameObject::Create("Crowd", show);
    for (int i = 0; i < 14; ++i) {
        const float x = riverX - 40.0f + static_cast<float>(i) * 6.0f + (i % 3) * 0.8f;
        GameObject* p =
            Person(crowd, {x, kDeckTop, kBridgeZ + (i % 2 == 0 ? -3.2f : 3.2f)}, kClothes[i % 6]);
        p->AddComponent<look2>()->player = &plane->GetTransform();
    }
    GameObject* bankCrowd = GameObject::Create("Bank Crowd", show);
    for (int i = 0; i < 10; ++i) {
        Person(bankCrowd,
               {riverX - 92.0f - (i % 2) * 1.5f, WorldLayout::kLandY,
                kBridgeZ - 60.0f + static_cast<float>(i) * 5.5f},
               kClothes[(i + 2) % 6]);
    }
    GameObject* flags = GameObject::Create("Flags", show);
    for (int i = 0; i < 5; ++i) {
        Flag(flags, {riverX - 36.0f + static_cast<float>(i) * 18.0f, kDeckTop, kBridgeZ - 5.5f},
             kClothes[i]);
    }
    Stand(show, {riverX + 120.0f, WorldLayout::kLandY, kBridgeZ - 40.0f});
    GameObject* heli = Helicopter("News Helicopter", {riverX, kHeliHeight, kHeliZ}, 200.0f,
                                  Color::Rgb8(30, 90, 200));
    heli->SetParent(show);
    RotorWash(show, {riverX, WorldLayout::kWaterY + 0.3f, kHeliZ}, 6.0f, 41);
    RotorWash(show, {riverX + 3.0f, WorldLayout::kWaterY + 0.3f, kHeliZ + 2.0f}, 3.0f, 43);
    show->AddComponent<remove_scene>();
    run->heli = heli;

    // Shots: from the bridge as the plane comes up the river and clips the helicopter; from
    // the bank as it roars over the bridge; then after it as it flies on into town.
    GameObject* bank = GameObject::Create("Bank Camera");
    bank->GetTransform().SetPosition({riverX - 60.0f, 16.0f, kBridgeZ + 70.0f});
    Transform* chase = Mark("Chase Mark", plane, {-9.0f, 13.0f, -25.0f});
    GameObject* cam = world.camera->GetGameObject();
    auto* shots = cam->AddComponent<CameraShots>();
    GameObject* deck = GameObject::Create("Deck Camera");
    deck->GetTransform().SetPosition(bridgeCam);
    shots->shots = {{0.0f, &deck->GetTransform()}, {4.6f, &bank->GetTransform()}, {6.6f, chase}};
    cam->AddComponent<look>();

    FinishIntro(world, weather, kCaption, Music().menu);
}

}  // namespace bv::scenes
