// The window client draws real pictures: run under a display (Xvfb in CI) or SDL's
// offscreen driver, and read back what reached the screen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "client/client.h"
#include "client/client_draw_fixture.h"
#include "mission/game_manager.h"
#include "platform/app/screen.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"
#include "state/scene_list.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

class RoundPanelDrawTest : public ClientDrawTest {
protected:
    /// Two orange 600-unit panels over black, a round one (radius 90) on the left and a
    /// square one on the right, both framed `frame` units wide (0: filled), drawn at 640x360.
    /// Their places on the screen go into `round` and `square`; empty when GL is missing.
    Png DrawRoundAndSquare(float frame, UiRect& round, UiRect& square) {
        GameObject* canvas = CanvasOverBlack();
        const auto panel = [&](const char* name, Vector2 at, float radius) {
            GameObject* go = GameObject::Create(name, canvas);
            auto* rt = go->AddComponent<RectTransform>();
            rt->SetSizeDelta({600, 600});
            rt->SetAnchoredPosition(at);
            auto* image = go->AddComponent<Image>();
            image->SetColor(Color::Rgb8(200, 120, 40));
            image->SetCornerRadius(radius);
            image->SetFrameWidth(frame);
            return go;
        };
        GameObject* r = panel("Round", {-450, 0}, 90);
        GameObject* q = panel("Square", {450, 0}, 0);
        Png shot = Draw(2, 640, 360);
        if (!skipped_.empty()) return shot;
        UiSystem* ui = engine_->GetSystem<UiSystem>();
        UiNode rn, qn;
        EXPECT_TRUE(ui->ScreenRectOf(*r, rn));
        EXPECT_TRUE(ui->ScreenRectOf(*q, qn));
        round = rn.screenRect;
        square = qn.screenRect;
        return shot;
    }
};

// One camera, solid background; what its mask and its layers' distances leave out
// shows the background, what it draws shows the material's colour.
TEST_F(ClientDrawTest, CameraDrawsWhatItsMaskAndDistancesAllow) {
    GameObject* cam = GameObject::Create("Cam");
    Camera* camera = cam->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::Rgb8(40, 90, 160));
    camera->SetCullingMask(Camera::kEverything & ~(1u << 5));
    std::array<float, Camera::kLayerCount> distances{};
    distances[6] = 20.0f;
    camera->SetLayerCullDistances(distances);
    // Seen from z = 0 looking along +Z: a yellow box in the middle, a red one to the left on
    // a masked layer, a green one to the right beyond its layer's distance.
    UnlitBox("Centre", {0, 0, 10}, {2, 2, 1}, Color::Rgb8(255, 220, 0));
    UnlitBox("Masked", {-6, 0, 10}, {2, 2, 1}, Color::Rgb8(255, 0, 0), 5);
    UnlitBox("TooFar", {30, 0, 60}, {12, 12, 1}, Color::Rgb8(0, 255, 0), 6);

    Png shot = Draw();
    SKIP_IF_NO_GL();
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 180);
    const std::array<int, 3> bg{40, 90, 160};
    EXPECT_THAT(shot.At(160, 90), NearColor(std::array<int, 3>{255, 220, 0}, 2));
    EXPECT_THAT(shot.At(5, 5), NearColor(bg, 2));
    // Where the masked and the distant boxes would be.
    Vector3 left = camera->WorldToViewportPoint({-6, 0, 10}, 320.0f / 180.0f);
    Vector3 right = camera->WorldToViewportPoint({30, 0, 60}, 320.0f / 180.0f);
    EXPECT_THAT(shot.At(static_cast<int>(left.x * 320), 90), NearColor(bg, 2));
    EXPECT_THAT(shot.At(static_cast<int>(right.x * 320), 90), NearColor(bg, 2));
}

