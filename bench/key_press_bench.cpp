// Press to sound: from a pointer press on a piano key being queued to the first sample of its
// note leaving the SDL_mixer mixer, through the real scenes, catalogue and sounds.
//
// The clock starts when the press is queued in the engine's input, where the SDL backend puts
// the window's events; the frame is stepped at once, as the window loop does when an event
// wakes it; SDL_mixer's post-mix hook stops the clock in the first mixed buffer that holds a
// sample that is not silent. So a press costs the frame that handles it plus the wait for the
// mixer's next buffer (256 frames: 5.3 ms at 48 kHz). Between presses the key is released and
// the mixer is heard silent again; each press then comes at a random point of the mixer's
// buffer cycle, as a user's does.
//
//   KeyPressToSound/warm   presses of keys already played once (their clips converted)
//   KeyPressToSound/cold   the first press of a key after start (its clip converted then)
//
// Where there is no sound card: SDL_AUDIODRIVER=dummy (or disk). "Time" is the latency of one
// press; median and p95 are over the repetitions.
#include <benchmark/benchmark.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <random>
#include <thread>

#include "audio/audio_controller.h"
#include "bench_support.h"
#include "display/output_controller.h"
#include "engine/backend/headless_audio.h"
#include "engine/backend/sdl_mixer_audio.h"
#include "engine/ui/canvas.h"
#include "keyboard/keyboard_controller.h"
#include "scenes/scene_builders.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// What the mixer's thread reports.
struct Probe {
    std::atomic<bool> armed{false};
    std::atomic<double> heardAt{0};
    std::atomic<int> silentBuffers{0};
    std::atomic<long> buffers{0};
    std::atomic<double> firstBufferAt{0}, lastBufferAt{0};
};
Probe probe;

void PostMix(void*, Uint8* stream, int bytes) {
    const double now = bench::NowSeconds();
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    const bool sound = std::any_of(samples, samples + bytes / 2, [](Sint16 s) { return s != 0; });
    if (probe.buffers++ == 0) probe.firstBufferAt = now;
    probe.lastBufferAt = now;
    if (!sound) {
        ++probe.silentBuffers;
    } else if (probe.armed.exchange(false)) {
        probe.heardAt = now;
    }
}

/// The application on the real mixer, in the main scene with the piano shown.
struct Rig {
    Rig() {
        app.StepToMainScene();
        if (auto* out = app.engine->FindObjectOfType<OutputController>()) out->ShowHidePiano();
        app.engine->Step(kFrame);
        engine::Canvas::ForceUpdateCanvases();
        engine::Canvas* canvas = engine::Canvas::AllCanvases().front();
        const float right = canvas->canvasSize().x * 0.5f - 20;
        if (auto* keyboard = app.engine->FindObjectOfType<KeyboardController>())
            for (auto* list : {&keyboard->whiteKeysList, &keyboard->blackKeysList})
                for (auto& k : *list) {
                    const auto c = k->rectTransform->CanvasCorners();
                    const glm::vec2 at = (c[0] + c[3]) * 0.5f + glm::vec2(0, k->type == KeyType::White ? 30.0f : 120.0f);
                    const glm::vec2 screen = canvas->CanvasToScreen(at);
                    // Only keys in view: the strip scrolls to the shown note, so some lie off
                    // either edge.
                    if (std::abs(at.x) < right && screen.x > 0) points.push_back(screen);
                }
        // A first press comes once the screen has been up a moment: the current instrument's
        // clips decode ahead meanwhile, on the sound manager's worker (timed here).
        const double idleFrom = bench::NowSeconds();
        if (auto* audio = app.engine->FindObjectOfType<AudioController>()) audio->WaitForDecodeAhead();
        decodeAheadSeconds = bench::NowSeconds() - idleFrom;
        Mix_SetPostMix(PostMix, nullptr);
    }
    ~Rig() { Mix_SetPostMix(nullptr, nullptr); }

