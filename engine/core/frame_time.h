#pragma once
// Time of the current frame, read once per frame by everything (set in step 1 of the frame).

#include <cstdint>

namespace engine {

struct FrameTime {
    float deltaTime = 0;          ///< scaled length of this frame, seconds
    float unscaledDeltaTime = 0;  ///< real length of this frame, seconds
    float timeScale = 1;
    double time = 0;              ///< scaled game time since start
    double unscaledTime = 0;
    std::int64_t frameCount = 0;  ///< 1 in the first frame
};

/// Shorthands for the current engine's frame time.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::int64_t frameCount();
};

}  // namespace engine