// The sky's own camera draws first (depth -10); the main camera clears only depth and
// draws its layer over it. A camera into a texture leaves the window alone.
TEST_F(ClientDrawTest, CamerasDrawInDepthOrderAndTargetsStayOffScreen) {
    GameObject* main = GameObject::Create("Main");
    Camera* mainCam = main->AddComponent<Camera>();
    mainCam->SetClearFlags(CameraClearFlags::DepthOnly);
    mainCam->SetCullingMask(1u);
    GameObject* sky = GameObject::Create("SkyboxCamera");
    Camera* skyCam = sky->AddComponent<Camera>();
    skyCam->SetDepth(-10.0f);
    skyCam->SetClearFlags(CameraClearFlags::SolidColor);
    skyCam->SetBackgroundColor(Color::Rgb8(200, 30, 30));
    skyCam->SetCullingMask(1u << 8);
    GameObject* mapCam = GameObject::Create("Minimap");
    Camera* map = mapCam->AddComponent<Camera>();
    map->SetDepth(5.0f);
    map->SetClearFlags(CameraClearFlags::SolidColor);
    map->SetBackgroundColor(Color::Rgb8(0, 0, 0));
    map->SetTargetTexture(Texture::CreateRenderTexture(64, 64));

    UnlitBox("Scene", {0, 0, 10}, {2, 2, 1}, Color::Rgb8(255, 255, 255));
    UnlitBox("SkyThing", {-5, 0, 10}, {2, 2, 1}, Color::Rgb8(0, 0, 255), 8);

    Png shot = Draw();
    SKIP_IF_NO_GL();
    ASSERT_EQ(shot.width, 320);
    EXPECT_THAT(shot.At(160, 90), NearColor(std::array<int, 3>{255, 255, 255}, 2));
    EXPECT_THAT(shot.At(5, 5), NearColor(std::array<int, 3>{200, 30, 30}, 2));
    Vector3 left = mainCam->WorldToViewportPoint({-5, 0, 10}, 320.0f / 180.0f);
    EXPECT_THAT(shot.At(static_cast<int>(left.x * 320), 90),
                NearColor(std::array<int, 3>{0, 0, 255}, 2));
}

// The backdrop is behind everything the camera in front draws, however near its own objects
// stand, and what that camera draws see-through lies over the backdrop, not over its clear.
TEST_F(ClientDrawTest, BackdropStaysBehindAndShowsThroughSeeThroughThings) {
    Camera* mainCam = GameObject::Create("Main")->AddComponent<Camera>();
    mainCam->SetClearFlags(CameraClearFlags::DepthOnly);
    mainCam->SetCullingMask(1u);
    Camera* skyCam = GameObject::Create("SkyboxCamera")->AddComponent<Camera>();
    skyCam->SetDepth(-10.0f);
    skyCam->SetClearFlags(CameraClearFlags::SolidColor);
    skyCam->SetBackgroundColor(Color::Rgb8(0, 0, 0));
    skyCam->SetCullingMask(1u << 8);

    // A wall of the sky's layer right in front of both cameras, wider than the view.
    UnlitBox("SkyWall", {0, 0, 2}, {40, 40, 0.1f}, Color::Rgb8(0, 0, 255), 8);
    UnlitBox("Far", {0, 0, 30}, {4, 4, 1}, Color::Rgb8(255, 255, 255));
    GameObject* glass = UnlitBox("Glass", {-8, 0, 20}, {4, 4, 1}, Color::Rgb8(255, 0, 0));
    auto tinted = Material::Create(ShaderKind::Transparent, Color::Rgb8(255, 0, 0, 128));
    glass->GetComponent<MeshRenderer>()->SetMaterial(tinted);

    Png shot = Draw();
    SKIP_IF_NO_GL();
    ASSERT_EQ(shot.width, 320);
    const float aspect = 320.0f / 180.0f;
    EXPECT_THAT(shot.At(160, 90), NearColor(std::array<int, 3>{255, 255, 255}, 2));
    EXPECT_THAT(shot.At(5, 5), NearColor(std::array<int, 3>{0, 0, 255}, 2));
    // Half the backdrop's blue through the glass, with the glass's own (shaded) red on it.
    Vector3 g = mainCam->WorldToViewportPoint({-8, 0, 20}, aspect);
    const auto through = shot.At(static_cast<int>(g.x * 320), 90);
    EXPECT_NEAR(through[2], 127, 4);
    EXPECT_GT(through[0], 10);
}

