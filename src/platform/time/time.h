#pragma once
// The game's clocks, on the current engine. Game time is scaled by the time scale and
// stands still at 0; real time always runs.

#include <cstdint>

namespace bv {

class Time {
public:
    /// Scaled time of this frame in seconds; inside a physics step, the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    /// Game clock in seconds since start (scaled).
    static double GameTime();
    /// Real clock in seconds since start (unscaled; in fixed frame time mode it advances by
    /// the fixed frame time each frame, so runs repeat exactly).
    static double RealTime();
    static float TimeScale();
    /// 0 pauses game time, delayed calls and game-time routines; negative values read as 0.
    static void SetTimeScale(float scale);
    static float MaximumDeltaTime();
    static uint64_t FrameCount();
};

}  // namespace bv
