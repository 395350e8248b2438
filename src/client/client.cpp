#include "client/client.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "client/screenshot.h"
#include "client/sdl_audio.h"
#include "client/sdl_input.h"
#include "platform/app/screen.h"
#include "platform/app/screen_capture.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/quality_settings.h"
#include "platform/ui/ui_system.h"

namespace bv::client {
namespace {

constexpr const char* kScreenshotSaved = "Screenshot saved: ";
constexpr const char* kScreenshotFailed = "Screenshot failed: ";
constexpr size_t kRecentFrames = 60;
constexpr const char* kNoSound = "No sound device: the game runs silent";
constexpr const char* kNoSoundWhy = "Sound could not start: ";
constexpr const char* kFirstFrame = "First frame drawn ";
constexpr const char* kSceneDrawn = "Scene drawn: ";
// The baked font atlas, kept in the data folder for the next start.
constexpr const char* kFontCacheFile = "font_atlas.bin";

// Taken while the program starts (before main), so the first frame's time counts the
// whole start: video, shaders, the engine and the first scene.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

/// CPU time of the whole process so far (every thread, the driver's included), in ms.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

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
    ui_.reset();
    renderer_.reset();
    window_.Close();
}

bool Client::Open(const ClientOptions& options, std::string& error) {
    options_ = options;
    ui_ = std::make_unique<UiRenderer>();
    ui_->StartFontBake(options.dataDir.empty() ? std::filesystem::path{}
                                               : options.dataDir / kFontCacheFile);
    if (!window_.Open(options.window, error)) {
        ui_.reset();
        return false;
    }
    renderer_ = std::make_unique<Renderer>();
    std::string why;
    if (!renderer_->Init(window_.Tier(), why) || !ui_->Init(renderer_->Textures(), why)) {
        error = "the graphics driver could not build the game's shaders: " + why;
        ui_.reset();
        renderer_.reset();
        window_.Close();
        return false;
    }
    Log::Info("Renderer: " + window_.RendererName() + " (" + std::string(TierName(window_.Tier())) +
              ", " +
              (window_.Samples() > 0 ? std::to_string(window_.Samples()) + "x multisampling"
                                     : "no multisampling") +
              ")");
    return true;
}

void Client::PumpEvents(Engine& engine) {
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window_.Handle(), &winW, &winH);
    window_.DrawableSize(width_, height_);
    const float pixelScale =
        winW > 0 ? static_cast<float>(width_) / static_cast<float>(winW) : 1.0f;
    const UiSystem* ui = engine.GetSystem<UiSystem>();
    const SdlInput::OverUi overUi = [ui](Vector2 p) { return ui && ui->IsPointerOverUi(p); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine.Quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    input_->ReleaseHeld();
                    engine.GetOrAddSystem<InputSystem>().ReleaseAll();
                }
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
        input_->Handle(e, pixelScale, overUi);
    }
    input_->EndOfEvents();
    if (width_ > 0 && height_ > 0) Screen::SetSize(width_, height_);
    window_.AllowScreenSleep(Screen::GetSleepTimeout() != SleepTimeout::NeverSleep);
}

std::string Client::OverlayText() const {
    double sum = 0.0, worst = 0.0;
    for (double t : recent_) {
        sum += t;
        worst = std::max(worst, t);
    }
    const double avg = recent_.empty() ? 0.0 : sum / static_cast<double>(recent_.size());
    const RenderStats& s = renderer_->Stats();
    const std::string quality(QualitySettings::Current().name);
    char text[320];
    std::snprintf(text, sizeof text,
                  "%.0f fps   %.2f ms (worst %.2f)\ndraw calls %d   triangles %lld\n"
                  "cameras %d   renderers %d   particles %d\n%dx%d   %s   %s",
                  avg > 0.0 ? 1000.0 / avg : 0.0, avg, worst, s.drawCalls,
                  static_cast<long long>(s.triangles), s.cameras, s.renderers, s.particles, width_,
                  height_, quality.c_str(), std::string(TierName(renderer_->Tier())).c_str());
    return text;
}

void Client::Draw() {
    window_.DrawableSize(width_, height_);
    if (width_ <= 0 || height_ <= 0) return;
    // A loading screen over the whole window hides the cameras: on software GL drawing
    // them under it would cost as much as the screen itself.
    if (ui_->CoversWindow(width_, height_)) {
        renderer_->SkipCameras();
    } else {
        const UiRenderer::Bands& hidden = ui_->CoveredBands();
        renderer_->DrawCameras(width_, height_, hidden.top, hidden.bottom);
    }
    ui_->Draw(renderer_->Textures(), width_, height_);
    if (showOverlay_) ui_->DrawOverlay(OverlayText(), width_, height_);
}

void Client::OpenSound(Engine& engine) {
    std::string why;
    if (auto device = SdlAudio::Open(why)) {
        engine.GetOrAddSystem<AudioSystem>().SetDevice(std::move(device));
    } else {
        Log::Notice(kNoSound);
        Log::Info(kNoSoundWhy + why);
    }
}

bool Client::SaveScreenshot(const std::filesystem::path& path, std::string* why) {
    const Picture picture = ReadBackBuffer(width_, height_);
    std::string error;
    if (SavePng(picture, path, error)) {
        Log::Notice(kScreenshotSaved + path.string());
        return true;
    }
    Log::Problem(kScreenshotFailed + error);
    if (why) *why = error;
    return false;
}

void Client::TakeRequestedPictures() {
    // A picture's caller may ask for the next one from its callback.
    std::vector<PictureRequest> now = std::move(requested_);
    requested_.clear();
    for (PictureRequest& r : now) {
        std::string error;
        bool written = SaveScreenshot(r.file, &error);
        if (r.done) r.done(written, error);
    }
}

