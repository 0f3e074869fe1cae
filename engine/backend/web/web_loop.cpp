// The browser's frame loop and what the page may ask of the running application.
#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/backend/web/web_platform.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

struct WebLoop {
    Engine* engine = nullptr;
    WebPlatform* platform = nullptr;
    std::optional<SdlLoopTurns> turns;
    bool paused = false;
    bool woken = false;       // a wake-up runs a frame: the time slept must reach the routines
    std::intptr_t sleep = 0;  // which sleep a wake-up timer belongs to
    // What the page reads (tests, benchmarks): frames, drawn frames, their cost, the first draw
    // since the last scene became active.
    long presented = 0;
    long sleeps = 0;
    double drawnMilliseconds = 0;
    std::uint64_t scenesSeen = 0;
    double firstDrawOfScene = -1;  // performance.now() of that draw
};

// Sample frames the mixer has sent to the browser that were not silent (SDL's audio thread is
// the page's thread: the browser's audio callback runs between frames).
long soundFrames = 0;

void CountSoundFrames(void*, Uint8* stream, int length) {
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    const int count = length / static_cast<int>(sizeof(Sint16));
    for (int i = 0; i < count; i += 2)
        if (samples[i] > 64 || samples[i] < -64 || (i + 1 < count && (samples[i + 1] > 64 || samples[i + 1] < -64)))
            ++soundFrames;
}

WebLoop& Loop() {
    static WebLoop loop;
    return loop;
}

void Wake() {
    WebLoop& loop = Loop();
    if (!loop.paused) return;
    loop.paused = false;
    loop.woken = true;
    ++loop.sleep;
    emscripten_resume_main_loop();
}

void WakeAfterTimer(void* sleep) {
    if (reinterpret_cast<std::intptr_t>(sleep) == Loop().sleep) Wake();
}

int WakeOnEvent(void*, SDL_Event*) {
    Wake();
    return 1;
}

// A page cannot close itself: when the program quits (the Escape key), what it wrote is kept
// and the page offers to start it again.
void End() {
    emscripten_cancel_main_loop();
    EM_ASM({
        if (Module.ventagePersist) Module.ventagePersist();
        if (Module.ventageEnded) Module.ventageEnded();
    });
}

void Frame(void*) {
    WebLoop& loop = Loop();
    SdlLoopTurns& turns = *loop.turns;
    if (turns.Done()) {
        End();
        return;
    }
    SDL_PumpEvents();
    const bool woken = std::exchange(loop.woken, false);
    if (!woken && turns.Idle() && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        // Nothing to do until an event (SDL's watch wakes the loop) or the next routine's wake.
        turns.GoingIdle();
        const int sleep = turns.SleepMilliseconds();
        turns.Slept(sleep);
        loop.paused = true;
        ++loop.sleeps;
        emscripten_pause_main_loop();
        if (sleep >= 0) emscripten_set_timeout(WakeAfterTimer, sleep, reinterpret_cast<void*>(loop.sleep));
        // What the frames wrote (settings, usage events) goes to the browser's storage now.
        EM_ASM({ if (Module.ventagePersist) Module.ventagePersist(); });
        return;
    }
    // Frames that draw nothing but leave work for the next run back to back, as in a window.
    for (int i = 0; i <= kQuickFrames; ++i) {
        const double start = emscripten_get_now();
        const SdlLoopTurns::After after = turns.Turn();
        if (turns.presentedLastTurn()) {
            const double end = emscripten_get_now();
            ++loop.presented;
            loop.drawnMilliseconds += end - start;
            if (loop.engine->scenesActivated() != loop.scenesSeen) {
                loop.scenesSeen = loop.engine->scenesActivated();
                loop.firstDrawOfScene = end;
            }
        }
        if (after == SdlLoopTurns::After::Stop) {
            End();
            return;
        }
        if (after != SdlLoopTurns::After::Quick) break;
    }
}

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

}  // namespace

// What the page may ask (tools/web/pre.js wraps these as Module.ventage).
extern "C" {

/// {"scenes": the loaded scenes' names, "frames", "presented", "sleeps", "drawnMs", "firstDrawOfScene",
/// "sounding": channels playing, "soundFrames": sample frames heard so far, "idle": the loop
/// sleeps, "screen": the engine's screen size in pixels, "language": the current language}; the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* ventage_state() {
    static std::string text;
    const WebLoop& loop = Loop();
    std::string scenes, language;
    if (loop.engine) language = loop.engine->localization().languageName();
    if (loop.engine)
        for (Scene* s : loop.engine->loadedScenes()) scenes += (scenes.empty() ? "" : ",") + JsonText(s->name());
    const glm::ivec2 screen = loop.engine ? loop.engine->screenSize() : glm::ivec2(0);
    const int sounding = Mix_QuerySpec(nullptr, nullptr, nullptr) ? Mix_Playing(-1) : 0;
    text = "{\"scenes\":[" + scenes + "]" + ",\"frames\":" + std::to_string(loop.turns ? loop.turns->frames() : 0) +
           ",\"presented\":" + std::to_string(loop.presented) + ",\"sleeps\":" + std::to_string(loop.sleeps) +
           ",\"drawnMs\":" + std::to_string(loop.drawnMilliseconds) + ",\"firstDrawOfScene\":" +
           std::to_string(loop.firstDrawOfScene) + ",\"sounding\":" + std::to_string(sounding) + ",\"soundFrames\":" + std::to_string(soundFrames) +
           ",\"idle\":" + (loop.paused ? "true" : "false") + ",\"screen\":[" + std::to_string(screen.x) + "," +
           std::to_string(screen.y) + "],\"language\":" + JsonText(language) + "}";
    return text.c_str();
}

/// The named active object's rectangle in CSS pixels from the canvas's top left: "x y w h",
/// or "" when no active object has the name.
EMSCRIPTEN_KEEPALIVE const char* ventage_rect(const char* name) {
    static std::string text;
    text.clear();
    const WebLoop& loop = Loop();
    GameObject* go = name && loop.platform ? GameObject::Find(name) : nullptr;
    const std::optional<Rect> rect = go ? ScreenRectOf(*go) : std::nullopt;
    if (!rect) return text.c_str();
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(loop.platform->window(), &windowWidth, &windowHeight);
    const glm::vec2 drawable(loop.platform->drawableSize());
    const float k = windowWidth > 0 ? static_cast<float>(windowWidth) / drawable.x : 1.0f;
    text = std::to_string(rect->x * k) + " " + std::to_string((drawable.y - rect->y - rect->height) * k) + " " +
           std::to_string(rect->width * k) + " " + std::to_string(rect->height * k);
    return text.c_str();
}

}  // extern "C"

void RunWebLoop(Engine& engine, WebPlatform& platform, const SdlLoopOptions& options) {
    WebLoop& loop = Loop();
    loop.engine = &engine;
    loop.platform = &platform;
    loop.turns.emplace(engine, platform, options);
    SDL_AddEventWatch(WakeOnEvent, nullptr);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_S16SYS && channels == 2)
        Mix_SetPostMix(CountSoundFrames, nullptr);
    // 0 frames per second: on the browser's animation frames. Not simulated as an endless loop:
    // main returns and the page keeps the engine it made.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
}

}  // namespace engine
