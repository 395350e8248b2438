/*
 * Sets up a flight that flies itself: an aircraft on a runway beside a small town, a circle of
 * rings to fly through, a chase camera and a minimap. Each frame DemoPilot reads the aircraft's
 * state from FlightController, lets AiSteering work out how to reach the next ring, and writes the
 * result to the virtual axes that PilotInput names. The route moves on either when the aircraft
 * enters the ring it is aiming for or when it has gone past it. The rings are built before the
 * aircraft, because the finished route is handed to the pilot, and a status line is logged every
 * second.
 */
#include "scenes/flight_demo_scene.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/aircraft/ai_steering.h"
#include "platform/aircraft/aircraft_builder.h"
#include "platform/aircraft/flight_audio.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/aircraft/pilot_input.h"
#include "platform/audio/procedural_clips.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/rigs/chase_camera.h"
#include "platform/rigs/minimap.h"
#include "platform/time/time.h"

namespace bv::scenes {
namespace {

constexpr const char* kRingTag = "ring";
constexpr float kRingRadius = 14.0f;
// The scripted pilot moves on to the next ring once the current one is behind it and
// this close (or it flew through).
constexpr float kRingPassed = 300.0f;
// Goes both to the throttle and to the steering, so the two work from one figure.
constexpr float kCruiseThrottle = 0.5f;
// The ring circuit: a circle round the town, flown clockwise from the runway's line.
constexpr int kRingCount = 8;
constexpr float kCircuitRadius = 1000.0f;
// Puts the first ring at x = 700 - 1000 = -300, the same x as the runway, so it stands straight
// ahead of the take-off run.
constexpr Vector3 kCircuitCentre{700.0f, 0.0f, 300.0f};

// Flies the aircraft round the ring circuit with the player's own controls: it works the
// virtual axes and the throttle as a player would, steering the way the computer pilots
// do, and reports the flight once a second.
class DemoPilot : public Behaviour {
public:
    // The rings in flying order. While this is empty, Update leaves the controls alone.
    std::vector<Ref<Transform>> route;

    void Start() override {
        flight_ = GetGameObject()->GetComponent<FlightController>();
        if (auto* pilot = GetGameObject()->GetComponent<PilotInput>())
            pilot->SetThrottleInput(kCruiseThrottle);
        steering_.cruiseThrottle = kCruiseThrottle;
        // Taken before the flight, so Update can pass on the height gained since the start and not
        // the height in the world.
        startHeight_ = GetTransform().Position().y;
        InvokeRepeating(&DemoPilot::Report, 1.0f, 1.0f);
    }

    void Update() override {
        FlightController* fc = flight_.Get();
        // next_ only ever grows, and the remainder picks the ring, so ring 0 follows ring 7. The
        // test for an empty route has to come first, since a remainder by zero is undefined.
        Transform* ring = route.empty() ? nullptr : route[next_ % route.size()].Get();
        if (!fc || !ring) return;
        FlightBody body = fc->BodyState();
        FlightInputs in = steering_.Steer(body, ring->Position(), Time::GameTime(),
                                          body.position.y - startHeight_, fc->tuning.liftSpeed);
        // Only the three axes are written each frame; the throttle is left as Start set it.
        Input::SetAxis(PilotInput::kRollAxis, in.roll);
        Input::SetAxis(PilotInput::kPitchAxis, in.pitch);
        Input::SetAxis(PilotInput::kYawAxis, in.yaw);
        Vector3 toRing = ring->Position() - body.position;
        // Both tests are needed. Distance alone would give up a ring that is still ahead, and
        // direction alone would drop a far one whenever a turn points the nose away. A ring 40
        // behind and 30 to the side is 50 away with a dot product of -40, so it counts as passed.
        if (toRing.Magnitude() < kRingPassed &&
            Vector3::Dot(toRing, GetTransform().Forward()) < 0.0f) {
            // Neighbouring rings are about 767 apart, so within 300 of one the next is still more
            // than 460 away and cannot be skipped in the same pass.
            ++next_;
        }
    }

    void OnTriggerEnter(Collider& other) override {
        Transform* ring = &other.GetTransform();
        // Each of the aircraft's colliders enters the ring; count the ring once.
        if (!other.GetGameObject()->CompareTag(kRingTag) || lastRing_ == ring) return;
        // Only the latest ring is remembered, so a ring counts again on the next lap, once another
        // has been entered in between.
        lastRing_ = ring;
        ++rings_;
        // Flying through some other ring adds to the count but leaves the target alone. The same
        // check prevents a double step when Update has already moved on from this ring.
        if (!route.empty() && route[next_ % route.size()] == ring) ++next_;
    }
    void OnCollisionEnter(const Collision& c) override {
        // Touching the ground is part of taking off, so it is told apart by the object's name and
        // not counted.
        if (c.gameObject && c.gameObject->Name() != "Ground") ++bumps_;
    }

