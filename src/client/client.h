#pragma once
// The desktop front end: a window with an OpenGL context, the renderer, and the loop that
// runs the engine frame by frame in real time, takes screenshots and measures frame times.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/frame_times.h"
#include "client/renderer.h"
#include "client/ui_renderer.h"
#include "client/window.h"

namespace bv {
class Engine;
}

namespace bv::client {

struct ClientOptions {
    WindowOptions window;
    /// Run this many frames, then stop; -1 runs until the game quits or the window closes.
    int frames = -1;
    /// Written after the last frame (the loop then stops).
    std::filesystem::path screenshot;
    /// Measure this many frames and print their times.
    int benchFrames = 0;
    /// Seconds of real time drawn before the measured frames start (a screen to reach first).
    double benchAfterSeconds = 0.0;
    /// Play sound through the default output (when there is one).
    bool sound = true;
    /// Where F12 puts its screenshots.
    std::filesystem::path dataDir;
};

class SdlInput;

class Client {
public:
    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    /// Opens the window and prepares drawing. On failure `error` says what to do.
    bool Open(const ClientOptions& options, std::string& error);
    /// Drives `engine` until it quits, the window is closed or the asked frames are done.
    /// Returns the process exit code (non-zero when a screenshot could not be written).
    int Run(Engine& engine);

    /// Draws the frame; the engine calls it in its drawing step.
    void Draw();
    const FrameTimes& Times() const { return times_; }
    const DrawCounts& Draws() const { return draws_; }
    /// Pictures of the static scenery drawn for map cameras since the window opened.
    int MapPictures() const { return renderer_ ? renderer_->MapPictures() : 0; }

private:
    void PumpEvents(Engine& engine);
    /// Writes the frame just drawn; false (with `error`, and logged) when it could not.
    bool SaveScreenshot(const std::filesystem::path& path, std::string* error = nullptr);
    /// Pictures the game asked for during the frame, taken once it is drawn.
    void TakeRequestedPictures();
    void OpenSound(Engine& engine);
    std::string OverlayText() const;

    ClientOptions options_;
    Window window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiRenderer> ui_;
    SdlInput* input_ = nullptr;  // owned by the engine's input system
    /// The last second or so of frame times, for the overlay.
    std::vector<double> recent_;
    size_t recentNext_ = 0;
    FrameTimes times_;
    DrawCounts draws_;
    /// --bench-frames: the frame times of each scene the run went through, in order (the
    /// frame that built a scene is its first).
    std::vector<std::pair<std::string, FrameTimes>> sceneTimes_;
    double startMs_ = 0.0;
    bool showOverlay_ = false;
    bool screenshotRequested_ = false;
    bool screenshotFailed_ = false;
    struct PictureRequest {
        std::filesystem::path file;
        std::function<void(bool, const std::string&)> done;
    };
    std::vector<PictureRequest> requested_;
    int width_ = 0;
    int height_ = 0;
    Engine* engine_ = nullptr;
};

}  // namespace bv::client