// The lit path: sun, sky clear and fog give a picture with a gradient sky above a
// shaded box, not a flat fill.
TEST_F(ClientDrawTest, SkyAndLightingGiveAShadedPicture) {
    GameObject* cam = GameObject::Create("Cam");
    cam->AddComponent<Camera>()->SetClearFlags(CameraClearFlags::Skybox);
    cam->GetTransform().SetPosition({0, 2, -6});
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetRotation(Quaternion::Euler(50, 30, 0));
    sun->AddComponent<Light>(LightType::Directional);
    GameObject* box = GameObject::Create("Box");
    box->GetTransform().SetRotation(Quaternion::Euler(0, 35, 0));
    box->AddComponent<MeshRenderer>(MeshBuilders::Box({3, 3, 3}),
                                    Material::Create(ShaderKind::Lit, Color::Rgb8(220, 120, 80)));
    RenderSettings::Current().fog = true;

    Png shot = Draw();
    SKIP_IF_NO_GL();
    ASSERT_EQ(shot.width, 320);
    EXPECT_GT(shot.Variance(), 100.0);
    auto top = shot.At(160, 2);
    EXPECT_GT(top[2], top[0]) << "the sky at the top is blue";
    // Two faces of the turned box meet in the middle; the sun lights them differently.
    auto a = shot.At(140, 110), b = shot.At(180, 110);
    EXPECT_NE(a, b);
}

// The scene's fog hides a box beyond its end for a camera that draws fog, and not for one
// that sees through it (the minimap's camera, hundreds of metres up).
TEST_F(ClientDrawTest, CameraThatSkipsFogSeesPastTheHaze) {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogMode = FogMode::Linear;
    rs.fogStartDistance = 1.0f;
    // The wall's near face (59.5 m off) is just inside the fog's end: drawn, all but wholly
    // in the fog's colour (wholly past it, it would not be drawn at all).
    rs.fogEndDistance = 59.6f;
    rs.fogColor = Color::Rgb8(200, 200, 200);
    for (int side = 0; side < 2; ++side) {
        Camera* c = GameObject::Create(side == 0 ? "Fogged" : "Clear")->AddComponent<Camera>();
        c->SetClearFlags(CameraClearFlags::SolidColor);
        c->SetBackgroundColor(Color::Rgb8(0, 0, 0));
        c->SetViewportRect({side * 0.5f, 0.0f, 0.5f, 1.0f});
        c->SetDrawsFog(side == 0);
    }
    UnlitBox("Far", {0, 0, 60}, {80, 80, 1}, Color::Rgb8(20, 160, 40));

    Png shot = Draw();
    SKIP_IF_NO_GL();
    ASSERT_EQ(shot.width, 320);
    EXPECT_THAT(shot.At(80, 90), NearColor(std::array<int, 3>{200, 200, 200}, 3));
    EXPECT_THAT(shot.At(240, 90), NearColor(std::array<int, 3>{20, 160, 40}, 3));
}

// Two like buttons on a plain background, the left one selected: it is drawn lighter and
// framed, the right one as it is.
TEST_F(ClientDrawTest, TheSelectedButtonIsLitAndFramed) {
    GameObject* canvas = CanvasOverBlack();
    GameObject* buttons[2] = {};
    for (int i = 0; i < 2; ++i) {
        GameObject* b = GameObject::Create(i == 0 ? "Left" : "Right", canvas);
        auto* rt = b->AddComponent<RectTransform>();
        rt->SetSizeDelta({400, 200});
        rt->SetAnchoredPosition({i == 0 ? -400.0f : 400.0f, 0});
        b->AddComponent<Image>()->SetColor(Color::Rgb8(40, 60, 100));
        b->AddComponent<Button>();
        buttons[i] = b;
    }
    UiSystem* ui = engine_->GetSystem<UiSystem>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->Select(buttons[0]));

    Png shot = Draw(2, 640, 360);
    SKIP_IF_NO_GL();
    ASSERT_EQ(ui->Selected(), buttons[0]);
    UiNode left, right;
    ASSERT_TRUE(ui->ScreenRectOf(*buttons[0], left));
    ASSERT_TRUE(ui->ScreenRectOf(*buttons[1], right));
    auto at = [&](Vector2 p) { return shot.At(static_cast<int>(p.x), static_cast<int>(p.y)); };
    auto sum = [](std::array<int, 3> c) { return c[0] + c[1] + c[2]; };
    EXPECT_THAT(at(right.screenRect.Center()), NearColor(std::array<int, 3>{40, 60, 100}, 3));
    EXPECT_GT(sum(at(left.screenRect.Center())), sum(at(right.screenRect.Center())) + 100);
    // Just above the top edge, a little way in from the corner: the frame, and nothing there
    // beside the other button.
    auto aboveTop = [](const UiRect& r) { return Vector2{r.x + 20.0f, r.y - 3.0f}; };
    EXPECT_THAT(at(aboveTop(left.screenRect)), NearColor(std::array<int, 3>{255, 244, 200}, 20));
    EXPECT_THAT(at(aboveTop(right.screenRect)), NearColor(std::array<int, 3>{0, 0, 0}, 3));
}

