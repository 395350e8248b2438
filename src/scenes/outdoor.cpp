#include "scenes/outdoor.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "state/layers.h"
#include "world/limit_render_distance.h"
#include "world/moving_water_singleton.h"
#include "world/real_sky.h"

namespace bv::scenes {
namespace {

constexpr int kWaterTexture = 256;
/// Metres of water one copy of the ripples covers.
constexpr float kRippleTile = 36.0f;
/// The ripples only shade the water's colour; the material is brighter to make up for the
/// texture's average.
constexpr Color kWaterColor = Color::Rgb8(58, 134, 176, 220);

// What the city's far copies may leave out. Road paint, kerbs, paving and roof slabs are
// under a metre tall, and paint is narrower than 4 m; the edges of paving and decks are
// lower than half a metre; a hill is wider than 150 m and stays a hill however coarse the
// cells; houses whose feet are more than 6 m apart in height stand up a slope from each
// other; a copse covers less than 0.3 of its ground and one box over it would make a wall,
// so it shows only at twice the size.
constexpr FarCopySettings kCityFarCopies{.flatHeight = 1.0f,
                                         .leaveOutFlatNarrowerThan = 4.0f,
                                         .leaveOutWallsLowerThan = 0.5f,
                                         .keepWiderThan = 150.0f,
                                         .sameLevelWithin = 6.0f,
                                         .scatteredCover = 0.3f,
                                         .scatteredSizeFactor = 2.0f};

}  // namespace

FarCopySettings CityFarCopies() { return kCityFarCopies; }

Camera* AddDetailCamera(Camera& main) {
    GameObject* go = GameObject::Create("Detail Camera", main.GetGameObject());
    auto* cam = go->AddComponent<Camera>();
    cam->SetDepth(main.Depth() + 1.0f);
    cam->SetClearFlags(CameraClearFlags::Nothing);
    cam->SetCullingMask(layers::kDetailMask);
    cam->SetFieldOfView(main.FieldOfView());
    cam->SetNearClipPlane(main.NearClipPlane());
    cam->SetFarClipPlane(main.FarClipPlane());
    cam->SetViewportRect(main.ViewportRect());
    // The small things are the detail camera's alone (the sky leaves the main camera layer 0
    // in any case).
    main.SetCullingMask(main.CullingMask() & ~layers::kDetailMask);
    auto* limits = go->AddComponent<LimitRenderDistance>();
    limits->RenderLimitData = {
        {std::string(layers::kDetailsName), layers::kDetailsDistance},
        {std::string(layers::kPropsName), layers::kPropsDistance},
        {std::string(layers::kEffectsName), layers::kEffectsDistance},
    };
    return cam;
}

std::shared_ptr<Texture> WaterTexture() {
    static const std::shared_ptr<Texture> ripples = [] {
        std::vector<uint8_t> rgba(static_cast<size_t>(kWaterTexture) * kWaterTexture * 4);
        constexpr float k = 2.0f * kPi / kWaterTexture;
        for (int y = 0; y < kWaterTexture; ++y) {
            for (int x = 0; x < kWaterTexture; ++x) {
                const float fx = static_cast<float>(x) * k, fy = static_cast<float>(y) * k;
                // Whole waves across the tile, so its edges meet; crossing sets of them make
                // the diamond ripples of wind on water.
                float w = std::sin(3.0f * fx + 2.0f * fy) +
                          0.8f * std::sin(-2.0f * fx + 5.0f * fy + 1.3f) +
                          0.5f * std::sin(7.0f * fx + 3.0f * fy + 0.4f) +
                          0.35f * std::sin(-9.0f * fx + 11.0f * fy + 2.1f);
                w /= 2.65f;
                // Crests catch the light in thin bright lines, troughs darken a little.
                const float crest = std::pow(std::max(0.0f, w), 3.0f);
                const float shade = std::clamp(0.80f + 0.12f * w + 0.5f * crest, 0.0f, 1.0f);
                uint8_t* p = &rgba[(static_cast<size_t>(y) * kWaterTexture + x) * 4];
                p[0] = static_cast<uint8_t>(std::min(1.0f, shade + 0.4f * crest) * 255.0f);
                p[1] = static_cast<uint8_t>(std::min(1.0f, shade + 0.3f * crest) * 255.0f);
                p[2] = static_cast<uint8_t>(shade * 255.0f);
                p[3] = 255;
            }
        }
        auto t = Texture::FromPixels(kWaterTexture, kWaterTexture, std::move(rgba));
        t->SetName("Water ripples");
        return t;
    }();
    return ripples;
}

GameObject* DressWater(const std::shared_ptr<Material>& water) {
    GameObject* go = GameObject::Create("Moving Water");
    if (!OutdoorLook::skyAndWater) return go;
    if (water) {
        water->SetMainTexture(WaterTexture());
        water->SetMainTextureScale({1.0f / kRippleTile, 1.0f / kRippleTile});
        water->SetColor(kWaterColor);
    }
    go->AddComponent<MovingWaterSingleton>()->m_SelfMaterial = water;
    return go;
}

void SkyWaterSwitch::Find() {
    found_ = true;
    sky_ = GameObject::FindObjectOfType<RealSky>();
    mover_ = GameObject::FindObjectOfType<MovingWaterSingleton>();
    if (RealSky* sky = sky_.Get()) {
        skyCamera_ = sky->SkyCamera();
        main_ = sky->mainCamera;
    }
    if (MovingWaterSingleton* m = mover_.Get(); m && m->m_SelfMaterial)
        ripples_ = m->m_SelfMaterial->MainTexture();
}

void SkyWaterSwitch::Set(bool shown) {
    if (!found_ || (!sky_ && !mover_)) Find();
    if (RealSky* sky = sky_.Get()) sky->GetGameObject()->SetActive(shown);
    if (GameObject* cam = skyCamera_.Get()) cam->SetActive(shown);
    if (Camera* main = main_.Get())
        main->SetClearFlags(shown ? CameraClearFlags::DepthOnly : CameraClearFlags::Skybox);
    if (MovingWaterSingleton* m = mover_.Get()) {
        m->SetEnabled(shown);
        if (m->m_SelfMaterial) m->m_SelfMaterial->SetMainTexture(shown ? ripples_ : nullptr);
    }
}

Light* LightOutdoors(const SkyLook& sky, bool fog, float fogStart, float fogEnd,
                     float sunIntensity) {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = fog;
    rs.fogMode = FogMode::Linear;
    rs.fogColor = sky.haze;
    rs.fogStartDistance = fogStart;
    rs.fogEndDistance = fogEnd;
    rs.skyZenithColor = sky.zenith;
    rs.skyHorizonColor = sky.horizon;
    rs.ambientLight = Color::Rgb8(112, 118, 132);
    rs.farCopies = CityFarCopies();
    Light* sun = AddSun(sunIntensity);
    rs.sun = sun;
    return sun;
}

Light* AddSun(float intensity) {
    GameObject* go = GameObject::Create("Sun");
    go->GetTransform().SetRotation(Quaternion::Euler(48.0f, -35.0f, 0.0f));
    auto* sun = go->AddComponent<Light>(LightType::Directional);
    sun->SetColor(Color::Rgb8(255, 246, 228));
    sun->SetIntensity(intensity);
    sun->SetShadows(LightShadows::Soft);
    return sun;
}

ParticleSystem* RainSheet(GameObject* camera, int index, float density) {
    GameObject* go = GameObject::Create("Rain " + std::to_string(index + 1), camera);
    const Vector3 at[] = {{0.0f, 40.0f, 60.0f}, {-50.0f, 40.0f, 20.0f}, {50.0f, 40.0f, 20.0f}};
    go->GetTransform().SetLocalPosition(at[std::clamp(index, 0, 2)]);
    go->GetTransform().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    go->SetLayer(layers::kEffects);
    auto* ps = go->AddComponent<ParticleSystem>();
    ParticleSettings& s = ps->Settings();
    s.shape = ParticleShape::Box;
    s.shapeBox = {90.0f, 90.0f, 1.0f};
    // Streaks falling fast and close together, not a drift of flakes.
    s.rateOverTime = 900.0f * density;
    s.startLifetime = 0.9f;
    s.startSpeed = 85.0f;
    s.startSize = 0.07f;
    s.velocityStretch = 0.035f;
    s.startColor = Color::Rgb8(215, 228, 245, 190);
    s.endColor = Color::Rgb8(215, 228, 245, 120);
    s.simulationSpace = SimulationSpace::World;
    s.maxParticles = static_cast<int>(900.0f * density);
    s.randomSeed = 17u + static_cast<uint32_t>(index);
    return ps;
}

void SenseZonesOnly() {
    for (int layer = 0; layer < 32; ++layer) {
        if (layer != layers::kZones) Physics::IgnoreLayerCollision(layers::kSensor, layer);
    }
}

}  // namespace bv::scenes