int Client::Run(Engine& engine) {
    engine_ = &engine;
    engine.AddSystem<ClientDrawSystem>(*this);
    input_ = &engine.GetOrAddSystem<InputSystem>().AddSource<SdlInput>();
    input_->OpenControllers();
    ScreenCapture::SetTaker([this](const std::filesystem::path& file, ScreenCapture::Done done) {
        requested_.push_back({file, std::move(done)});
    });
    window_.DrawableSize(width_, height_);
    if (width_ > 0 && height_ > 0) Screen::SetSize(width_, height_);
    using clock = std::chrono::steady_clock;
    int frame = 0;
    int lastFrame = options_.benchFrames > 0 ? options_.benchFrames : options_.frames;
    const auto loopStart = clock::now();
    bool measuring = options_.benchFrames == 0 || options_.benchAfterSeconds <= 0.0;
    if (!measuring) lastFrame = -1;  // until the measured frames start
    Scene* lastScene = nullptr;
    std::string lastSceneName;
    bool sceneChanged = false;
    double cpuAfterFirst = 0.0;
    int benchFirst = 1;
    auto lastEnd = clock::now();
    while (!engine.QuitRequested()) {
        const auto start = clock::now();
        PumpEvents(engine);
        if (engine.QuitRequested()) break;
        engine.Frame();
        // A new scene may take the old one's place in memory: its name tells it apart too.
        if (engine.ActiveScene() != lastScene ||
            (lastScene && lastScene->Name() != lastSceneName)) {
            lastScene = engine.ActiveScene();
            lastSceneName = lastScene ? lastScene->Name() : std::string();
            sceneChanged = true;
            renderer_->Sweep();
            if (options_.benchFrames > 0) sceneTimes_.emplace_back(lastSceneName, FrameTimes{});
        }
        ++frame;
        const bool done = lastFrame >= 0 && frame >= lastFrame;
        if (done && !options_.screenshot.empty() && !SaveScreenshot(options_.screenshot))
            screenshotFailed_ = true;
        if (screenshotRequested_) {
            screenshotRequested_ = false;
            if (!SaveScreenshot(ScreenshotPathIn(options_.dataDir))) screenshotFailed_ = true;
        }
        TakeRequestedPictures();
        window_.Swap();
        const auto end = clock::now();
        if (frame == 1) {
            startMs_ = std::chrono::duration<double, std::milli>(end - kProgramStart).count();
            char line[96];
            std::snprintf(line, sizeof line, "%s%.0f ms after start", kFirstFrame, startMs_);
            Log::Info(line);
            // The sound device takes a while to open: the first picture goes up first, and
            // the audio system hands what already plays over to the device.
            if (options_.sound) OpenSound(engine);
            cpuAfterFirst = ProcessCpuMs();
        } else if (sceneChanged && lastScene) {
            // A load asked for in one frame takes effect at the start of the next: the
            // player waits from the picture of the asking frame to this one.
            char line[160];
            std::snprintf(line, sizeof line, "%s\"%s\" %.0f ms after the frame that asked for it",
                          kSceneDrawn, lastScene->Name().c_str(),
                          std::chrono::duration<double, std::milli>(end - lastEnd).count());
            Log::Info(line);
        }
        sceneChanged = false;
        lastEnd = end;
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        if (!measuring &&
            std::chrono::duration<double>(end - loopStart).count() >= options_.benchAfterSeconds) {
            // The frames to measure start with the next one.
            measuring = true;
            lastFrame = frame + options_.benchFrames;
            benchFirst = frame;
            cpuAfterFirst = ProcessCpuMs();
            continue;
        }
        // The first frame is the start-up, printed on its own; each scene's own figures keep
        // the frame that built it.
        if (measuring && frame > 1) {
            times_.Add(ms);
            const RenderStats& s = renderer_->Stats();
            draws_.Add(s.drawCalls, s.triangles);
        }
        if (measuring && !sceneTimes_.empty()) sceneTimes_.back().second.Add(ms);
        if (recent_.size() < kRecentFrames) {
            recent_.push_back(ms);
        } else {
            recent_[recentNext_] = ms;
            recentNext_ = (recentNext_ + 1) % kRecentFrames;
        }
        if (done) break;
    }
    ScreenCapture::SetTaker(nullptr);
    for (PictureRequest& r : requested_) {
        if (r.done) r.done(false, "the window closed first");
    }
    requested_.clear();
    window_.AllowScreenSleep(true);
    if (options_.benchFrames > 0) {
        std::printf("%s\n%s, first frame %.0f ms after start\n", times_.Summary().c_str(),
                    draws_.Summary().c_str(), startMs_);
        // A run through several scenes (an intro into its mission) shows each on its own,
        // with the frame that built it.
        if (!sceneTimes_.empty()) {
            for (const auto& [name, times] : sceneTimes_) {
                std::printf(
                    "scene '%s': %s, its first frame %.2f ms, the longest after it %.2f ms\n",
                    name.c_str(), times.Summary().c_str(), times.Count() ? times.First() : 0.0,
                    times.MaxAfterFirst());
            }
        }
        // On a shared machine the CPU a frame costs varies far less than the time it takes.
        if (frame > benchFirst) {
            std::printf("cpu: %.2f ms a frame after the first (every thread of the game)\n",
                        (ProcessCpuMs() - cpuAfterFirst) / (frame - benchFirst));
        }
        if (renderer_ && renderer_->MapPictures() > 0)
            std::printf("map pictures drawn: %d\n", renderer_->MapPictures());
    }
    engine_ = nullptr;
    input_ = nullptr;
    return screenshotFailed_ ? 1 : 0;
}

}  // namespace bv::client
