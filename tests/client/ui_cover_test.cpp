// A solid screen over the whole window (a loading screen, the level grid) hides the cameras:
// they are not drawn under it, nor is the UI beneath it, and what lies over it still is.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/ui_renderer.h"
#include "platform/app/screen.h"
#include "platform/render/bitmap.h"
#include "platform/render/camera.h"
#include "platform/render/image_decode.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

class UiCover : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A white box filling the view of a camera that clears to red.
        GameObject* cam = GameObject::Create("Cam");
        auto* camera = cam->AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color::Rgb8(200, 0, 0));
        GameObject* box = GameObject::Create("Box");
        box->GetTransform().SetPosition({0, 0, 5});
        box->AddComponent<MeshRenderer>(MeshBuilders::Box({40, 40, 1}),
                                        Material::Create(ShaderKind::Unlit, Color::White()));
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
    }
    Image* Panel(const char* name, Color c, Vector2 size) {
        GameObject* go = GameObject::Create(name, canvas_);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        auto* image = go->AddComponent<Image>();
        image->SetColor(c);
        return image;
    }
    /// Draws two frames at 320x180; the pixels, and the most draw calls a frame made.
    Bitmap Draw(int& drawCalls) {
        client::ClientOptions o;
        o.window.width = 320;
        o.window.height = 180;
        o.window.offscreen = true;
        o.window.hidden = true;
        o.window.vsync = false;
        o.window.samples = 0;
        o.frames = 2;
        o.sound = false;
        o.screenshot = dataDir_ / "cover.png";
        o.dataDir = dataDir_;
        client::Client client;
        std::string error;
        if (!client.Open(o, error)) {
            skipped_ = error;
            return {};
        }
        EXPECT_EQ(client.Run(*engine_), 0);
        drawCalls = client.Draws().MaxDrawCalls();
        std::ifstream in(o.screenshot, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        Bitmap b;
        EXPECT_EQ(DecodeImage(bytes, b), "");
        return b;
    }
    static std::array<int, 3> At(const Bitmap& b, int x, int y) {
        const uint8_t* p = &b.pixels[b.Offset(x, y)];
        return {p[0], p[1], p[2]};
    }

    /// A bar `height` canvas units tall across the whole width, at the top or the bottom.
    Image* Bar(const char* name, Color c, bool top, float height) {
        Image* image = Panel(name, c, {0, height});
        auto* rt = image->GetGameObject()->GetComponent<RectTransform>();
        const float edge = top ? 1.0f : 0.0f;
        rt->SetAnchors({0, edge}, {1, edge});
        rt->SetPivot({0.5f, edge});
        rt->SetAnchoredPosition({0, 0});
        return image;
    }

    GameObject* canvas_ = nullptr;
    std::string skipped_;
};