    void Report() {
        FlightController* fc = flight_.Get();
        if (!fc) return;
        char line[200];
        // The buffer's size bounds the output, so an overlong line would be cut short and still
        // end properly.
        std::snprintf(line, sizeof line,
                      "flight demo: t=%.0f s altitude=%.0f m speed=%.0f m/s throttle=%.2f "
                      "rings=%d bumps=%d %s",
                      Time::GameTime(), fc->Altitude(), fc->ForwardSpeed(), fc->Throttle(), rings_,
                      bumps_, fc->Grounded() ? "on the ground" : "flying");
        Log::Info(line);
    }

private:
    Ref<FlightController> flight_;
    AiSteering steering_;
    float startHeight_ = 0.0f;
    size_t next_ = 0;
    Ref<Transform> lastRing_;
    int rings_ = 0;
    int bumps_ = 0;
};

// Makes something to look at, without a collider. Whatever should be solid or noticed by the
// physics gets its collider separately, as the field, the buildings and the rings do.
GameObject* Place(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m,
                  Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(position);
    go->AddComponent<MeshRenderer>(std::move(mesh), std::move(m));
    return go;
}

// A small deterministic generator so the town is the same every run.
struct Lcg {
    uint32_t s = 12345u;
    // Keeps the top 24 bits and divides by 2^24, so the result is at least 0 and below 1. The
    // sequence is fixed by the starting state, so the order of the draws below decides what the
    // town looks like.
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

}  // namespace

void BuildFlightDemoScene(Scene&) {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogMode = FogMode::Linear;
    rs.fogStartDistance = 120.0f;
    // The fog is full at 520 while the rings are some 767 apart, so the next ring comes into view
    // only on the way to it. The pilot steers by position and is not affected.
    rs.fogEndDistance = 520.0f;
    rs.fogColor = Color::Rgb8(196, 216, 236);
    rs.ambientLight = Color::Rgb8(112, 118, 138);
    rs.skyZenithColor = Color::Rgb8(64, 128, 214);
    rs.skyHorizonColor = Color::Rgb8(196, 222, 244);

    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetRotation(Quaternion::Euler(48.0f, -35.0f, 0.0f));
    Light* light = sun->AddComponent<Light>(LightType::Directional);
    light->SetColor(Color::Rgb8(255, 240, 214));
    light->SetIntensity(1.05f);
    light->SetShadows(LightShadows::Soft);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->SetFarClipPlane(2500.0f);
    camera->SetClearFlags(CameraClearFlags::Skybox);
    ChaseCamera* chase = cam->AddComponent<ChaseCamera>();

    auto grass = Material::Create(ShaderKind::Lit, Color::Rgb8(122, 166, 90));
    // Spans x from -1500 to 2500 and z from -1500 to 2000, at least 700 beyond the ring circle on
    // every side, so from the circuit the edge is lost in the fog.
    Place("Ground", MeshBuilders::Plane(4000.0f, 3500.0f), grass, {500.0f, 0.0f, 250.0f});
    // The solid ground is a separate object with the same name, which DemoPilot relies on to leave
    // ground contact out of its bumps. The box is 10 thick and centred at -5, so its top is at 0,
    // level with the visible plane.
    GameObject* field = GameObject::Create("Ground");
    field->GetTransform().SetPosition({500.0f, -5.0f, 250.0f});
    field->AddComponent<BoxCollider>()->SetSize({4000.0f, 10.0f, 3500.0f});
    auto runwayPaint = Material::Create(ShaderKind::Lit, Color::Rgb8(60, 62, 70));
    Place("Runway", MeshBuilders::Box({30.0f, 0.1f, 1200.0f}), runwayPaint,
          {-300.0f, 0.05f, -100.0f});
    auto asphalt = Material::Create(ShaderKind::Lit, Color::Rgb8(82, 86, 96));
    auto road = MeshBuilders::Box({240.0f, 0.1f, 10.0f});
    Place("Road EW", road, asphalt, {0.0f, 0.05f, 10.0f});
    Place("Road NS", MeshBuilders::Box({10.0f, 0.1f, 240.0f}), asphalt, {0.0f, 0.06f, 10.0f});

    // Blocks of buildings merged into one mesh with vertex colours: one draw call.
    static const Color kFacades[] = {Color::Rgb8(236, 214, 178), Color::Rgb8(214, 120, 96),
                                     Color::Rgb8(246, 240, 226), Color::Rgb8(128, 170, 206),
                                     Color::Rgb8(232, 186, 96),  Color::Rgb8(170, 176, 190)};
    // The merge parts hold raw pointers to these meshes, so both must outlive the Merge call.
    auto box = MeshBuilders::Box();
    auto roof = MeshBuilders::Wedge();
    Lcg rng;
    std::vector<MergePart> parts;
    for (int gx = -5; gx <= 5; ++gx) {
        for (int gz = -5; gz <= 5; ++gz) {
            if (gx == 0 || gz == 0) continue;  // the two roads
            const float x = static_cast<float>(gx) * 20.0f,
                        z = static_cast<float>(gz) * 20.0f + 10.0f;
            // The block at x = 60, z = 50 is 78 from the origin, which gives 0.4; squared and
            // multiplied by 46 that adds up to 7.3, so its height lies between 4 and about 21.
            const float centre = 1.0f - std::min(1.0f, std::sqrt(x * x + z * z) / 130.0f);
            const float h = 4.0f + rng.Next() * 10.0f + centre * centre * 46.0f * rng.Next();
            const float w = 9.0f + rng.Next() * 6.0f, d = 9.0f + rng.Next() * 6.0f;
            // The draw stays below 1, so the product truncates to 0 to 5; the remainder keeps the
            // index inside the table even if rounding ever brought it to 6.
            const Color c = kFacades[static_cast<size_t>(rng.Next() * 6.0f) % 6];
            parts.push_back({box.get(),
                             Matrix4x4::TRS({x, h * 0.5f, z}, Quaternion::Identity(), {w, h, d}),
                             c});
            // The merged town is a single mesh for drawing only, so each building gets an unseen
            // object with a box of the same size as its walls. The pitched roofs are not part of
            // that box.
            GameObject* block = GameObject::Create("Building");
            block->GetTransform().SetPosition({x, h * 0.5f, z});
            block->AddComponent<BoxCollider>()->SetSize({w, h, d});
            if (h < 10.0f) {
                parts.push_back(
                    {roof.get(),
                     Matrix4x4::TRS({x, h + 1.5f, z}, Quaternion::Identity(), {w, 3.0f, d}),
                     Color::Rgb8(170, 72, 56)});
            }
        }
    }
    Place("Town", MeshBuilders::Merge(parts), Material::Create(ShaderKind::Lit), {});

    // Trees along the edge of town.
    std::vector<MergePart> trees;
    auto crown = MeshBuilders::Faceted(*MeshBuilders::Cone(2.6f, 7.0f, 7));
    auto trunk = MeshBuilders::Cylinder(0.45f, 2.0f, 6);
    for (int i = 0; i < 60; ++i) {
        // The draws carry on from the buildings' sequence, so a change to the town moves the trees
        // as well.
        const float a = static_cast<float>(i) * 0.37f, r = 128.0f + rng.Next() * 40.0f;
        const Vector3 p{std::cos(a) * r, 0.0f, std::sin(a) * r + 10.0f};
        trees.push_back(
            {trunk.get(), Matrix4x4::Translate(p + Vector3{0, 1.0f, 0}), Color::Rgb8(120, 84, 56)});
        trees.push_back(
            {crown.get(), Matrix4x4::Translate(p + Vector3{0, 5.2f, 0}), Color::Rgb8(66, 138, 72)});
    }
    Place("Trees", MeshBuilders::Merge(trees), Material::Create(ShaderKind::Lit), {});

    // A river across one side.
    auto water = Material::Create(ShaderKind::Water, Color(0.2f, 0.48f, 0.66f, 0.82f));
    water->SetGlossiness(0.8f);
    // At 0.2 the water covers the last few metres of Road NS, which reaches under its near edge.
    Place("River", MeshBuilders::Plane(900.0f, 26.0f), water, {0.0f, 0.2f, -120.0f});
    auto ringPaint = Material::Create(ShaderKind::Lit, Color::Rgb8(255, 196, 40));
    ringPaint->SetGlossiness(0.4f);
    auto ringMesh = MeshBuilders::Torus(kRingRadius, 1.2f, 32, 10);
    std::vector<Ref<Transform>> route;
    for (int i = 0; i < kRingCount; ++i) {
        const float a = static_cast<float>(i) * 2.0f * kPi / kRingCount;
        // The angle grows by 45 degrees a ring. Ring 0 is at x = -300, z = 300 and ring 2 at x =
        // 700, z = 1300, which is clockwise seen from above. Even rings hang at 110 and odd ones
        // at 160, so the aircraft has to climb and descend between them.
        const Vector3 at = kCircuitCentre +
                           Vector3(-std::cos(a), 0.0f, std::sin(a)) * kCircuitRadius +
                           Vector3::Up() * (i % 2 == 0 ? 110.0f : 160.0f);
        GameObject* ring = Place("Ring", ringMesh, ringPaint, at);
        ring->SetTag(kRingTag);
        // This is the circle's direction of travel at that angle, so each ring faces the aircraft
        // on its way round. For ring 0 it is straight along z, in line with the runway.
        ring->GetTransform().SetRotation(
            Quaternion::LookRotation({std::sin(a), 0.0f, std::cos(a)}));
        auto* trigger = ring->AddComponent<SphereCollider>();
        // A sphere as wide as the hoop, so it also reaches 14 in front of and behind it. As a
        // trigger it reports the aircraft without stopping it.
        trigger->SetRadius(kRingRadius);
        trigger->SetIsTrigger(true);
        route.push_back(&ring->GetTransform());
    }

    // The aircraft on the runway's threshold, nose along the runway.
    AircraftDef def;
    def.name = "Demo Aircraft";
    // The runway runs from z = -700 to 500, so this leaves 50 behind the aircraft and 1150 ahead.
    def.position = {-300.0f, 1.5f, -650.0f};
    FlightController* flight = BuildAircraft(def);
    GameObject* aircraft = flight->GetGameObject();
    aircraft->SetTag("Player");
    auto paint = Material::Create(ShaderKind::Lit, Color::Rgb8(228, 64, 52));
    std::vector<MergePart> body;
    auto unit = MeshBuilders::Box();
    // The fuselage and wing boxes take their sizes from the def that BuildAircraft was given, so
    // they follow a change there. The two tail boxes below use fixed numbers and have to be
    // adjusted by hand.
    body.push_back({unit.get(),
                    Matrix4x4::TRS({0.0f, 0.2f, 0.5f}, Quaternion::Identity(), def.fuselage),
                    Color::White()});
    body.push_back({unit.get(),
                    Matrix4x4::TRS({0.0f, 0.3f, 0.5f}, Quaternion::Identity(), def.wing),
                    Color::White()});
    body.push_back({unit.get(),
                    Matrix4x4::TRS({0.0f, 0.5f, -3.2f}, Quaternion::Identity(), {4.0f, 0.2f, 1.2f}),
                    Color::White()});
    body.push_back({unit.get(),
                    Matrix4x4::TRS({0.0f, 1.3f, -3.2f}, Quaternion::Identity(), {0.2f, 1.6f, 1.2f}),
                    Color::White()});
    aircraft->AddComponent<MeshRenderer>(MeshBuilders::Merge(body), paint);
    aircraft->AddComponent<PilotInput>();
    auto* sound = aircraft->AddComponent<FlightAudio>();
    sound->engineClip = ProceduralClips::EngineHum("engine");
    sound->windClip = ProceduralClips::Wind("wind");
    // PilotInput is already on the aircraft, so the pilot's Start can find it and set the
    // throttle. The route is moved out here, so the local list must not be used afterwards.
    aircraft->AddComponent<DemoPilot>()->route = std::move(route);
    // The camera was made before the aircraft existed, so its target can only be set now.
    chase->SetTarget(flight->CameraAnchor());

    Minimap* map = Minimap::Build("MiniMap");
    map->SetTarget(&aircraft->GetTransform());

    // Smoke from a chimney.
    GameObject* chimney = GameObject::Create("Smoke");
    chimney->GetTransform().SetPosition({-60.0f, 14.0f, 50.0f});
    // Points the emitter upwards; without the turn the smoke would stream out level.
    chimney->GetTransform().SetRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    ParticleSystem* smoke = chimney->AddComponent<ParticleSystem>();
    ParticleSettings& ps = smoke->Settings();
    ps.startLifetime = 6.0f;
    ps.startSpeed = 3.0f;
    ps.startSize = 3.0f;
    ps.endSizeScale = 3.0f;
    ps.rateOverTime = 8.0f;
    ps.shapeRadius = 0.8f;
    ps.shapeAngle = 12.0f;
    ps.startColor = Color(0.9f, 0.9f, 0.92f, 0.7f);
    // Zero alpha at the end lets each puff fade away instead of vanishing suddenly.
    ps.endColor = Color(0.8f, 0.82f, 0.86f, 0.0f);
    ps.simulationSpace = SimulationSpace::World;
}

}  // namespace bv::scenes