// A plain panel with a corner radius leaves its corners to what is behind it and fills the
// rest; with none, or a picture, it stays square.
TEST_F(RoundPanelDrawTest, RoundedPanelsLeaveTheirCornersOut) {
    UiRect a, b;
    Png shot = DrawRoundAndSquare(0.0f, a, b);
    SKIP_IF_NO_GL();
    auto at = [&](float x, float y) { return shot.At(static_cast<int>(x), static_cast<int>(y)); };
    const std::array<int, 3> orange{200, 120, 40}, black{0, 0, 0};
    for (const UiRect& box : {a, b}) {
        EXPECT_THAT(at(box.x + box.width / 2, box.y + box.height / 2), NearColor(orange, 3));
        // Midway along an edge the side is straight in both.
        EXPECT_THAT(at(box.x + 1, box.y + box.height / 2), NearColor(orange, 3));
    }
    // Two pixels in from each corner: outside the round one's arc, inside the square one.
    for (auto [dx, dy] : {std::pair{2.0f, 2.0f}, {-3.0f, 2.0f}, {2.0f, -3.0f}, {-3.0f, -3.0f}}) {
        const float ax = dx > 0 ? a.x + dx : a.x + a.width + dx,
                    ay = dy > 0 ? a.y + dy : a.y + a.height + dy;
        const float bx = dx > 0 ? b.x + dx : b.x + b.width + dx,
                    by = dy > 0 ? b.y + dy : b.y + b.height + dy;
        EXPECT_THAT(at(ax, ay), NearColor(black, 3));
        EXPECT_THAT(at(bx, by), NearColor(orange, 3));
    }
    // Along each corner's diagonal the arc is where it should be: full a little inside it,
    // empty a little beyond it, about half on it.
    const float radius = 90.0f * a.width / 600.0f;
    const float s = 0.70710678f;
    for (auto [sx, sy] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
        const float cx = sx < 0 ? a.x + radius : a.x + a.width - radius;
        const float cy = sy < 0 ? a.y + radius : a.y + a.height - radius;
        const auto on = [&](float d) { return at(cx + sx * s * d, cy + sy * s * d); };
        EXPECT_THAT(on(radius - 2.5f), NearColor(orange, 3));
        EXPECT_THAT(on(radius + 2.5f), NearColor(black, 3));
        // The pixel the arc crosses is covered by as much as its middle lies inside it.
        const float px = std::floor(cx + sx * s * radius), py = std::floor(cy + sy * s * radius);
        const float inside = radius + 0.5f - std::hypot(px + 0.5f - cx, py + 0.5f - cy);
        const auto rim = at(px, py);
        EXPECT_NEAR(rim[0], 200.0f * std::clamp(inside, 0.0f, 1.0f), 30.0f);
    }
}

// Pictures keep their colours however they are looked up: a smooth one shown at a fraction
// of its size (from its mip levels), a point-filtered one, and a camera's render target.
TEST_F(ClientDrawTest, PicturesShowFromMipsPointsAndRenderTargets) {
    GameObject* canvas = CanvasOverBlack();
    const auto halves = [](int side, FilterMode filter) {
        std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4, 255);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
                const bool left = x < side / 2;
                p[0] = left ? 220 : 20;
                p[1] = 30;
                p[2] = left ? 20 : 220;
            }
        }
        auto t = Texture::FromPixels(side, side, std::move(rgba));
        t->SetFilter(filter);
        return t;
    };
    auto target = Texture::CreateRenderTexture(32, 32);
    Camera* into = GameObject::Create("Into")->AddComponent<Camera>();
    into->SetClearFlags(CameraClearFlags::SolidColor);
    into->SetBackgroundColor(Color::Rgb8(40, 200, 60));
    into->SetCullingMask(0);
    into->SetTargetTexture(target);
    const std::shared_ptr<Texture> pictures[3] = {halves(512, FilterMode::Bilinear),
                                                  halves(16, FilterMode::Point), target};
    GameObject* shown[3];
    for (int i = 0; i < 3; ++i) {
        shown[i] = GameObject::Create("Picture", canvas);
        auto* rt = shown[i]->AddComponent<RectTransform>();
        rt->SetSizeDelta({450, 450});
        rt->SetAnchoredPosition({-600.0f + 600.0f * static_cast<float>(i), 0});
        shown[i]->AddComponent<Image>()->SetTexture(pictures[i]);
    }
    Png shot = Draw(2, 640, 360);
    SKIP_IF_NO_GL();
    UiSystem* ui = engine_->GetSystem<UiSystem>();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        UiNode n;
        ASSERT_TRUE(ui->ScreenRectOf(*shown[i], n));
        const UiRect& r = n.screenRect;
        const auto at = [&](float fx) {
            return shot.At(static_cast<int>(r.x + r.width * fx),
                           static_cast<int>(r.y + r.height * 0.5f));
        };
        if (i < 2) {
            EXPECT_THAT(at(0.25f), NearColor(std::array<int, 3>{220, 30, 20}, 6));
            EXPECT_THAT(at(0.75f), NearColor(std::array<int, 3>{20, 30, 220}, 6));
        } else {
            EXPECT_THAT(at(0.5f), NearColor(std::array<int, 3>{40, 200, 60}, 6));
        }
    }
}