// Solid bars across the whole width (an intro's letterbox) hide the rows they wholly cover
// from the cameras; a bar the world shows through or beside hides nothing.
TEST_F(UiCover, SolidBarsAcrossTheWindowHideTheirRowsFromTheCameras) {
    struct Case {
        const char* what;
        Color color;
        float corner;
        bool button;
        float widthShort;  // canvas units short of the whole width
        bool hides;
    };
    const Case cases[] = {
        {"solid", Color::Rgb8(10, 10, 10), 0, false, 0, true},
        {"see-through", Color::Rgb8(10, 10, 10, 250), 0, false, 0, false},
        {"rounded", Color::Rgb8(10, 10, 10), 8, false, 0, false},
        {"a button's, tinted by its state", Color::Rgb8(10, 10, 10), 0, true, 0, false},
        {"short of the edges", Color::Rgb8(10, 10, 10), 0, false, 20, false},
    };
    const int w = Screen::Width(), h = Screen::Height();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Image* top = Bar("Top", c.color, true, 90.5f);
        Image* bottom = Bar("Bottom", c.color, false, 60.0f);
        for (Image* bar : {top, bottom}) {
            bar->SetCornerRadius(c.corner);
            if (c.button) bar->GetGameObject()->AddComponent<Button>();
            bar->GetGameObject()->GetComponent<RectTransform>()->SetSizeDelta(
                {-c.widthShort, bar == top ? 90.5f : 60.0f});
        }
        Frames(1);
        UiNode topNode, bottomNode;
        const UiSystem& ui = engine_->GetOrAddSystem<UiSystem>();
        ASSERT_TRUE(ui.ScreenRectOf(*top->GetGameObject(), topNode));
        ASSERT_TRUE(ui.ScreenRectOf(*bottom->GetGameObject(), bottomNode));
        client::UiRenderer renderer;
        EXPECT_FALSE(renderer.CoversWindow(w, h));
        const client::UiRenderer::Bands bands = renderer.CoveredBands();
        if (c.hides) {
            // Only whole rows: a bar ending part-way down a row leaves that row drawn.
            const UiRect& t = topNode.screenRect;
            EXPECT_EQ(bands.top, static_cast<int>(std::floor(t.y + t.height)));
            EXPECT_NE(t.y + t.height, std::floor(t.y + t.height)) << "the fixture ends mid-row";
            EXPECT_EQ(bands.bottom, h - static_cast<int>(std::ceil(bottomNode.screenRect.y)));
            EXPECT_GT(bands.bottom, 0);
        } else {
            EXPECT_EQ(bands.top, 0);
            EXPECT_EQ(bands.bottom, 0);
        }
    }
}

// In the picture, the solid bar's rows take its colour and the see-through bar's rows the
// camera's picture under it.
TEST_F(UiCover, TheWorldShowsUnderASeeThroughBarAndNotUnderASolidOne) {
    Bar("Top", Color::Rgb8(0, 0, 250), true, 200.0f);
    Bar("Bottom", Color::Rgb8(0, 0, 0, 128), false, 200.0f);
    int drawCalls = -1;
    Bitmap shot = Draw(drawCalls);
    if (!skipped_.empty()) GTEST_SKIP() << "no OpenGL here: " << skipped_;
    ASSERT_EQ(shot.width, 320);
    EXPECT_GT(drawCalls, 0);
    EXPECT_EQ(At(shot, 160, 2), (std::array<int, 3>{0, 0, 250}));
    EXPECT_EQ(At(shot, 160, 90), (std::array<int, 3>{255, 255, 255}));
    const auto under = At(shot, 160, 177);
    EXPECT_NEAR(under[0], 127, 3);
    EXPECT_NEAR(under[2], 127, 3);
}

TEST_F(UiCover, ASolidScreenHidesTheCamerasAndWhatIsUnderIt) {
    Panel("Under", Color::Rgb8(0, 200, 0), {600, 600});
    Panel("Cover", Color::Rgb8(20, 40, 80), {4000, 4000});
    Panel("Over", Color::Rgb8(250, 250, 0), {400, 400});
    int drawCalls = -1;
    Bitmap shot = Draw(drawCalls);
    if (!skipped_.empty()) GTEST_SKIP() << "no OpenGL here: " << skipped_;
    ASSERT_EQ(shot.width, 320);
    EXPECT_EQ(drawCalls, 0) << "no camera drew";
    EXPECT_EQ(At(shot, 5, 5), (std::array<int, 3>{20, 40, 80}));
    EXPECT_EQ(At(shot, 160, 90), (std::array<int, 3>{250, 250, 0}));
}

TEST_F(UiCover, AScreenThatLetsTheWorldThroughLeavesTheCamerasDrawing) {
    for (Color c : {Color::Rgb8(20, 40, 80, 200), Color::Rgb8(20, 40, 80)}) {
        TearDown();
        SetUp();
        Image* cover = Panel("Cover", c, {4000, 4000});
        // A solid screen with rounded corners leaves the corners to the cameras.
        if (c.a >= 1.0f) cover->SetCornerRadius(40.0f);
        int drawCalls = -1;
        Bitmap shot = Draw(drawCalls);
        if (!skipped_.empty()) GTEST_SKIP() << "no OpenGL here: " << skipped_;
        EXPECT_GT(drawCalls, 0);
    }
}

}  // namespace
}  // namespace bv::test
