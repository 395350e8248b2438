#pragma once
// The game's window and its OpenGL 3.3 core context.

#include <string>

#include "client/draw_quality.h"

struct SDL_Window;

namespace bv::client {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Accept SDL's offscreen video driver (screenshots without a display). Without it a
    /// machine with no display is an error, even though SDL would quietly fall back.
    bool offscreen = false;
    bool vsync = true;
    /// Multisampling for smooth edges (0 off); dropped if the driver refuses it, and on
    /// software drivers.
    int samples = 4;
    /// Hidden windows still draw; tests use them so nothing flashes on screen.
    bool hidden = false;
    std::string title = "Game";
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and makes its context current. On failure fills `error` with a
    /// message for the player and returns false; nothing is left open.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    void Swap();
    /// Pixels of the drawable area (may differ from the window size on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    void ToggleFullscreen();
    bool Fullscreen() const { return fullscreen_; }
    /// Lets the screen saver and display sleep run, or holds them off while playing.
    void AllowScreenSleep(bool allow);
    SDL_Window* Handle() const { return window_; }
    const std::string& RendererName() const { return rendererName_; }
    GpuTier Tier() const { return tier_; }
    /// Samples per pixel of the window's picture (0 without multisampling).
    int Samples() const { return samples_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool ownsVideo_ = false;
    int screenSleep_ = -1;  // -1 unknown, else whether sleep is allowed
    std::string rendererName_;
    GpuTier tier_ = GpuTier::Hardware;
    bool probed_ = false;  // the driver is known: this opening may ask for multisampling
    int samples_ = 0;
};

}  // namespace bv::client
