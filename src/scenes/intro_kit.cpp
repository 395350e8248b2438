/*
 * Raises the stage the intro scenes share and builds the props placed on it. BuildIntroWorld runs
 * first and hands back the camera, the sun and the shared water; the scene adds its own set, then
 * passes the same IntroWorld and weather to FinishIntro, which needs them for the sky. The props
 * are plain object trees: helpers hang scaled meshes under a root, and components added on the way
 * do the moving afterwards. Common meshes are kept in function statics, so repeated props share
 * them for the life of the process.
 */
#include "scenes/intro_kit.h"

#include <map>
#include <vector>

#include "cutscenes/constant_spin.h"
#include "cutscenes/cutscene_names.h"
#include "cutscenes/intro_skip.h"
#include "cutscenes/move_plane.h"
#include "platform/audio/music_cue.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "scenes/aircraft_templates.h"
#include "scenes/outdoor.h"
#include "scenes/ui_kit.h"
#include "scenes/world_builder.h"
#include "state/layers.h"
#include "world/real_sky.h"

namespace bv::scenes {
namespace {

constexpr float kFieldOfView = 55.0f;
// Degrees a second the clouds drift round, a little faster than the 0.6 of the gameplay scene.
constexpr float kSkyTurnSpeed = 0.8f;
/// Height of each cinema bar as a share of the screen's: the camera draws only between
/// them. And the size of what is written on the bars.
constexpr float kBar = 0.11f;
constexpr int kCaptionSize = 46;
constexpr int kHintSize = 28;
constexpr const char* kSkipHint = "PRESS ANY KEY TO SKIP";
constexpr Color kSkin = Color::Rgb8(224, 180, 140);
constexpr Color kTrousers = Color::Rgb8(52, 58, 74);

std::shared_ptr<Material> Lit(Color c, float gloss = 0.0f) {
    auto m = Material::Create(ShaderKind::Lit, c);
    m->SetGlossiness(gloss);
    return m;
}

// `at` and `scale` are in the parent's frame, so a part follows its parent and one shared mesh
// serves many sizes.
GameObject* Part(const char* name, GameObject* parent, const std::shared_ptr<Mesh>& mesh,
                 const std::shared_ptr<Material>& material, Vector3 at, Vector3 scale) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform().SetLocalPosition(at);
    go->GetTransform().SetLocalScale(scale);
    go->AddComponent<MeshRenderer>(mesh, material);
    return go;
}

/// A bar of the cinema's frame along the top or the bottom of the screen.
GameObject* Bar(const char* name, GameObject* canvas, bool top) {
    GameObject* go = GameObject::Create(name, canvas);
    auto* rt = go->AddComponent<RectTransform>();
    // The anchors alone size the bar, as the size delta is zero: the top bar spans 0.89 to 1.0 of
    // the height, the bottom one 0 to 0.11. The camera's viewport starts at 0.11 and is 0.78 high,
    // so it meets both edges.
    rt->SetAnchors({0.0f, top ? 1.0f - kBar : 0.0f}, {1.0f, top ? 1.0f : kBar});
    rt->SetSizeDelta({0.0f, 0.0f});
    auto* image = go->AddComponent<Image>();
    image->SetColor(Color::Black());
    image->SetRaycastTarget(false);
    return go;
}

/// One figure's mesh per colour of clothes: legs, body and head merged.
const std::shared_ptr<Mesh>& FigureMesh(Color clothes) {
    static std::map<uint32_t, std::shared_ptr<Mesh>> made;
    // Packs red, green and blue into 24 bits, so pure red gives 0xFF0000. Alpha is left out, so
    // colours that differ only there share a mesh. Channels must lie between 0 and 1: a green of
    // 1.1 gives 280 and would spill into the red bits.
    const auto key = static_cast<uint32_t>(clothes.r * 255.0f) << 16 |
                     static_cast<uint32_t>(clothes.g * 255.0f) << 8 |
                     static_cast<uint32_t>(clothes.b * 255.0f);
    // A new colour gets a null entry here, which the test below takes as not made yet. The
    // returned reference stays good as more colours come in, since a std::map does not move its
    // entries.
    std::shared_ptr<Mesh>& mesh = made[key];
    if (!mesh) {
        static const std::shared_ptr<Mesh> box = MeshBuilders::Box();
        static const std::shared_ptr<Mesh> head = MeshBuilders::Sphere(0.5f, 8, 6);
        // Heights count from the soles, so the figure's origin is on the ground: legs 0 to 0.9,
        // body 0.89 to 1.55, head 1.53 to 1.91. The slight overlaps leave no gap between them.
        const std::vector<MergePart> parts = {
            {box.get(),
             Matrix4x4::TRS({0.0f, 0.45f, 0.0f}, Quaternion::Identity(), {0.46f, 0.9f, 0.28f}),
             kTrousers},
            {box.get(),
             Matrix4x4::TRS({0.0f, 1.22f, 0.0f}, Quaternion::Identity(), {0.56f, 0.66f, 0.32f}),
             clothes},
            {head.get(),
             Matrix4x4::TRS({0.0f, 1.72f, 0.0f}, Quaternion::Identity(), {0.34f, 0.38f, 0.34f}),
             kSkin},
        };
        mesh = MeshBuilders::Merge(parts);
    }
    return mesh;
}

}  // namespace

