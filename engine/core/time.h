#pragma once
#include <cstdint>

namespace engine {

// Frame time as game code reads it; the values belong to the running App.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double GameTime();      // scaled seconds since start
    static double RealTime();      // unscaled seconds since start
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static uint64_t FrameCount();
};

}  // namespace engine
