#pragma once
// RunSdlLoop: the windowed frame loop.
//
// Each turn: take the window's events, step the engine with the real time since the last
// frame (clamped, so a stall does not become one huge frame), and draw only when something
// visible changed. When nothing is pending (no input, no routine due, no redraw, no work for the
// next frame) it sleeps in SDL_WaitEventTimeout until the next event or the next routine's wake,
// so an idle window costs almost nothing. While something changes every frame it runs at the
// display's rate (vsync, or a paced wait where the renderer has none). Frames that draw nothing
// but leave work for the next one (a scene hand-over: the load requested, held at 90 %,
// activated; a routine's next step) run back to back, up to kQuickFrames in a row, so a new
// scene does not wait a display frame per step; work that goes on longer is paced again. The
// frame that makes a scene active is not drawn: its components start in the next frame, which
// is drawn at once (the scene is never shown unfilled). Going idle, it gives the memory freed
// meanwhile back to the system (ReturnFreeMemory), at most every kReturnMemoryEverySeconds.

#include <cstdint>
#include <functional>

namespace engine {

class Engine;
class SdlPlatform;

/// Frames in a row that draw nothing and run without waiting for the display.
inline constexpr int kQuickFrames = 8;
/// The shortest time between two returns of freed memory to the system.
inline constexpr double kReturnMemoryEverySeconds = 5.0;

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

/// The loop's turns one at a time, for a caller that owns the waiting: RunSdlLoop blocks in
/// SDL between turns; the browser's loop returns to the browser and is called back.
class SdlLoopTurns {
public:
    SdlLoopTurns(Engine& engine, SdlPlatform& platform, const SdlLoopOptions& options);

    enum class After {
        Stop,   ///< the engine quit, the frames are done or beforeFrame said stop
        Quick,  ///< nothing drawn but work left for the next frame: run the next turn at once
        Paced,  ///< wait for the display before the next turn
    };
    /// True once the loop is over (the engine quit or the counted frames are done).
    bool Done() const;
    /// True when nothing is pending: the caller may sleep until an event or SleepMilliseconds.
    bool Idle() const;
    /// Called before sleeping: gives freed memory back to the system, at most every
    /// kReturnMemoryEverySeconds.
    void GoingIdle();
    /// -1: sleep until the next event; else the milliseconds until the earliest routine wakes.
    int SleepMilliseconds() const;
    /// Tells the next turn that the caller slept (at most `milliseconds`; -1: until an event):
    /// a sleep until a routine's wake is game time the routine must see pass.
    void Slept(int milliseconds);
    /// Takes the queued events, steps one frame and draws it when something visible changed.
    After Turn();
    long frames() const { return frames_; }
    /// True when the last turn drew its frame.
    bool presentedLastTurn() const { return presentedLastTurn_; }
    /// The display's frame period in seconds.
    double framePeriod() const { return framePeriod_; }

private:
    Engine& engine_;
    SdlPlatform& platform_;
    SdlLoopOptions options_;
    double framePeriod_;
    std::uint64_t last_;
    std::uint64_t lastReturn_;  // when freed memory was last given back
    double allowed_;
    bool changedLastFrame_ = true;
    int quickFrames_ = 0;  // frames in a row run without waiting for the display
    long frames_ = 0;
    bool presentedLastTurn_ = false;
};

/// Runs frames until the engine quits, maxFrames are done or beforeFrame says stop; returns the
/// number of frames stepped.
long RunSdlLoop(Engine& engine, SdlPlatform& platform, const SdlLoopOptions& options = {});

}  // namespace engine
