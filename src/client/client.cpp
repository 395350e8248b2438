#include "client/client.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>

#include "client/screenshot.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace bv::client {
namespace {

constexpr const char* kScreenshotSaved = "Screenshot saved: ";
constexpr const char* kScreenshotFailed = "Screenshot failed: ";

// The engine's drawing step hands over to the client.
class ClientDrawSystem : public EngineSystem {
public:
    explicit ClientDrawSystem(Client& client) : client_(client) {}
    void OnDraw() override { client_.Draw(); }

private:
    Client& client_;
};

}  // namespace

Client::Client() = default;

Client::~Client() {
    // GPU objects go while the context still exists.
    renderer_.reset();
    window_.Close();
}

bool Client::Open(const ClientOptions& options, std::string& error) {
    options_ = options;
    if (!window_.Open(options.window, error)) return false;
    renderer_ = std::make_unique<Renderer>();
    std::string why;
    if (!renderer_->Init(why)) {
        error = "the graphics driver could not build the game's shaders: " + why;
        renderer_.reset();
        window_.Close();
        return false;
    }
    Log::Info("Renderer: " + window_.RendererName());
    return true;
}

void Client::PumpEvents(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine.Quit();
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) window_.ToggleFullscreen();
                if (e.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
                if (e.key.keysym.sym == SDLK_F3) showOverlay_ = !showOverlay_;
                break;
            default:
                break;
        }
    }
}

void Client::Draw() {
    window_.DrawableSize(width_, height_);
    if (width_ <= 0 || height_ <= 0) return;
    renderer_->DrawCameras(width_, height_);
}

void Client::SaveScreenshot(const std::filesystem::path& path) {
    const Picture picture = ReadBackBuffer(width_, height_);
    std::string error;
    if (SavePng(picture, path, error)) {
        Log::Info(kScreenshotSaved + path.string());
    } else {
        Log::Error(kScreenshotFailed + error);
        screenshotFailed_ = true;
    }
}

int Client::Run(Engine& engine) {
    engine_ = &engine;
    engine.AddSystem<ClientDrawSystem>(*this);
    window_.AllowScreenSleep(false);
    using clock = std::chrono::steady_clock;
    int frame = 0;
    const int lastFrame = options_.benchFrames > 0 ? options_.benchFrames : options_.frames;
    Scene* lastScene = nullptr;
    while (!engine.QuitRequested()) {
        const auto start = clock::now();
        PumpEvents(engine);
        if (engine.QuitRequested()) break;
        engine.Frame();
        if (engine.ActiveScene() != lastScene) {
            lastScene = engine.ActiveScene();
            renderer_->Sweep();
        }
        ++frame;
        const bool done = lastFrame >= 0 && frame >= lastFrame;
        if (done && !options_.screenshot.empty()) SaveScreenshot(options_.screenshot);
        if (screenshotRequested_) {
            screenshotRequested_ = false;
            SaveScreenshot(ScreenshotPathIn(options_.dataDir));
        }
        window_.Swap();
        times_.Add(std::chrono::duration<double, std::milli>(clock::now() - start).count());
        if (done) break;
    }
    window_.AllowScreenSleep(true);
    if (options_.benchFrames > 0) std::printf("%s\n", times_.Summary().c_str());
    engine_ = nullptr;
    return screenshotFailed_ ? 1 : 0;
}

}  // namespace bv::client
