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
int SleepMilliseconds(Engine& engine) {
    const double wake = engine.routines().SecondsUntilNextWake();
    const float scale = engine.time().timeScale;
    if (wake < 0 || scale <= 0) return -1;
    return static_cast<int>(std::min(std::ceil(wake / scale * 1000.0), 1e9));
}

}  // namespace

long RunSdlLoop(Engine& engine, SdlPlatform& platform, const SdlLoopOptions& options) {
    const double framePeriod = 1.0 / std::max(1, platform.refreshRate());
    Uint64 last = SDL_GetPerformanceCounter();
    bool changedLastFrame = true;
    int quickFrames = 0;  // frames in a row run without waiting for the display
    long frames = 0;
    Uint64 lastReturn = last;  // when freed memory was last given back
    while (!engine.quitRequested() && (options.maxFrames < 0 || frames < options.maxFrames)) {
        // A counted run (screenshots, tests) is meant to end: it does not wait for input.
        const bool busy = changedLastFrame || options.maxFrames >= 0 || engine.visualChanged() ||
                          engine.HasPendingFrameWork() || engine.input().HasQueuedEvents() ||
                          (options.busy && options.busy());
        double allowed = options.maxFrameSeconds;
        SDL_Event event;
        if (!busy) {
            // Going idle: a moment to give back what the last while freed (not more often than
            // every few seconds, it walks the heap).
            if (SecondsSince(lastReturn) >= kReturnMemoryEverySeconds) {
                ReturnFreeMemory();
                lastReturn = SDL_GetPerformanceCounter();
            }
            const int sleep = SleepMilliseconds(engine);
            const int got = sleep < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, sleep);
            if (got) platform.HandleEvent(event, engine);
            // A sleep until a routine's wake is real game time: the routine must see it pass.
            if (sleep >= 0) allowed = std::max(allowed, sleep / 1000.0 + options.maxFrameSeconds);
        }
        while (SDL_PollEvent(&event)) platform.HandleEvent(event, engine);
        if (engine.quitRequested()) break;

        const Uint64 frameStart = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(frameStart - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = frameStart;
        if (options.beforeFrame && !options.beforeFrame(engine)) break;
        const std::uint64_t scenesBefore = engine.scenesActivated();
        engine.Step(static_cast<float>(std::clamp(elapsed, 0.0, allowed)));
        ++frames;

        // A scene made active in this frame starts its components in the next one: drawing it
        // now would show it unfilled for a frame. The next frame draws it, at once.
        const bool sceneJustActivated = engine.scenesActivated() != scenesBefore;
        changedLastFrame = engine.visualChanged();
        const bool presented = changedLastFrame && !sceneJustActivated;
        if (presented) {
            platform.Present(engine);
            engine.ClearVisualChange();
        }
        // A frame that drew nothing but left work for the next (a routine's next step, a scene
        // load, components to start) does not wait for the display, a few frames in a row.
        quickFrames = !presented && engine.HasPendingFrameWork() ? quickFrames + 1 : 0;
        if (quickFrames > 0 && quickFrames <= kQuickFrames) continue;
        // Without vsync (software drawing, no redraw this frame) a busy loop would spin: wait out
        // the rest of a display frame.
        const double spent = SecondsSince(frameStart);
        if (spent < framePeriod) SDL_Delay(static_cast<Uint32>((framePeriod - spent) * 1000.0));
    }
    return frames;
}

}  // namespace engine
