// The map camera draws the still city from a picture it keeps: what moves, appears or
// changes shows in the very frame it does, and the picture is drawn again only when it
// must be.

#include <functional>
#include <string>

#include "client/client_draw_fixture.h"
#include "platform/core/behaviour.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace bv::test {
namespace {

constexpr int kSide = 128;
constexpr int kFrames = 5;
// The frame in which the scene changes; the picture taken is of the last frame.
constexpr int kChangeFrame = 3;
constexpr std::array<int, 3> kGround{90, 90, 90};
constexpr std::array<int, 3> kRed{230, 40, 40};
constexpr std::array<int, 3> kYellow{240, 210, 30};

class AtFrame : public Behaviour {
public:
    std::function<void()> change;
    int frames = 0;
    void Update() override {
        if (++frames == kChangeFrame && change) change();
    }
};

class MapCacheTest : public ClientDrawTest {
protected:
    /// A map camera 200 m above (x, z) looking straight down at a 100 m square, into a
    /// texture the whole window shows.
    Camera* MapOver(float x, float z) {
        GameObject* go = GameObject::Create("MapCamera");
        go->GetTransform().SetPositionAndRotation({x, 200, z}, Quaternion::Euler(90, 0, 0));
        Camera* map = go->AddComponent<Camera>();
        map->SetOrthographic(true);
        map->SetOrthographicSize(50);
        map->SetFarClipPlane(400);
        map->SetClearFlags(CameraClearFlags::SolidColor);
        map->SetBackgroundColor(Color::Rgb8(0, 0, 200));
        map->SetTargetTexture(Texture::CreateRenderTexture(kSide, kSide));
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* shown = GameObject::Create("Map", canvas);
        shown->AddComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
        shown->AddComponent<Image>()->SetTexture(map->TargetTexture());
        return map;
    }
    /// Ground big enough to be kept in the picture (a 300 m plane of 1,800 triangles).
    static GameObject* Ground(const std::string& name, Vector3 at, std::array<int, 3> c) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        go->AddComponent<MeshRenderer>(
            MeshBuilders::Plane(300, 300, 30, 30),
            Material::Create(ShaderKind::Unlit, Color::Rgb8(c[0], c[1], c[2])));
        return go;
    }
    void OnFrame(std::function<void()> change) {
        GameObject::Create("Script")->AddComponent<AtFrame>()->change = std::move(change);
    }
    /// The colour drawn over the world point `p` by `map`.
    static std::array<int, 3> Over(const Png& shot, const Camera& map, Vector3 p) {
        const Vector3 v = map.WorldToViewportPoint(p, 1.0f);
        return shot.At(static_cast<int>(v.x * kSide), static_cast<int>((1.0f - v.y) * kSide));
    }
};

// An aircraft moved and a checkpoint revealed in one frame are both on the map in it, where
// they are, while the ground under them still comes from the one picture.
TEST_F(MapCacheTest, AMovedAircraftAndARevealedCheckpointShowAtOnce) {
    Camera* map = MapOver(0, 0);
    Ground("City", {0, 0, 0}, kGround);
    GameObject* aircraft = UnlitBox("Aircraft", {-25, 50, 0}, {8, 2, 8}, Color::Rgb8(230, 40, 40));
    GameObject* ring = UnlitBox("Ring", {0, 30, 25}, {8, 2, 8}, Color::Rgb8(240, 210, 30));
    ring->SetActive(false);
    OnFrame([&] {
        aircraft->GetTransform().SetPosition({25, 50, 0});
        ring->SetActive(true);
    });

    Png shot = Draw(kFrames, kSide, kSide);
    SKIP_IF_NO_GL();
    EXPECT_THAT(Over(shot, *map, {25, 50, 0}), NearColor(kRed, 3));
    EXPECT_THAT(Over(shot, *map, {-25, 50, 0}), NearColor(kGround, 3));
    EXPECT_THAT(Over(shot, *map, {0, 30, 25}), NearColor(kYellow, 3));
    EXPECT_THAT(Over(shot, *map, {-30, 0, -30}), NearColor(kGround, 3));
    EXPECT_EQ(client_.MapPictures(), 1);
}

// Flown past the picture's edge, the map gets a new picture of the ground it is over now.
TEST_F(MapCacheTest, AViewThatLeavesThePictureGetsANewOne) {
    Camera* map = MapOver(0, 0);
    Ground("Here", {0, 0, 0}, kGround);
    Ground("There", {600, 0, 0}, kYellow);
    OnFrame([&] { map->GetGameObject()->GetTransform().SetPosition({600, 200, 0}); });

    Png shot = Draw(kFrames, kSide, kSide);
    SKIP_IF_NO_GL();
    EXPECT_THAT(Over(shot, *map, {600, 0, 0}), NearColor(kYellow, 3));
    EXPECT_THAT(Over(shot, *map, {620, 0, -20}), NearColor(kYellow, 3));
    EXPECT_EQ(client_.MapPictures(), 2);
}

// Ground that changes its look or its place in a frame is drawn as it is now in that frame,
// and from then on live: a second change needs no picture.
struct GroundChange {
    const char* name;
    std::function<void(GameObject&)> change;
    Vector3 look;
    std::array<int, 3> expected;
};

void PrintTo(const GroundChange& c, std::ostream* os) { *os << c.name; }

class MapGroundChangeTest : public MapCacheTest,
                            public testing::WithParamInterface<GroundChange> {};

TEST_P(MapGroundChangeTest, ShowsInTheFrameItHappens) {
    Camera* map = MapOver(0, 0);
    GameObject* ground = Ground("City", {0, 0, 0}, kGround);
    Ground("Beyond", {0, -5, 0}, {0, 120, 0})->GetTransform().SetLocalScale({3, 1, 3});
    OnFrame([&] { GetParam().change(*ground); });

    Png shot = Draw(kFrames, kSide, kSide);
    SKIP_IF_NO_GL();
    EXPECT_THAT(Over(shot, *map, GetParam().look), NearColor(GetParam().expected, 3));
    EXPECT_EQ(client_.MapPictures(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MapGroundChangeTest,
    testing::Values(GroundChange{"Colour",
                                 [](GameObject& g) {
                                     g.GetComponent<MeshRenderer>()->GetMaterial()->SetColor(
                                         Color::Rgb8(230, 40, 40));
                                 },
                                 {0, 0, 0},
                                 kRed},
                    // Moved 200 m east, it leaves the middle to the wider green ground below it.
                    GroundChange{"Place",
                                 [](GameObject& g) {
                                     g.GetTransform().SetPosition({200, 0, 0});
                                 },
                                 {-20, 0, 0},
                                 std::array<int, 3>{0, 120, 0}}),
    [](const testing::TestParamInfo<GroundChange>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bv::test
