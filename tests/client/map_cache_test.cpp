// A map camera keeps its static scenery in a picture and draws only what moves over it:
// where the kept picture still serves the map, and, drawn by the real client, that whatever
// changes under the map shows in the very frame it changes.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "client/client_draw_fixture.h"
#include "client/map_cache.h"
#include "platform/core/behaviour.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

using client::MapPicture;
using client::MapShot;

// A map 400 m high over 200 rows, 1.4 times as wide, looking north from 500 m up.
MapShot Shot(float x = 0.0f, float z = 0.0f, float heading = 0.0f, float halfHeight = 200.0f) {
    const float a = heading * kDeg2Rad;
    MapShot s;
    s.eye = {x, 500.0f, z};
    s.up = {std::sin(a), 0.0f, std::cos(a)};
    s.right = {std::cos(a), 0.0f, -std::sin(a)};
    s.halfHeight = halfHeight;
    s.halfWidth = halfHeight * 1.4f;
    s.pixelsHigh = 200;
    s.farPlane = 900.0f;
    return s;
}

TEST(MapPictureTest, ServesTheMapWhileItStaysOnThePictureAtItsScale) {
    const MapPicture p = MapPicture::For(Shot(), 7);
    // Over twice the map's height each way, at its texels to a pixel of the map.
    EXPECT_GE(p.side, static_cast<int>(2.0f * 200.0f * MapPicture::kTexelsPerPixel));
    EXPECT_NEAR(p.TexelSize() * MapPicture::kTexelsPerPixel, Shot().MetresPerPixel(),
                0.01f * Shot().MetresPerPixel());
    struct Case {
        const char* what;
        MapShot shot;
        uint64_t key;
        bool serves;
    };
    MapShot climbed = Shot(), sunk = Shot();
    climbed.eye.y += MapPicture::kHeadroom + 1.0f;
    sunk.eye.y -= MapPicture::kHeadroom + 1.0f;
    MapShot deeper = Shot();
    deeper.farPlane += MapPicture::kHeadroom + 1.0f;
    const float travel = MapPicture::kTravel * 200.0f;
    const Case cases[] = {
        {"the same map", Shot(), 7, true},
        {"turned any way", Shot(0, 0, 37.0f), 7, true},
        {"turned and moved a little", Shot(60.0f, -60.0f, 135.0f), 7, true},
        {"moved its travel north-east, turned a quarter", Shot(0.7f * travel, 0.7f * travel, 45.0f),
         7, true},
        {"moved its travel west, turned a third", Shot(-travel, 0, 120.0f), 7, true},
        {"moved off the picture north", Shot(0, p.halfSide - 190.0f), 7, false},
        {"moved off the picture south-west", Shot(-p.halfSide + 250.0f, -100.0f, 10.0f), 7, false},
        {"zoomed in", Shot(0, 0, 0, 150.0f), 7, false},
        {"zoomed out", Shot(0, 0, 0, 250.0f), 7, false},
        {"other scenery or light", Shot(), 8, false},
        {"climbed past the headroom", climbed, 7, false},
        {"sunk past the headroom", sunk, 7, false},
        {"seeing deeper", deeper, 7, false},
    };
    for (const Case& c : cases) EXPECT_EQ(p.Serves(c.shot, c.key), c.serves) << c.what;
    MapPicture none;
    EXPECT_FALSE(none.Serves(Shot(), 0));
}

