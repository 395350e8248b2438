/*
 * Opens an SDL window with an OpenGL context and puts any failure into words for the player. Open
 * goes from the video subsystem to the attributes, window, context and GL functions, since each
 * step needs the one before. When multisampling is wanted, a hidden window without it first finds
 * out the driver's tier; on hardware Open closes that one and calls itself again. Close undoes
 * whatever was reached, so failed openings and the destructor share it.
 */
#include "client/window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "client/gl.h"
#include "client/sanitizer_support.h"
#include "platform/core/log.h"

namespace bv::client {
namespace {

constexpr const char* kNoDisplay =
    "no display found: start the game from a desktop session, or pass --offscreen to draw "
    "without one";
constexpr const char* kNoVideo = "could not start video: ";
constexpr const char* kNoWindow = "could not open a window: ";
constexpr const char* kNoContext =
    "this graphics driver has no OpenGL 3.3 core profile, which the game needs: ";
constexpr const char* kNoFunctions = "the OpenGL driver is incomplete: ";
constexpr const char* kVsyncOff = "vsync is not available; frames are not paced";

// SDL gives a null name when no video driver is running; that counts as not headless.
bool IsHeadlessDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options, std::string& error) {
    if (options.offscreen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        // Nothing to show on: go straight to the offscreen driver rather than let SDL
        // probe and complain.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string(kNoVideo) + SDL_GetError();
        return false;
    }
    // Set before any later step can fail, so that Close() gives back this one SDL_InitSubSystem
    // call and no other.
    ownsVideo_ = true;
    if (IsHeadlessDriver(SDL_GetCurrentVideoDriver()) && !options.offscreen) {
        error = kNoDisplay;
        Close();
        return false;
    }
    // SDL reads these when it creates the window and context, so setting them afterwards would
    // change nothing for this opening.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    // The first window opens hidden and plain: only once its driver is known is it worth
    // asking for multisampling, which a software driver pays for on every pixel.
    const bool probing = options.samples > 0 && !probed_;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden || probing) flags |= SDL_WINDOW_HIDDEN;
    // With `samples` at 4, the probing pass gets 0 here and the second pass, which finds probed_
    // set, gets 4.
    const int wantSamples = probing ? 0 : options.samples;
    // Smooth edges if the driver offers them; without, a plain window.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, wantSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, wantSamples);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    // A driver may refuse multisampling already at the window. When none was asked for there is
    // nothing to give up, so no second try is made.
    if (!window_ && wantSamples > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    }
    if (!window_) {
        // Read before Close(), whose own SDL calls may replace the error text.
        error = std::string(kNoWindow) + SDL_GetError();
        Close();
        return false;
    }
    fullscreen_ = options.fullscreen;
    context_ = SDL_GL_CreateContext(window_);
    // The refusal can also come only at the context. The pixel format belongs to the window, so
    // the window has to be made anew as well; if that fails, the null context leads to the error
    // below.
    if (!context_ && wantSamples > 0) {
        SDL_DestroyWindow(window_);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    }
    if (!context_) {
        error = std::string(kNoContext) + SDL_GetError();
        Close();
        return false;
    }
    std::string missing;
    // Needs the current context, which SDL_GL_CreateContext has just set.
    if (!gl::Load(missing)) {
        error = std::string(kNoFunctions) + missing;
        Close();
        return false;
    }
    PinDriverLibraries();
    // The interval applies to the current context, hence its place after creation. A refusal is
    // only logged, as the game can run without vsync.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) Log::Info(kVsyncOff);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    const auto* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    // GetString may return null, from which a std::string must not be built.
    rendererName_ = renderer ? renderer : "";
    tier_ = TierOf(rendererName_);
    if (probing) {
        // Set before the nested Open, where it turns `probing` off, so the recursion goes one
        // level deep at most. It is cleared on both paths so that a later Open probes again.
        probed_ = true;
        if (tier_ == GpuTier::Hardware) {
            // A graphics card: open again, this time with smooth edges.
            Close();
            const bool opened = Open(options, error);
            probed_ = false;
            return opened;
        }
        // Other tiers keep the probing window, which was hidden only for the probe unless the
        // caller asked for that.
        if (!options.hidden) SDL_ShowWindow(window_);
        probed_ = false;
    }
    // Asks what the driver really gave, which may differ from the request.
    GLint buffers = 0, samples = 0;
    gl::GetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
    gl::GetIntegerv(GL_SAMPLES, &samples);
    samples_ = buffers > 0 ? samples : 0;
    return true;
}

// Runs in reverse order of opening: the context needs its window, and both need the video
// subsystem. Each member is reset, so a second call does nothing.
void Window::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::DrawableSize(int& width, int& height) const {
    // Gives callers 0 by 0 when no window is open.
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::ToggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::AllowScreenSleep(bool allow) {
    // The initial -1 equals neither 0 nor 1, so the first call always reaches SDL; later calls do
    // so only on a change.
    if (screenSleep_ == static_cast<int>(allow)) return;
    screenSleep_ = static_cast<int>(allow);
    if (allow) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

}  // namespace bv::client
