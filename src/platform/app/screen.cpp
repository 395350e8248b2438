/*
 * Keeps the screen's size, density and sleep timeout in one process-wide state that the setters
 * write and the getters read, without locking.
 */
#include "platform/app/screen.h"

#include <string>

#include "platform/core/log.h"

namespace bv {
namespace {

struct ScreenState {
    int width = 1920;
    int height = 1080;
    float dpi = 96.0f;
    int sleepTimeout = SleepTimeout::SystemSetting;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }

void Screen::SetSize(int width, int height) {
    // Both sides are tested before either is stored, so a refused size leaves the old pair intact.
    if (width < 1 || height < 1) {
        Log::Error("Screen: refused size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    State().width = width;
    State().height = height;
}

// NaN fails the comparison too and is stored as 0, meaning unknown.
void Screen::SetDpi(float dpi) { State().dpi = dpi > 0.0f ? dpi : 0.0f; }

int Screen::GetSleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { State().sleepTimeout = value; }

}  // namespace bv