// A panel with a frame width draws only that much along its edges, round or square, and
// leaves its middle to what is behind it.
TEST_F(RoundPanelDrawTest, FramedPanelsDrawOnlyTheirEdges) {
    UiRect r, q;
    Png shot = DrawRoundAndSquare(60.0f, r, q);
    SKIP_IF_NO_GL();
    auto at = [&](float x, float y) { return shot.At(static_cast<int>(x), static_cast<int>(y)); };
    const std::array<int, 3> orange{200, 120, 40}, black{0, 0, 0};
    for (const UiRect& box : {r, q}) {
        const float frame = 60.0f * box.width / 600.0f;
        const float midX = box.x + box.width / 2, midY = box.y + box.height / 2;
        EXPECT_THAT(at(midX, midY), NearColor(black, 3));
        // Inside the frame on each side, and just past its inner edge.
        for (auto [x, y] : {std::pair{box.x + frame / 2, midY},
                            {box.x + box.width - frame / 2, midY},
                            {midX, box.y + frame / 2},
                            {midX, box.y + box.height - frame / 2}}) {
            EXPECT_THAT(at(x, y), NearColor(orange, 3));
        }
        EXPECT_THAT(at(box.x + frame + 2, midY), NearColor(black, 3));
        EXPECT_THAT(at(midX, box.y + box.height - frame - 3), NearColor(black, 3));
    }
    // The round one keeps its corners round.
    EXPECT_THAT(at(r.x + 2, r.y + 2), NearColor(black, 3));
    EXPECT_THAT(at(q.x + 2, q.y + 2), NearColor(orange, 3));
}

// Texts are laid out once and then reused while they stay the same: a change of words, of
// colour or of the box a best-fit text fills shows in the very next frame.
class ChangeOnSecondFrame : public Behaviour {
public:
    std::function<void()> change;
    int frames = 0;
    void Update() override {
        if (++frames == 2) change();
    }
};

struct TextChange {
    const char* name;
    std::function<void(Text&, RectTransform&)> change;
    bool expectRed;
    int minSpan;  // pixels from the leftmost to the rightmost lit pixel
};

void PrintTo(const TextChange& c, std::ostream* os) { *os << c.name; }

class TextChangeDrawTest : public ClientDrawTest, public testing::WithParamInterface<TextChange> {};