TEST(MapPictureTest, PlacesWorldPointsWhereItsViewDrawsThem) {
    const MapPicture p = MapPicture::For(Shot(100.0f, -40.0f), 1);
    const Matrix4x4 vp = p.ViewProjection();
    for (const Vector3 w : {Vector3{100.0f, 0.0f, -40.0f}, Vector3{250.0f, 3.0f, 60.0f},
                            Vector3{-80.0f, -20.0f, -300.0f}}) {
        const Vector3 ndc = vp.MultiplyPoint(w);
        const Vector2 uv = p.TexCoord(w);
        EXPECT_NEAR(ndc.x * 0.5f + 0.5f, uv.x, 1e-4f);
        EXPECT_NEAR(ndc.y * 0.5f + 0.5f, uv.y, 1e-4f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

// A picture is drawn a strip a frame once a new map has settled; the map draws everything
// itself until one that serves it is whole, begins the next as it nears the edge, and never
// lays one that does not serve it.
class MapCacheTest : public EngineTest {};

TEST_F(MapCacheTest, PlansStripsAndLaysOnlyAWholePictureThatServes) {
    client::MapCache cache;
    Camera* camera = GameObject::Create("Map")->AddComponent<Camera>();
    struct Frame {
        bool lay;
        int strip;
    };
    const auto plan = [&](const MapShot& shot, uint64_t key) {
        const client::MapCache::Plan p = cache.PlanFrame(*camera, shot, key);
        if (p.strip >= 0) cache.StripDrawn();
        return Frame{p.lay, p.strip};
    };
    // A new map first settles, drawing itself.
    for (int i = 0; i < MapPicture::kSettleFrames; ++i) {
        const Frame f = plan(Shot(), 1);
        EXPECT_FALSE(f.lay) << i;
        EXPECT_EQ(f.strip, -1) << i;
    }
    for (int i = 0; i < MapPicture::kStrips; ++i) {
        const Frame f = plan(Shot(), 1);
        EXPECT_FALSE(f.lay) << i;
        EXPECT_EQ(f.strip, i);
    }
    Frame f = plan(Shot(), 1);
    EXPECT_TRUE(f.lay);
    EXPECT_EQ(f.strip, -1);
    EXPECT_EQ(cache.Drawings(), 1);

    // Other scenery or light: drawn live, and a picture of it is begun only once it holds,
    // so a flash that passes costs none; back to the first, that one serves again.
    for (int i = 0; i < MapPicture::kSteadyFrames; ++i) {
        f = plan(Shot(), 2);
        EXPECT_FALSE(f.lay) << i;
        EXPECT_EQ(f.strip, -1) << i;
    }
    f = plan(Shot(), 2);
    EXPECT_FALSE(f.lay);
    EXPECT_EQ(f.strip, 0);
    f = plan(Shot(), 1);
    EXPECT_TRUE(f.lay);
    EXPECT_EQ(f.strip, -1) << "the coming picture of other scenery is dropped";

    // Near the edge the next picture is begun while this one is still laid; it takes over
    // once whole, centred where it was begun.
    const float edge = cache.Picture().halfSide - 200.0f * 1.4f;  // east corners at the edge
    const MapShot nearEdge = Shot(edge - 0.1f * 200.0f);
    for (int i = 0; i < MapPicture::kStrips; ++i) {
        f = plan(nearEdge, 1);
        EXPECT_TRUE(f.lay) << i;
        EXPECT_EQ(f.strip, i);
    }
    f = plan(nearEdge, 1);
    EXPECT_TRUE(f.lay);
    EXPECT_EQ(f.strip, -1);
    EXPECT_EQ(cache.Drawings(), 2);
    EXPECT_FLOAT_EQ(cache.Picture().centreX, nearEdge.eye.x);

    // Left before the next was whole: live until the one begun where the map is now is.
    f = plan(Shot(nearEdge.eye.x + 2.0f * cache.Picture().halfSide), 1);
    EXPECT_FALSE(f.lay);
    EXPECT_EQ(f.strip, 0);
}

// The drawn map: a static ground and boxes, one moving box, and a change made in the last
// frame's update, seen in that frame's picture.
constexpr int kWidth = 320, kHeight = 180;
constexpr std::array<int, 3> kGround{60, 140, 60};
constexpr std::array<int, 3> kRed{220, 40, 40};
constexpr std::array<int, 3> kBlue{40, 60, 220};
constexpr std::array<int, 3> kYellow{230, 210, 40};
constexpr std::array<int, 3> kWhite{240, 240, 240};

Color Of(const std::array<int, 3>& c) { return Color::Rgb8(c[0], c[1], c[2]); }

class ChangeInFrame : public Behaviour {
public:
    int at = 0;
    std::function<void()> change;
    int frames = 0;
    void Update() override {
        if (++frames == at && change) change();
    }
};

struct MapScene {
    Camera* map = nullptr;
    GameObject* red = nullptr;     // static
    GameObject* blue = nullptr;    // moving
    GameObject* yellow = nullptr;  // static, far off the first map
};

struct MapChange {
    const char* name;
    std::function<void(MapScene&)> change;
    /// Done in the second frame, before the map settles (what the change then undoes).
    std::function<void(MapScene&)> before = {};
};

void PrintTo(const MapChange& c, std::ostream* os) { *os << c.name; }

class MapCacheDrawTest : public ClientDrawTest, public testing::WithParamInterface<MapChange> {
protected:
    MapScene Build() {
        MapScene s;
        GameObject* cam = GameObject::Create("MapCamera");
        s.map = cam->AddComponent<Camera>();
        s.map->SetOrthographic(true);
        s.map->SetOrthographicSize(50.0f);
        s.map->SetFarClipPlane(400.0f);
        s.map->SetDrawsFog(false);
        s.map->SetClearFlags(CameraClearFlags::SolidColor);
        s.map->SetBackgroundColor(Color::Rgb8(0, 0, 0));
        auto texture = Texture::CreateRenderTexture(kWidth, kHeight);
        texture->SetFilter(FilterMode::Point);
        s.map->SetTargetTexture(texture);
        cam->GetTransform().SetPositionAndRotation({0, 100, 0}, Quaternion::Euler(90, 0, 0));

        GameObject* ground = GameObject::Create("Ground");
        auto* r =
            ground->AddComponent<MeshRenderer>(MeshBuilders::Plane(3000.0f, 3000.0f),
                                               Material::Create(ShaderKind::Unlit, Of(kGround)));
        r->SetStatic(true);
        s.red = UnlitBox("Red", {20, 5, 0}, {10, 10, 10}, Of(kRed));
        s.red->GetComponent<MeshRenderer>()->SetStatic(true);
        s.yellow = UnlitBox("Yellow", {600, 5, 0}, {10, 10, 10}, Of(kYellow));
        s.yellow->GetComponent<MeshRenderer>()->SetStatic(true);
        s.blue = UnlitBox("Blue", {-20, 5, 0}, {10, 10, 10}, Of(kBlue));

        // The map's texture over the whole window, pixel for pixel.
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* image = GameObject::Create("Map", canvas);
        auto* rt = image->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        image->AddComponent<Image>()->SetTexture(texture);
        return s;
    }

    /// The colour the map shows at world point `w`.
    std::array<int, 3> At(const Png& shot, const Camera& map, Vector3 w) const {
        const Vector3 v = map.WorldToViewportPoint(w, static_cast<float>(kWidth) / kHeight);
        return shot.At(static_cast<int>(v.x * kWidth), static_cast<int>((1.0f - v.y) * kHeight));
    }
};

// Frames until the first picture is whole and in use, and one more.
constexpr int kSettled = MapPicture::kSettleFrames + MapPicture::kStrips + 2;

TEST_P(MapCacheDrawTest, ShowsTheChangeInTheSameFrame) {
    MapScene s = Build();
    // The picture settles in use, then the change comes in the last frame's update.
    auto* changer = GameObject::Create("Changer")->AddComponent<ChangeInFrame>();
    changer->at = kSettled + 1;
    changer->change = [&] { GetParam().change(s); };
    if (GetParam().before) {
        auto* early = GameObject::Create("Early")->AddComponent<ChangeInFrame>();
        early->at = 2;
        early->change = [&] { GetParam().before(s); };
    }

    Png shot = Draw(kSettled + 1, kWidth, kHeight);
    SKIP_IF_NO_GL();
    ASSERT_EQ(shot.width, kWidth);
    const auto centreOf = [](GameObject* go) { return go->GetTransform().Position(); };
    const auto inView = [&](Vector3 w) {
        const Vector3 v = s.map->WorldToViewportPoint(w, static_cast<float>(kWidth) / kHeight);
        return v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f;
    };
    const Material* redPaint = s.red->GetComponent<MeshRenderer>()->GetMaterial().get();
    const auto redNow = redPaint->GetColor().r > 0.9f ? kWhite : kRed;
    if (s.red->ActiveSelf() && inView(centreOf(s.red))) {
        EXPECT_THAT(At(shot, *s.map, centreOf(s.red)), NearColor(redNow, 3)) << "red";
    }
    if (inView(centreOf(s.blue))) {
        EXPECT_THAT(At(shot, *s.map, centreOf(s.blue)), NearColor(kBlue, 3)) << "blue";
    }
    if (inView(centreOf(s.yellow))) {
        EXPECT_THAT(At(shot, *s.map, centreOf(s.yellow)), NearColor(kYellow, 3)) << "yellow";
    }
    // Where a box stood before the change and stands no more, the ground shows.
    for (const Vector3 was : {Vector3{20, 10, 0}, Vector3{-20, 10, 0}}) {
        const bool covered = (s.red->ActiveSelf() && (centreOf(s.red) - was).SqrMagnitude() < 60) ||
                             (centreOf(s.blue) - was).SqrMagnitude() < 60;
        if (!covered && inView(was)) {
            EXPECT_THAT(At(shot, *s.map, was), NearColor(kGround, 3)) << was.x;
        }
    }
    // The ground lies under all of the map: no pixel shows the clear colour (as a seam
    // between the picture's strips would).
    int cleared = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const auto c = shot.At(x, y);
            cleared += c[0] + c[1] + c[2] < 30;
        }
    }
    EXPECT_EQ(cleared, 0);
    EXPECT_GE(client_.MapPictures(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MapCacheDrawTest,
    testing::Values(MapChange{"Nothing", [](MapScene&) {}},
                    MapChange{"MovingBoxMoves",
                              [](MapScene& s) {
                                  s.blue->GetTransform().SetPosition({0, 5, -30});
                              }},
                    MapChange{"MovingBoxRevealed", [](MapScene& s) { s.blue->SetActive(true); },
                              [](MapScene& s) { s.blue->SetActive(false); }},
                    MapChange{"StaticBoxMoves",
                              [](MapScene& s) {
                                  s.red->GetTransform().SetPosition({0, 5, 30});
                              }},
                    MapChange{"StaticBoxHides", [](MapScene& s) { s.red->SetActive(false); }},
                    MapChange{"StaticBoxRepainted",
                              [](MapScene& s) {
                                  s.red->GetComponent<MeshRenderer>()->SetMaterial(
                                      Material::Create(ShaderKind::Unlit, Of(kWhite)));
                              }},
                    MapChange{"MapTravelsFar",
                              [](MapScene& s) {
                                  s.map->GetTransform().SetPosition({600, 100, 10});
                              }},
                    MapChange{"MapTurns",
                              [](MapScene& s) {
                                  s.map->GetTransform().SetRotation(Quaternion::Euler(90, 60, 0));
                              }},
                    MapChange{"MapZooms", [](MapScene& s) { s.map->SetOrthographicSize(30.0f); }}),
    [](const testing::TestParamInfo<MapChange>& info) { return std::string(info.param.name); });

// Without a change to the scenery the picture is kept, however the rest moves.
TEST_F(MapCacheDrawTest, KeepsItsPictureWhileNothingStaticChanges) {
    MapScene s = Build();
    int drawnBefore = -1;
    auto* mover = GameObject::Create("Mover")->AddComponent<ChangeInFrame>();
    mover->at = kSettled;
    mover->change = [&] {
        drawnBefore = client_.MapPictures();
        s.blue->GetTransform().SetPosition({-10, 5, 10});
        s.map->GetTransform().SetRotation(Quaternion::Euler(90, 20, 0));
    };
    Draw(kSettled + 2 * MapPicture::kStrips, kWidth, kHeight);
    SKIP_IF_NO_GL();
    EXPECT_EQ(drawnBefore, 1);
    EXPECT_EQ(client_.MapPictures(), 1);
}

}  // namespace
}  // namespace bv::test
