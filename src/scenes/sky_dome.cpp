#include "scenes/sky_dome.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/outdoor.h"
#include "state/layers.h"
#include "world/real_sky.h"
#include "world/thunder_storm.h"

namespace bv::scenes {
namespace {

/// The painted sky: all the way round, from a little under the horizon to the zenith.
constexpr int kSkyWidth = 512;
constexpr int kSkyHeight = 128;
constexpr float kLowestElevation = -5.0f;
/// The dome's size and where it lies: far under the city, out of every other camera's way.
constexpr float kDomeRadius = 300.0f;
/// Fine enough that the picture, looked up at the dome's corners, keeps its clouds' shapes.
constexpr int kDomeSegments = 64;
constexpr int kDomeRings = 16;
constexpr Vector3 kDomeAt{0.0f, -2500.0f, 0.0f};
constexpr float kRingSpread = 1.6f;
/// The sun's disc and glow: how far out toward the sun it stands, and how wide it is.
constexpr float kSunDistance = 250.0f;
constexpr float kSunSize = 46.0f;
constexpr int kSunTexture = 128;

float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

/// Smooth value noise on a lattice of hashed corners.
class CloudNoise {
public:
    explicit CloudNoise(uint32_t seed) : seed_(seed) {}
    float At(float x, float y) const {
        const float fx = std::floor(x), fy = std::floor(y);
        const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
        float tx = x - fx, ty = y - fy;
        tx = tx * tx * (3.0f - 2.0f * tx);
        ty = ty * ty * (3.0f - 2.0f * ty);
        const float a = Corner(ix, iy), b = Corner(ix + 1, iy);
        const float c = Corner(ix, iy + 1), d = Corner(ix + 1, iy + 1);
        return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
    }
    /// Five octaves, 0..1 about 0.5.
    float Fractal(float x, float y) const {
        float sum = 0.0f, amplitude = 0.5f;
        for (int o = 0; o < 5; ++o) {
            sum += amplitude * At(x, y);
            x = x * 2.03f + 17.1f;
            y = y * 2.03f - 9.7f;
            amplitude *= 0.5f;
        }
        return sum / 0.97f;
    }

private:
    float Corner(int32_t x, int32_t y) const {
        uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                     seed_ * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        return static_cast<float>(h & 0xFFFFu) / 65535.0f;
    }
    uint32_t seed_;
};

std::shared_ptr<Texture> Paint(const SkyLook& look) {
    const CloudNoise noise(look.seed);
    std::vector<uint8_t> rgba(static_cast<size_t>(kSkyWidth) * kSkyHeight * 4);
    // Clouds lie on a flat layer overhead: seen toward the horizon they crowd together.
    const float threshold = 1.0f - look.cloudCover;
    for (int y = 0; y < kSkyHeight; ++y) {
        // Row 0 is the zenith, the last row the lowest elevation.
        const float v = 1.0f - (static_cast<float>(y) + 0.5f) / kSkyHeight;
        const float elevation = kLowestElevation + v * (90.0f - kLowestElevation);
        const float e = elevation * kDeg2Rad;
        const float up = std::sin(e), across = std::cos(e);
        Color base;
        if (elevation <= 0.0f) {
            base = Mix(look.horizon, look.haze, Smooth(0.0f, 6.0f, -elevation));
        } else {
            base = Mix(look.horizon, look.zenith,
                       Smooth(0.0f, 1.0f, std::pow(elevation / 90.0f, 0.55f)));
            // A band of haze where the sky meets the fog.
            base = Mix(base, look.haze, 0.55f * (1.0f - Smooth(0.0f, 7.0f, elevation)));
        }
        const float reach = 1.0f / (up + 0.09f);
        const float fade = Smooth(0.5f, 6.0f, elevation);
        for (int x = 0; x < kSkyWidth; ++x) {
            Color c = base;
            if (fade > 0.0f) {
                const float az = (static_cast<float>(x) + 0.5f) / kSkyWidth * 2.0f * kPi;
                const float px = std::sin(az) * across * reach * 2.2f;
                const float pz = std::cos(az) * across * reach * 2.2f;
                const float n = noise.Fractal(px + 40.0f, pz + 40.0f);
                const float density = Smooth(threshold - 0.12f, threshold + 0.22f, n) * fade;
                if (density > 0.0f) {
                    // Thicker cloud is darker underneath.
                    const float shade = Smooth(threshold, threshold + 0.45f, n);
                    const Color cloud = Mix(look.cloudLit, look.cloudShade, shade);
                    c = Mix(c, Mix(cloud, look.haze, 1.0f - Smooth(1.0f, 10.0f, elevation)),
                            density);
                }
            }
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kSkyWidth + x) * 4];
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[3] = 255;
        }
    }
    auto texture = Texture::FromPixels(kSkyWidth, kSkyHeight, std::move(rgba));
    texture->SetWrap(WrapMode::Clamp);
    texture->SetName("Sky");
    return texture;
}

