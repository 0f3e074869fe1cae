#pragma once
// RunSdlLoop: the windowed frame loop.
//
// Each turn: take the window's events, step the engine with the real time since the last
// frame (clamped, so a stall does not become one huge frame), and draw only when something
// visible changed. When nothing is pending (no input, no routine due, no redraw, no work for the
// next frame) it sleeps in SDL_WaitEventTimeout until the next event or the next routine's wake,
// so an idle window costs almost nothing. While something changes every frame it runs at the
// display's rate (vsync, or a paced wait where the renderer has none).

#include <functional>

namespace engine {

class Engine;
class SdlPlatform;

struct SdlLoopOptions {
    /// Stop after this many frames, run back to back at the display rate; negative: until the
    /// engine quits, sleeping whenever nothing is pending.
    long maxFrames = -1;
    /// The longest frame the engine is told about (after a deliberate sleep, the sleep counts).
    float maxFrameSeconds = 0.1f;
    /// Called before each step; returning false ends the loop (a failed script).
    std::function<bool(Engine&)> beforeFrame;
    /// While this says true the loop does not sleep (a script waiting for frames).
    std::function<bool()> busy;
};

/// Runs frames until the engine quits, maxFrames are done or beforeFrame says stop; returns the
/// number of frames stepped.
long RunSdlLoop(Engine& engine, SdlPlatform& platform, const SdlLoopOptions& options = {});

}  // namespace engine