TEST_P(TextChangeDrawTest, ShowsInTheNextFrame) {
    GameObject* canvas = CanvasOverBlack();
    GameObject* label = GameObject::Create("Label", canvas);
    auto* rt = label->AddComponent<RectTransform>();
    rt->SetSizeDelta({300, 100});
    Text* text = label->AddComponent<Text>();
    text->SetText("WW");
    text->SetColor(Color::White());
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetBestFit(true, 10, 300);
    label->AddComponent<ChangeOnSecondFrame>()->change = [&] { GetParam().change(*text, *rt); };

    Png shot = Draw(3, 640, 360);
    SKIP_IF_NO_GL();
    int red = 0, white = 0, left = 640, right = 0;
    for (int y = 0; y < 360; ++y) {
        for (int x = 0; x < 640; ++x) {
            const auto c = shot.At(x, y);
            const bool isRed = c[0] > 150 && c[1] < 90 && c[2] < 90;
            const bool isWhite = c[0] > 200 && c[1] > 200 && c[2] > 200;
            red += isRed;
            white += isWhite;
            if (isRed || isWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_EQ(red > 0, GetParam().expectRed);
    EXPECT_EQ(white > 0, !GetParam().expectRed);
    EXPECT_GT(right - left, GetParam().minSpan);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TextChangeDrawTest,
    testing::Values(
        TextChange{"Words", [](Text& t, RectTransform&) { t.SetText("WWWWWWWW"); }, false, 70},
        TextChange{"Colour", [](Text& t, RectTransform&) { t.SetColor(Color::Rgb8(230, 30, 30)); },
                   true, 30},
        TextChange{"Box",
                   [](Text&, RectTransform& r) {
                       r.SetSizeDelta({1500, 500});
                   },
                   false, 120}),
    [](const testing::TestParamInfo<TextChange>& info) { return std::string(info.param.name); });

// The game's first mission as it stands after a second: sky above, ground below, a picture
// with plenty of colours, and the red brake button where the layout puts it on this window,
// scaled with the window and taking presses where it is drawn. At two window sizes.
class GameSceneDrawTest : public ClientDrawTest,
                          public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(GameSceneDrawTest, SkyGroundColoursAndTheBrakeButton) {
    const auto [width, height] = GetParam();
    engine_->SetBuildList(scenes::BuildList());
    engine_->LoadScene(scenes_list::kGameplayIndex);
    Png shot = Draw(60, width, height);
    SKIP_IF_NO_GL();
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    const auto px = [&](float fx, float fy) {
        return shot.At(static_cast<int>(fx * static_cast<float>(width)),
                       static_cast<int>(fy * static_cast<float>(height)));
    };

    // Near the top, between the timer and the minimap: blue sky.
    const auto sky = px(0.70f, 0.03f);
    EXPECT_GT(sky[2], 170) << "bright";
    EXPECT_GT(sky[2], sky[0] + 40) << "and blue";
    // At the bottom, under the aircraft: the runway, darker and not blue.
    const auto ground = px(0.5f, 0.97f);
    EXPECT_LT(ground[0] + ground[1] + ground[2], sky[0] + sky[1] + sky[2] - 150);
    EXPECT_LT(ground[2] - ground[0], 40);

    std::set<std::array<int, 3>> colours;
    for (int y = 0; y < height; y += 3)
        for (int x = 0; x < width; x += 3) colours.insert(shot.At(x, y));
    EXPECT_GT(colours.size(), 200u);

    GameObject* brake = GameObject::Find("breaking_true");
    ASSERT_NE(brake, nullptr);
    const UiSystem* ui = engine_->GetSystem<UiSystem>();
    ASSERT_NE(ui, nullptr);
    UiNode node;
    ASSERT_TRUE(ui->ScreenRectOf(*brake, node));
    // 170 canvas units of a 1920 x 1080 reference, at this window's scale.
    EXPECT_NEAR(node.screenRect.width, 170.0f * static_cast<float>(height) / 1080.0f, 1.0f);
    EXPECT_GT(node.screenRect.Center().x, 0.75f * static_cast<float>(width));
    EXPECT_GT(node.screenRect.Center().y, 0.75f * static_cast<float>(height));
    // Its red above the caption, in the picture and under a finger.
    const Vector2 onRed{node.screenRect.Center().x,
                        node.screenRect.y + node.screenRect.height * 0.2f};
    EXPECT_THAT(shot.At(static_cast<int>(onRed.x), static_cast<int>(onRed.y)),
                NearColor(std::array<int, 3>{220, 60, 50}, 30));
    EXPECT_EQ(ui->PressTargetAt(onRed), brake);
    EXPECT_NE(ui->PressTargetAt({node.screenRect.x - 0.1f * static_cast<float>(width), onRed.y}),
              brake);
}

INSTANTIATE_TEST_SUITE_P(TwoWindowSizes, GameSceneDrawTest,
                         testing::Values(std::pair{640, 360}, std::pair{1024, 576}));

// Each intro a second in: black cinema bars, a picture of many colours between them, and a
// sky (blue on a fair day, grey under the storm) at its top.
struct IntroShot {
    const char* scene;
    bool fair;
};
void PrintTo(const IntroShot& i, std::ostream* os) { *os << i.scene; }
class IntroDrawTest : public ClientDrawTest, public testing::WithParamInterface<IntroShot> {};

TEST_P(IntroDrawTest, BarsASkyAndAPictureBetweenThem) {
    engine_->SetBuildList(scenes::BuildList());
    engine_->LoadScene(GetParam().scene);
    Png shot = Draw(60, 640, 360);
    SKIP_IF_NO_GL();
    ASSERT_EQ(shot.width, 640);
    for (int y : {3, 356}) {
        EXPECT_THAT(shot.At(20, y), NearColor(std::array<int, 3>{0, 0, 0}, 2)) << y;
    }
    std::set<std::array<int, 3>> colours;
    for (int y = 50; y < 310; y += 3)
        for (int x = 0; x < 640; x += 3) colours.insert(shot.At(x, y));
    EXPECT_GT(colours.size(), 150u);
    const auto sky = shot.At(320, 48);
    if (GetParam().fair) {
        EXPECT_GT(sky[2], sky[0] + 20) << "blue";
        EXPECT_GT(sky[2], 150) << "and bright";
    } else {
        EXPECT_LT(std::abs(sky[2] - sky[0]), 40) << "grey";
        EXPECT_LT(sky[0] + sky[1] + sky[2], 450) << "and dark";
    }
}

INSTANTIATE_TEST_SUITE_P(ThreeIntros, IntroDrawTest,
                         testing::Values(IntroShot{"cut_scene", true},
                                         IntroShot{"thunder_strom", false},
                                         IntroShot{"rescue_scene", true}));

// The pause panel over a mission, worked by a controller: the selection drawn on the
// Joystick option sits on the rectangle the model hits there, at 4:3, 16:9 and 21:9, and its
// like neighbour (Tilt) is drawn plain and unframed.
class PanelSelectionDrawTest : public ClientDrawTest,
                               public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PanelSelectionDrawTest, TheSelectionIsDrawnWhereItIsHit) {
    const auto [width, height] = GetParam();
    Screen::SetSize(width, height);
    engine_->SetBuildList(scenes::BuildList());
    engine_->LoadScene(scenes_list::kGameplayIndex);
    Frames(3);
    UiSystem* ui = engine_->GetSystem<UiSystem>();
    ASSERT_NE(ui, nullptr);
    GameManager* gm = GameManager::Instance.Get();
    ASSERT_NE(gm, nullptr);
    // The HUD's pause button (the pause panel's resume button has the same name, hidden).
    GameObject* pause = nullptr;
    std::function<void(GameObject*)> look = [&](GameObject* o) {
        if (o->Name() == "Pause_Resume") pause = o;
        for (int i = 0; i < o->ChildCount() && !pause; ++i) look(o->Child(i));
    };
    look(gm->GamePlay.Get());
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(ui->Select(pause));
    ASSERT_TRUE(ui->SubmitSelection());
    Frames(1);
    ASSERT_NE(ui->Selected(), nullptr);
    EXPECT_EQ(ui->Selected()->Name(), "Pause_Resume");
    EXPECT_TRUE(ui->Selected()->ActiveInHierarchy()) << "the panel's own, not the hidden HUD's";
    for (UiMove m : {UiMove::Down, UiMove::Down, UiMove::Down, UiMove::Right}) ui->MoveSelection(m);
    GameObject* joystick = GameObject::Find("ControlsSetting false");
    ASSERT_EQ(ui->Selected(), joystick);

    Png shot = Draw(2, width, height);
    SKIP_IF_NO_GL();
    ASSERT_EQ(shot.width, width);
    UiNode selected, plain;
    ASSERT_TRUE(ui->ScreenRectOf(*joystick, selected));
    ASSERT_TRUE(ui->ScreenRectOf(*GameObject::Find("ControlsSetting true"), plain));
    EXPECT_EQ(ui->PressTargetAt(selected.screenRect.Center()), joystick);
    const std::array<int, 3> frame{255, 244, 200};
    // How far out from an edge, going up or left, the frame colour first shows; -1: not
    // within 12 pixels.
    auto frameOut = [&](Vector2 from, int dx, int dy) {
        for (int d = 1; d <= 12; ++d) {
            const auto c =
                shot.At(static_cast<int>(from.x) + dx * d, static_cast<int>(from.y) + dy * d);
            if (std::abs(c[0] - frame[0]) + std::abs(c[1] - frame[1]) + std::abs(c[2] - frame[2]) <
                40)
                return d;
        }
        return -1;
    };
    auto topMiddle = [](const UiRect& r) { return Vector2{r.Center().x, r.y}; };
    auto leftMiddle = [](const UiRect& r) { return Vector2{r.x, r.Center().y}; };
    const int above = frameOut(topMiddle(selected.screenRect), 0, -1);
    const int left = frameOut(leftMiddle(selected.screenRect), -1, 0);
    EXPECT_GE(above, 1);
    EXPECT_LE(above, 8);
    EXPECT_GE(left, 1);
    EXPECT_LE(left, 8);
    EXPECT_EQ(frameOut(topMiddle(plain.screenRect), 0, -1), -1);
    // Lit against its like neighbour, a little way in from the top edge (the caption sits in
    // the middle).
    auto inside = [&](const UiRect& r) {
        const auto c = shot.At(static_cast<int>(r.x + r.width * 0.2f),
                               static_cast<int>(r.y + r.height * 0.15f));
        return c[0] + c[1] + c[2];
    };
    EXPECT_GT(inside(selected.screenRect), inside(plain.screenRect) + 60);
}

INSTANTIATE_TEST_SUITE_P(ThreeShapes, PanelSelectionDrawTest,
                         testing::Values(std::pair{1024, 768}, std::pair{1280, 720},
                                         std::pair{2560, 1080}));

// The game itself, started as a player would.
TEST(ClientBinaryTest, GameWritesANonBlankScreenshot) {
    const auto dir = MakeTempDir("bv_client_bin");
    const auto shot = dir / "game.png";
    const auto out = dir / "out.txt";
    const std::string cmd =
        GameCommand("--size 640x360 --frames 20 --data-dir '" + dir.string() + "' --screenshot '" +
                    shot.string() + "' >'" + out.string() + "' 2>&1");
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << ReadText(out);
    Png png = LoadPng(shot);
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 360);
    EXPECT_GT(png.Variance(), 50.0);
    std::filesystem::remove_all(dir);
}

TEST(ClientBinaryTest, ScreenshotIntoMissingFolderFailsClearly) {
    const auto dir = MakeTempDir("bv_client_bad");
    const auto out = dir / "out.txt";
    const std::string cmd =
        GameCommand("--size 320x180 --frames 2 --data-dir '" + dir.string() + "' --screenshot '" +
                    (dir / "no/such/dir/x.png").string() + "' >'" + out.string() + "' 2>&1");
    EXPECT_NE(std::system(cmd.c_str()), 0);
    // It got as far as drawing and then said why the picture could not be written.
    EXPECT_THAT(ReadText(out), testing::HasSubstr("x.png: No such file or directory"))
        << ReadText(out);
    std::filesystem::remove_all(dir);
}

// A journey in a window photographs what it reaches: the splash of a first launch, then at
// the second launch the rating panel with four stars lit. A picture that cannot be written
// fails the journey with its own code.
TEST(ClientBinaryTest, AJourneyPhotographsTheSplashAndTheRatingPanel) {
    const auto dir = MakeTempDir("bv_client_journey");
    const auto play = [&](const std::string& name, const std::string& steps) {
        std::ofstream(dir / name) << steps;
        const std::string cmd =
            GameCommand("--size 640x360 --data-dir '" + dir.string() + "' --script '" +
                        (dir / name).string() + "' >'" + (dir / "out.txt").string() + "' 2>&1");
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(play("first.txt", "frames 30\nscreenshot " + (dir / "splash.png").string() + "\n"), 0)
        << ReadText(dir / "out.txt");
    Png splash = LoadPng(dir / "splash.png");
    ASSERT_EQ(splash.width, 640);
    EXPECT_GT(splash.Variance(), 300.0);
    // Near the top the evening sky is deep blue.
    const auto sky = splash.At(20, 10);
    EXPECT_GT(sky[2], sky[0] + 25) << "blue";

    ASSERT_EQ(
        play("second.txt", "press \"Stars 4\"\nscreenshot " + (dir / "stars.png").string() + "\n"),
        0)
        << ReadText(dir / "out.txt");
    Png stars = LoadPng(dir / "stars.png");
    ASSERT_EQ(stars.width, 640);
    // The stars' middles: the card sits 40 units under the middle of a 1920 x 1080 layout
    // drawn at a third, the stars 15 under the card's middle and 180 apart.
    for (int n = 1; n <= 5; ++n) {
        const auto c = stars.At(320 + (n - 3) * 60, 198);
        if (n <= 4) {
            EXPECT_THAT(c, NearColor(std::array<int, 3>{255, 200, 40}, 40)) << "star " << n;
        } else {
            EXPECT_THAT(c, NearColor(std::array<int, 3>{64, 76, 100}, 40)) << "star " << n;
        }
    }

    EXPECT_EQ(play("bad.txt", "screenshot " + (dir / "no/such/x.png").string() + "\n"), 6);
    EXPECT_THAT(ReadText(dir / "out.txt"), testing::HasSubstr("bad.txt:1: screenshot"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bv::test
