/*
 * Turns a scene built in the test's engine into pixels that can be checked. Draw opens the client
 * with a hidden offscreen window, runs it on that engine for a fixed number of frames and loads
 * the screenshot it saved. If the window cannot be opened, the reason goes into skipped_ and the
 * picture is empty, so tests must skip on that before reading a pixel. The other helpers build
 * simple scenes and the command line for tests that start the binary instead.
 */
#include "client/client_draw_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace bv::test {

// Uses the mean of the squares minus the square of the mean. Half black and half white gives
// 32512.5 - 127.5 * 127.5 = 16256.25. An empty picture gives NaN, which fails a greater-than
// check.
double Png::Variance() const {
    double sum = 0, sq = 0;
    const size_t n = rgb.size() / 3;
    for (size_t i = 0; i < n; ++i) {
        double v = (rgb[i * 3] + rgb[i * 3 + 1] + rgb[i * 3 + 2]) / 3.0;
        sum += v;
        sq += v * v;
    }
    const double mean = sum / static_cast<double>(n);
    return sq / static_cast<double>(n) - mean * mean;
}

// Asks for three channels whatever the file holds, because At steps three bytes per pixel. On
// failure rgb stays empty.
Png LoadPng(const std::filesystem::path& path) {
    Png png;
    int channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &png.width, &png.height, &channels, 3);
    if (data) {
        png.rgb.assign(data, data + static_cast<size_t>(png.width) * png.height * 3);
        stbi_image_free(data);
    }
    return png;
}

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }

std::string GameCommand(const std::string& args) {
    return std::string("'" BV_GAME_BINARY "' ") + (HaveDisplay() ? "" : "--offscreen ") + args;
}

GameObject* UnlitBox(const std::string& name, Vector3 at, Vector3 size, Color c, int layer) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(at);
    go->SetLayer(layer);
    go->AddComponent<MeshRenderer>(MeshBuilders::Box(size), Material::Create(ShaderKind::Unlit, c));
    return go;
}

Png ClientDrawTest::Draw(int frames, int width, int height) {
    client::ClientOptions o;
    o.window.width = width;
    o.window.height = height;
    o.window.offscreen = true;
    o.window.hidden = true;
    o.window.vsync = false;
    o.window.samples = 0;  // exact colours at edges
    o.frames = frames;
    o.sound = false;
    o.screenshot = dataDir_ / "shot.png";
    o.dataDir = dataDir_;
    std::string error;
    if (!client_.Open(o, error)) {
        skipped_ = error;
        return {};
    }
    EXPECT_EQ(client_.Run(*engine_), 0);
    return LoadPng(o.screenshot);
}

GameObject* ClientDrawTest::CanvasOverBlack() {
    Camera* camera = GameObject::Create("Cam")->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::Rgb8(0, 0, 0));
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    return canvas;
}

}  // namespace bv::test