IntroWorld BuildIntroWorld(const IntroWeather& weather, Vector3 at, Vector3 lookAt) {
    IntroWorld out;
    out.sun = LightOutdoors(weather.sky, weather.fog, weather.fogStart, weather.fogEnd,
                            weather.sunIntensity);

    // The camera comes first: the world's streamed colliders follow the first camera.
    GameObject* cam = GameObject::Create("Intro Camera");
    out.camera = cam->AddComponent<Camera>();
    out.camera->SetFieldOfView(kFieldOfView);
    out.camera->SetNearClipPlane(0.5f);
    // Drawing stops a little past the end of the fog, at 4500 for the default 4200, so the cut
    // falls where the fog is already full. The distance follows fogEnd even when fog is off.
    out.camera->SetFarClipPlane(weather.fogEnd + 300.0f);
    out.camera->SetClearFlags(CameraClearFlags::Skybox);
    // Nothing is drawn under the bars.
    out.camera->SetViewportRect({0.0f, kBar, 1.0f, 1.0f - 2.0f * kBar});
    cam->GetTransform().SetPosition(at);
    // Comes after the position, because the direction is worked out from where the camera stands;
    // `at` and `lookAt` must differ.
    cam->GetTransform().LookAt(lookAt);
    AddDetailCamera(*out.camera);

    WorldBuilder world(WorldLayout::City());
    world.Build();
    // Kept in the result because the builder is a local and ends with this function.
    out.water = world.WaterMaterial();
    DressWater(out.water);
    return out;
}

RealSky* FinishIntro(const IntroWorld& world, const IntroWeather& weather,
                     const std::string& caption, ComingClip music) {
    GameObject* canvas = ui::MakeCanvas("Intro Canvas", 5);
    Bar("Top Bar", canvas, true);
    GameObject* bottom = Bar("Bottom Bar", canvas, false);
    ui::Label("Caption", bottom, {ui::kLeft, {70.0f, 0.0f}, {1100.0f, 90.0f}}, caption,
              kCaptionSize, Color::White(), TextAnchor::MiddleLeft, true);
    ui::Label("Skip Hint", bottom, {ui::kRight, {-70.0f, 0.0f}, {700.0f, 70.0f}}, kSkipHint,
              kHintSize, ui::palette::kDim, TextAnchor::MiddleRight, false);
    canvas->AddComponent<IntroSkip>();
    GameObject* cue = GameObject::Create("Music Cue");
    cue->AddComponent<MusicCue>()->track = std::move(music);
    // With sunDisc off the sky is given no light to follow, though world.sun stays in the scene.
    return BuildSky(world.camera, {SkyTexture(weather.sky), kSkyTurnSpeed,
                                   weather.sunDisc ? world.sun : nullptr});
}