    /// Seconds from queueing a press to the first sound; negative when nothing was heard.
    double Press(std::size_t key, double& frameSeconds) {
        engine::Engine& e = *app.engine;
        if (!WaitFor([] { return probe.silentBuffers >= 2; })) return -1;
        // The wait ends just after a buffer; a user's press falls anywhere in the buffer cycle.
        const double pressAt = bench::NowSeconds() + phase(random);
        while (bench::NowSeconds() < pressAt) std::this_thread::sleep_for(std::chrono::microseconds(50));
        probe.heardAt = 0;
        probe.armed = true;
        const glm::vec2 at = points[key % points.size()];
        const double t0 = bench::NowSeconds();
        e.input().MouseDown(0, at);
        e.Step(kFrame);
        frameSeconds = bench::NowSeconds() - t0;
        const bool heard = WaitFor([] { return probe.heardAt != 0; });
        probe.armed = false;
        e.input().MouseUp(0, at);
        e.Step(kFrame);
        probe.silentBuffers = 0;
        return heard ? probe.heardAt - t0 : -1;
    }

    static bool WaitFor(bool (*done)()) {
        for (const double until = bench::NowSeconds() + 1; bench::NowSeconds() < until;) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return false;
    }

    bench::QuietLog quiet;
    std::unique_ptr<engine::AudioDevice> device = engine::MakeSdlMixerAudio();
    bench::HeadlessApp app{{540, 960}, false, {}, device.get()};
    std::vector<glm::vec2> points;  // screen points of the keys in view
    double decodeAheadSeconds = 0;
    std::mt19937 random{7};
    std::uniform_real_distribution<double> phase{0, 256.0 / 48000};
};

std::size_t warmPresses = 0, coldPresses = 0;  // which key the next press takes

std::unique_ptr<Rig> rig;

void KeyPressToSound(benchmark::State& state, bool cold) {
    if (cold || !rig) {
        rig.reset();  // one mixer at a time
        rig = std::make_unique<Rig>();
        if (dynamic_cast<engine::HeadlessAudio*>(rig->device.get())) {
            state.SkipWithError("no audio device (try SDL_AUDIODRIVER=dummy)");
            return;
        }
        if (rig->points.empty()) {
            state.SkipWithError("the shipped main scene shows no piano keys");
            return;
        }
        double unused = 0;
        if (!cold)
            for (std::size_t k = 0; k < rig->points.size(); ++k) rig->Press(k, unused);  // clips converted
    }
    const std::size_t key = cold ? coldPresses++ : warmPresses++;
    double frame = 0;
    for (auto _ : state) {
        const double latency = rig->Press(key, frame);
        if (latency < 0) {
            state.SkipWithError("the note was not heard within 1 s");
            break;
        }
        state.SetIterationTime(latency);
    }
    state.counters["frame_ms"] = frame * 1e3;
    if (cold) state.counters["decode_ahead_ms"] = rig->decodeAheadSeconds * 1e3;
    const long buffers = probe.buffers;
    if (buffers > 1) state.counters["buffer_ms"] = (probe.lastBufferAt - probe.firstBufferAt) / (buffers - 1) * 1e3;
    state.SetLabel(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "");
    if (cold) rig.reset();
}

double Percentile95(const std::vector<double>& v) {
    std::vector<double> s(v);
    std::sort(s.begin(), s.end());
    return s.empty() ? 0 : s[static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(s.size()))) - 1];
}
double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

BENCHMARK_CAPTURE(KeyPressToSound, warm, false)
    ->Iterations(1)
    ->Repetitions(400)
    ->UseManualTime()
    ->ComputeStatistics("p95", Percentile95)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(KeyPressToSound, cold, true)
    ->Iterations(1)
    ->Repetitions(12)
    ->UseManualTime()
    ->ComputeStatistics("p95", Percentile95)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
