/*
 * Builds a small town entirely in code: fog and sky, a sun, roads, buildings, trees, a river, a
 * ring and chimney smoke. BuildDemoScene creates each object once; after that the movement comes
 * from Orbit on the camera, Spinner on the ring and the particle system. A single Lcg supplies the
 * buildings first and the trees after them, so one more or one fewer draw changes everything that
 * is placed later.
 */
#include "scenes/demo_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/light.h"
#include "platform/material.h"
#include "platform/mesh_builders.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/render_settings.h"
#include "platform/time.h"

namespace bv::scenes {
namespace {

// Turns its object at a steady rate and counts seconds with a delayed call.
class Spinner : public Behaviour {
public:
    void Start() override { InvokeRepeating(&Spinner::Second, 1.0f, 1.0f); }
    // Scaled by the frame's time, so a full turn takes four seconds at any frame rate.
    void Update() override { GetTransform().Rotate(Vector3::Up(), 90.0f * Time::DeltaTime()); }
    void Second() { ++seconds_; }

private:
    int seconds_ = 0;
};

// Circles the town slowly so the demo shows the city from every side.
class Orbit : public Behaviour {
public:
    // The position is worked out afresh from the game time, so no error builds up over the frames.
    // At 0.08 radians a second a lap takes about 79 seconds; the 0.6 added to the angle starts the
    // camera near x = 85, z = -124.
    void Update() override {
        const float a = static_cast<float>(Time::GameTime()) * 0.08f + 0.6f;
        const Vector3 eye{std::sin(a) * 150.0f, 58.0f, -std::cos(a) * 150.0f};
        GetTransform().SetPosition(eye);
        // Has to follow SetPosition, because the direction depends on where the camera stands.
        GetTransform().LookAt(Vector3{0.0f, 8.0f, 10.0f});
    }
};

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
    // The state wraps at 32 bits by unsigned arithmetic. The low 8 bits, the weakest in this kind
    // of generator, are dropped and the other 24 divided by 2^24, so the result can be 0 but never
    // reaches 1.
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

}  // namespace

void BuildDemoScene(Scene&) {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogMode = FogMode::Linear;
    rs.fogStartDistance = 120.0f;
    rs.fogEndDistance = 520.0f;
    // Close to the horizon colour of the sky, so distant ground fades into it without a hard edge.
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
    camera->SetFarClipPlane(1200.0f);
    camera->SetClearFlags(CameraClearFlags::Skybox);
    cam->AddComponent<Orbit>();

    auto grass = Material::Create(ShaderKind::Lit, Color::Rgb8(122, 166, 90));
    // The plane ends 800 from the middle and the camera circles at 150, so its edge is at least
    // 650 away, beyond the 520 where the fog is full.
    Place("Ground", MeshBuilders::Plane(1600.0f, 1600.0f), grass, {0.0f, 0.0f, 0.0f});
    auto asphalt = Material::Create(ShaderKind::Lit, Color::Rgb8(82, 86, 96));
    auto road = MeshBuilders::Box({240.0f, 0.1f, 10.0f});
    Place("Road EW", road, asphalt, {0.0f, 0.05f, 10.0f});
    // Lies 0.01 higher than Road EW, so the two surfaces do not flicker where they cross.
    Place("Road NS", MeshBuilders::Box({10.0f, 0.1f, 240.0f}), asphalt, {0.0f, 0.06f, 10.0f});

    // Blocks of buildings merged into one mesh with vertex colours: one draw call.
    static const Color kFacades[] = {Color::Rgb8(236, 214, 178), Color::Rgb8(214, 120, 96),
                                     Color::Rgb8(246, 240, 226), Color::Rgb8(128, 170, 206),
                                     Color::Rgb8(232, 186, 96),  Color::Rgb8(170, 176, 190)};
    // The parts below keep raw pointers to these two meshes, so both must stay alive until Merge
    // has run.
    auto box = MeshBuilders::Box();
    auto roof = MeshBuilders::Wedge();
    Lcg rng;
    std::vector<MergePart> parts;
    for (int gx = -5; gx <= 5; ++gx) {
        for (int gz = -5; gz <= 5; ++gz) {
            if (gx == 0 || gz == 0) continue;  // the two roads
            const float x = static_cast<float>(gx) * 20.0f, z = static_cast<float>(gz) * 20.0f + 10.0f;
            // Falls from 1 at the origin to 0 at a distance of 130 and is held at 0 beyond. The
            // block at x = 20, z = 30 is 36 away and gets 0.72, which squared allows up to 24 of
            // extra height; the corner block at x = 100, z = 110 gets none and stays between 4 and
            // 14.
            const float centre = 1.0f - std::min(1.0f, std::sqrt(x * x + z * z) / 130.0f);
            const float h = 4.0f + rng.Next() * 10.0f + centre * centre * 46.0f * rng.Next();
            // At most 15 on a grid of 20, so neighbouring buildings keep a gap of at least 5.
            const float w = 9.0f + rng.Next() * 6.0f, d = 9.0f + rng.Next() * 6.0f;
            const Color c = kFacades[static_cast<size_t>(rng.Next() * 6.0f) % 6];
            parts.push_back({box.get(), Matrix4x4::TRS({x, h * 0.5f, z}, Quaternion::Identity(), {w, h, d}), c});
            // Only low houses get a pitched roof. With h = 8 the walls fill 0 to 8 and the roof, 3
            // high and centred at 9.5, sits right on top.
            if (h < 10.0f) {
                parts.push_back({roof.get(), Matrix4x4::TRS({x, h + 1.5f, z}, Quaternion::Identity(), {w, 3.0f, d}),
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
        // Steps of 0.37 radians go round about three and a half times, and the radius varies from
        // 128 to 168, so the trees form a loose belt and not a neat circle.
        const float a = static_cast<float>(i) * 0.37f, r = 128.0f + rng.Next() * 40.0f;
        const Vector3 p{std::cos(a) * r, 0.0f, std::sin(a) * r + 10.0f};
        trees.push_back({trunk.get(), Matrix4x4::Translate(p + Vector3{0, 1.0f, 0}), Color::Rgb8(120, 84, 56)});
        trees.push_back({crown.get(), Matrix4x4::Translate(p + Vector3{0, 5.2f, 0}), Color::Rgb8(66, 138, 72)});
    }
    Place("Trees", MeshBuilders::Merge(trees), Material::Create(ShaderKind::Lit), {});

    // A river across one side and a ring to fly through.
    auto water = Material::Create(ShaderKind::Water, Color(0.2f, 0.48f, 0.66f, 0.82f));
    water->SetGlossiness(0.8f);
    // The height of 0.2 keeps the water above the end of Road NS, which runs to z = -110 while the
    // river's near edge is at -107.
    Place("River", MeshBuilders::Plane(900.0f, 26.0f), water, {0.0f, 0.2f, -120.0f});
    auto ring = Material::Create(ShaderKind::Lit, Color::Rgb8(255, 196, 40));
    ring->SetGlossiness(0.4f);
    GameObject* gate = Place("Ring", MeshBuilders::Torus(8.0f, 1.0f, 32, 10), ring, {0.0f, 26.0f, -60.0f});
    gate->AddComponent<Spinner>();

    // Smoke from a chimney.
    GameObject* chimney = GameObject::Create("Smoke");
    chimney->GetTransform().SetPosition({-60.0f, 14.0f, 50.0f});
    // Tips the emitter's forward axis upwards, so the smoke rises.
    chimney->GetTransform().SetRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    ParticleSystem* smoke = chimney->AddComponent<ParticleSystem>();
    ParticleSettings& ps = smoke->Settings();
    ps.startLifetime = 6.0f;
    ps.startSpeed = 3.0f;
    ps.startSize = 3.0f;
    ps.endSizeScale = 3.0f;
    // With a lifetime of 6 seconds this keeps about 48 puffs in the air.
    ps.rateOverTime = 8.0f;
    ps.shapeRadius = 0.8f;
    ps.shapeAngle = 12.0f;
    ps.startColor = Color(0.9f, 0.9f, 0.92f, 0.7f);
    ps.endColor = Color(0.8f, 0.82f, 0.86f, 0.0f);
    ps.simulationSpace = SimulationSpace::World;
}

}  // namespace bv::scenes