GameObject* Helicopter(std::string name, Vector3 at, float heading, Color paint) {
    GameObject* heli = GameObject::Create(std::move(name));
    heli->GetTransform().SetPositionAndRotation(at, Quaternion::Euler(0.0f, heading, 0.0f));
    // Not kinematic, unlike the body in RunningAircraft, so forces and hits can move it; without
    // gravity it stays where it was put until then.
    auto* body = heli->AddComponent<Rigidbody>();
    body->SetMass(1800.0f);
    body->SetUseGravity(false);
    body->SetAngularDrag(0.3f);
    auto* box = heli->AddComponent<BoxCollider>();
    // With the centre below, the box covers y from -1.1 to 1.5 and z from -2.1 to 2.9: the cabin
    // and nearly all of the skids. Most of the tail boom and the sweep of the rotor stay outside
    // it.
    box->SetSize({2.4f, 2.6f, 5.0f});
    box->SetCenter({0.0f, 0.2f, 0.4f});
    static const std::shared_ptr<Mesh> cube = MeshBuilders::Box();
    static const std::shared_ptr<Mesh> ball = MeshBuilders::Sphere(0.5f, 12, 8);
    const auto coat = Lit(paint, 0.4f);
    const auto dark = Lit(Color::Rgb8(40, 44, 52), 0.2f);
    const auto glass = Lit(Color::Rgb8(70, 110, 150), 0.9f);
    Part("Cabin", heli, ball, coat, {0.0f, 0.3f, 0.6f}, {2.3f, 2.2f, 3.6f});
    Part("Canopy", heli, ball, glass, {0.0f, 0.55f, 1.55f}, {1.7f, 1.3f, 1.6f});
    Part("Tail Boom", heli, cube, coat, {0.0f, 0.6f, -3.0f}, {0.45f, 0.45f, 4.6f});
    Part("Fin", heli, cube, coat, {0.0f, 1.3f, -5.2f}, {0.15f, 1.4f, 0.8f});
    for (float side : {-0.75f, 0.75f})
        Part("Skid", heli, cube, dark, {side, -1.05f, 0.5f}, {0.12f, 0.12f, 3.6f});
    Part("Mast", heli, cube, dark, {0.0f, 1.55f, 0.5f}, {0.25f, 0.5f, 0.25f});
    GameObject* rotor = GameObject::Create("Rotor", heli);
    // A bare pivot just above the mast. The blades sit on it without an offset, so they turn about
    // their own middle, and two crossed blades of length 10 look like four arms of 5.
    rotor->GetTransform().SetLocalPosition({0.0f, 1.85f, 0.5f});
    rotor->AddComponent<ConstantSpin>()->axis = Vector3::Up();
    for (float turn : {0.0f, 90.0f}) {
        GameObject* blade = Part("Blade", rotor, cube, dark, {}, {0.35f, 0.05f, 10.0f});
        blade->GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, turn, 0.0f));
    }
    GameObject* tail = GameObject::Create("Tail Rotor", heli);
    tail->GetTransform().SetLocalPosition({0.3f, 1.3f, -5.3f});
    // The blade is thin along x, so it must turn about that axis to sweep a flat disc beside the
    // fin.
    tail->AddComponent<ConstantSpin>()->axis = Vector3::Right();
    Part("Blade", tail, cube, dark, {}, {0.05f, 1.6f, 0.2f});
    return heli;
}

GameObject* Person(GameObject* parent, Vector3 at, Color clothes) {
    GameObject* go = GameObject::Create("Person", parent);
    // This is a world position even when there is a parent, unlike the local offsets of Part and
    // Mark.
    go->GetTransform().SetPosition(at);
    go->SetLayer(layers::kProps);
    // White, because the clothes, trousers and skin colours are already in the merged mesh; one
    // material then serves every figure.
    static const std::shared_ptr<Material> figures = Lit(Color::White());
    auto* r = go->AddComponent<MeshRenderer>(FigureMesh(clothes), figures);
    r->SetCastShadows(false);
    return go;
}

GameObject* RunningAircraft(int model, Vector3 at, Vector3 triggerSize) {
    GameObject* plane = GameObject::Instantiate(AircraftModel(model));
    plane->SetTag(cutscenes::kPlayerTag);
    plane->GetTransform().SetPosition(at);
    SpinPropellers(plane);
    auto* body = plane->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* trigger = plane->AddComponent<BoxCollider>();
    trigger->SetSize(triggerSize);
    trigger->SetIsTrigger(true);
    plane->AddComponent<move_plane>();
    return plane;
}

void SpinPropellers(GameObject* model) {
    GameObject* body = model ? model->FindChild(std::string(kBodyName)) : nullptr;
    if (!body) return;
    // Each direct child of the body is taken for a propeller, so anything else hung there would
    // spin too. Nothing checks for an earlier ConstantSpin, so call this once per model.
    for (int i = 0; i < body->ChildCount(); ++i) body->Child(i)->AddComponent<ConstantSpin>();
}

Transform* Mark(std::string name, GameObject* parent, Vector3 offset) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->GetTransform().SetLocalPosition(offset);
    // The object owns this transform, so the pointer is good only while the mark exists.
    return &go->GetTransform();
}

}  // namespace bv::scenes
