#include "engine/backend/sdl_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl_platform.h"
#include "engine/core/engine.h"
#include "engine/platform/memory.h"

namespace engine {
namespace {

double SecondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// How long the loop may sleep: -1 = until the next event, else milliseconds until the earliest
// routine wakes (real time: game time divided by the time scale).
int SleepMillisecondsFor(Engine& engine) {
    const double wake = engine.routines().SecondsUntilNextWake();
    const float scale = engine.time().timeScale;
    if (wake < 0 || scale <= 0) return -1;
    return static_cast<int>(std::min(std::ceil(wake / scale * 1000.0), 1e9));
}

}  // namespace

SdlLoopTurns::SdlLoopTurns(Engine& engine, SdlPlatform& platform, const SdlLoopOptions& options)
    : engine_(engine),
      platform_(platform),
      options_(options),
      framePeriod_(1.0 / std::max(1, platform.refreshRate())),
      last_(SDL_GetPerformanceCounter()),
      lastReturn_(last_),
      allowed_(options.maxFrameSeconds) {}

bool SdlLoopTurns::Done() const {
    return engine_.quitRequested() || (options_.maxFrames >= 0 && frames_ >= options_.maxFrames);
}

bool SdlLoopTurns::Idle() const {
    // A counted run (screenshots, tests) is meant to end: it does not wait for input.
    const bool busy = changedLastFrame_ || options_.maxFrames >= 0 || engine_.visualChanged() ||
                      engine_.HasPendingFrameWork() || engine_.input().HasQueuedEvents() ||
                      (options_.busy && options_.busy());
    return !busy;
}

void SdlLoopTurns::GoingIdle() {
    // A moment to give back what the last while freed (not more often than every few seconds,
    // it walks the heap).
    if (SecondsSince(lastReturn_) < kReturnMemoryEverySeconds) return;
    ReturnFreeMemory();
    lastReturn_ = SDL_GetPerformanceCounter();
}

int SdlLoopTurns::SleepMilliseconds() const { return SleepMillisecondsFor(engine_); }

void SdlLoopTurns::Slept(int milliseconds) {
    if (milliseconds >= 0) allowed_ = std::max(allowed_, milliseconds / 1000.0 + options_.maxFrameSeconds);
}

SdlLoopTurns::After SdlLoopTurns::Turn() {
    presentedLastTurn_ = false;
    if (Done()) return After::Stop;
    SDL_Event event;
    while (SDL_PollEvent(&event)) platform_.HandleEvent(event, engine_);
    if (engine_.quitRequested()) return After::Stop;

    const Uint64 frameStart = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(frameStart - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = frameStart;
    const double allowed = allowed_;
    allowed_ = options_.maxFrameSeconds;
    if (options_.beforeFrame && !options_.beforeFrame(engine_)) return After::Stop;
    const std::uint64_t scenesBefore = engine_.scenesActivated();
    engine_.Step(static_cast<float>(std::clamp(elapsed, 0.0, allowed)));
    ++frames_;

    // A scene made active in this frame starts its components in the next one: drawing it
    // now would show it unfilled for a frame. The next frame draws it, at once.
    const bool sceneJustActivated = engine_.scenesActivated() != scenesBefore;
    changedLastFrame_ = engine_.visualChanged();
    const bool presented = changedLastFrame_ && !sceneJustActivated;
    presentedLastTurn_ = presented;
    if (presented) {
        platform_.Present(engine_);
        engine_.ClearVisualChange();
    }
    // A frame that drew nothing but left work for the next (a routine's next step, a scene
    // load, components to start) does not wait for the display, a few frames in a row.
    quickFrames_ = !presented && engine_.HasPendingFrameWork() ? quickFrames_ + 1 : 0;
    return quickFrames_ > 0 && quickFrames_ <= kQuickFrames ? After::Quick : After::Paced;
}

long RunSdlLoop(Engine& engine, SdlPlatform& platform, const SdlLoopOptions& options) {
    SdlLoopTurns loop(engine, platform, options);
    while (!loop.Done()) {
        if (loop.Idle()) {
            loop.GoingIdle();
            const int sleep = loop.SleepMilliseconds();
            SDL_Event event;
            const int got = sleep < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, sleep);
            if (got) platform.HandleEvent(event, engine);
            loop.Slept(sleep);
        }
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        const SdlLoopTurns::After after = loop.Turn();
        if (after == SdlLoopTurns::After::Stop) break;
        if (after == SdlLoopTurns::After::Quick) continue;
        // Without vsync (software drawing, no redraw this frame) a busy loop would spin: wait out
        // the rest of a display frame.
        const double spent = SecondsSince(frameStart);
        if (spent < loop.framePeriod()) SDL_Delay(static_cast<Uint32>((loop.framePeriod() - spent) * 1000.0));
    }
    return loop.frames();
}

}  // namespace engine