/// The inside of a dome from the lowest elevation painted to the zenith: u runs round the
/// sky, v up it, as the picture is painted.
std::shared_ptr<Mesh> Dome() {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;
    for (int r = 0; r <= kDomeRings; ++r) {
        // Rings closer together low down, where clouds crowd toward the horizon.
        const float t =
            std::pow(static_cast<float>(r) / static_cast<float>(kDomeRings), kRingSpread);
        const float e = (kLowestElevation + t * (90.0f - kLowestElevation)) * kDeg2Rad;
        for (int s = 0; s <= kDomeSegments; ++s) {
            const float u = static_cast<float>(s) / kDomeSegments;
            const float az = u * 2.0f * kPi;
            const Vector3 dir{std::sin(az) * std::cos(e), std::sin(e), std::cos(az) * std::cos(e)};
            v.push_back(dir * kDomeRadius);
            n.push_back(-dir);
            uv.push_back({u, t});
        }
    }
    const auto at = [](int r, int s) { return static_cast<uint32_t>(r * (kDomeSegments + 1) + s); };
    for (int r = 0; r < kDomeRings; ++r) {
        for (int s = 0; s < kDomeSegments; ++s) {
            idx.insert(idx.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s),
                                   at(r + 1, s + 1), at(r, s + 1)});
        }
    }
    auto mesh = Mesh::Create();
    mesh->SetName("Sky Dome");
    mesh->SetGeometry(std::move(v), std::move(idx), std::move(n), std::move(uv));
    return mesh;
}

const std::shared_ptr<Mesh>& DomeMesh() {
    static const std::shared_ptr<Mesh> dome = Dome();
    return dome;
}

/// A white-gold disc with a soft glow round it, see-through where the glow ends.
const std::shared_ptr<Texture>& SunPicture() {
    static const std::shared_ptr<Texture> picture = [] {
        std::vector<uint8_t> rgba(static_cast<size_t>(kSunTexture) * kSunTexture * 4);
        for (int y = 0; y < kSunTexture; ++y) {
            for (int x = 0; x < kSunTexture; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / kSunTexture * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSunTexture * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float disc = 1.0f - Smooth(0.085f, 0.11f, r);
                const float glow = std::exp(-r * 6.0f) * 0.55f * (1.0f - Smooth(0.7f, 1.0f, r));
                const float a = std::clamp(disc + glow, 0.0f, 1.0f);
                uint8_t* p = &rgba[(static_cast<size_t>(y) * kSunTexture + x) * 4];
                p[0] = 255;
                p[1] = static_cast<uint8_t>(236 + 16 * disc);
                p[2] = static_cast<uint8_t>(196 + 44 * disc);
                p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
            }
        }
        auto t = Texture::FromPixels(kSunTexture, kSunTexture, std::move(rgba));
        t->SetWrap(WrapMode::Clamp);
        t->SetName("Sun");
        return t;
    }();
    return picture;
}

void SunDisc(const Light& sun) {
    GameObject* go = GameObject::Create("Sun Disc");
    go->SetLayer(layers::kSky);
    const Vector3 toSun = -(sun.GetTransform().Forward());
    go->GetTransform().SetPositionAndRotation(
        kDomeAt + toSun * kSunDistance,
        Quaternion::LookRotation(-toSun, Vector3::Up()) * Quaternion::Euler(90.0f, 0.0f, 0.0f));
    auto material = Material::Create(ShaderKind::Unlit, Color::White());
    material->SetRenderQueue(Material::kQueueTransparent);
    material->SetMainTexture(SunPicture());
    auto* r = go->AddComponent<MeshRenderer>(MeshBuilders::Plane(kSunSize, kSunSize), material);
    r->SetCastShadows(false);
    r->SetReceiveShadows(false);
}

}  // namespace

SkyLook FairSky() {
    SkyLook look;
    look.zenith = Color::Rgb8(62, 130, 218);
    look.horizon = Color::Rgb8(190, 220, 244);
    look.haze = Color::Rgb8(186, 214, 238);
    look.cloudCover = 0.46f;
    look.seed = 7;
    return look;
}

SkyLook StormSky() {
    SkyLook look;
    look.zenith = ThunderStorm::kZenith;
    look.horizon = ThunderStorm::kHorizon;
    look.haze = ThunderStorm::kFog;
    look.cloudCover = 0.85f;
    look.cloudLit = Color::Rgb8(128, 132, 142);
    look.cloudShade = Color::Rgb8(52, 56, 66);
    look.seed = 11;
    return look;
}

std::shared_ptr<Texture> SkyTexture(const SkyLook& look) {
    // A scene built in the background has its skies painted on the preparation worker; one
    // built at once may ask for the same sky meanwhile and then waits for it.
    static std::mutex painting;
    static std::map<uint32_t, std::shared_ptr<Texture>> painted;
    const std::lock_guard<std::mutex> lock(painting);
    std::shared_ptr<Texture>& t = painted[look.seed];
    if (!t) t = Paint(look);
    return t;
}

RealSky* BuildSky(Camera* mainCamera, const SkyOptions& options) {
    if (!OutdoorLook::skyAndWater) return nullptr;
    GameObject* dome = GameObject::Create("Sky");
    // Woken only once its fields are set, also when built into a running scene.
    dome->SetActive(false);
    dome->GetTransform().SetPosition(kDomeAt);
    auto material = Material::Create(ShaderKind::Sky, Color::White());
    material->SetName("Sky");
    auto* r = dome->AddComponent<MeshRenderer>(DomeMesh(), material);
    r->SetCastShadows(false);
    r->SetReceiveShadows(false);
    if (options.sun) SunDisc(*options.sun);
    auto* sky = dome->AddComponent<RealSky>();
    sky->dayTime = options.picture;
    sky->skySpeed = options.turnSpeed;
    sky->skyBoxLayer = layers::kSky;
    sky->mainCamera = mainCamera;
    dome->SetActive(true);
    return sky;
}

}  // namespace bv::scenes
