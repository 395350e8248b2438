#pragma once
// The window (or phone screen) the game draws into: its size in pixels, its density and
// whether it may dim while nobody touches it. The desktop client keeps the size up to date;
// headless runs keep the default 1920x1080.

namespace bv {

/// Values of the screen's sleep timeout: a number of seconds, or one of these.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    static int Width();
    static int Height();
    /// Dots per inch; 0 when the platform does not say.
    static float Dpi();
    /// Set by the client when the window opens or is resized; sizes below 1 are refused.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);

    static int GetSleepTimeout();
    /// The client keeps the display awake while this is `SleepTimeout::NeverSleep`.
    static void SetSleepTimeout(int value);
};

}  // namespace bv
