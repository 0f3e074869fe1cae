// Listen: how soon a note's verdict is there, and what the tracker costs.
//
//   OnsetToVerdict   made tones over the catalogue's range and above (62…103), plain and breathy (with
//                    vibrato and breath noise), each after silence: the stream's time from the
//                    tone's first sample to the first frame at which the judge holds a verdict.
//                    `tracker_ms`: at the tracker's hop (5.3 ms); `screen_ms`: as the main screen
//                    sees it, the microphone read once per 60 Hz frame. Median and p95 over the
//                    tones. A real device adds its buffer (256 samples: 5.3 ms) and its driver.
//   TrackerCpu       one second of audio through the tracker and the judge: the time per second
//                    of audio, as a share of one core (`core_percent`), for a held note and for
//                    silence.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "listen/note_judge.h"
#include "listen/pitch_tracker.h"
#include "tests/listen/made_tones.h"

namespace {

constexpr double kSilence = 0.2;
constexpr double kFrame = 1.0 / 60.0;

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(std::min<double>(static_cast<double>(v.size() - 1), p * static_cast<double>(v.size())))];
}

void OnsetToVerdict(benchmark::State& state) {
    std::vector<double> tracker, screen;
    for (auto _ : state) {
        tracker.clear();
        screen.clear();
        for (made_tones::Shape shape : {made_tones::Shape::Sine, made_tones::Shape::Breathy})
            for (int midi = 62; midi <= 103; ++midi)
                for (double cents : {0.0, 23.0}) {
                    made_tones::Tone tone;
                    tone.hz = made_tones::Detuned(midi, cents);
                    tone.seconds = 0.3;
                    tone.shape = shape;
                    if (shape == made_tones::Shape::Breathy) tone.vibratoCents = 20, tone.noise = 0.04f;
                    std::vector<float> stream = made_tones::Silence(kSilence);
                    made_tones::Append(stream, made_tones::Make(tone));
                    PitchTracker pitch;
                    NoteJudge judge;
                    judge.SetTarget({midi, 62, 103});
                    for (const PitchFrame& f : pitch.Push(stream))
                        if (judge.Push(f) && judge.heard()) {
                            tracker.push_back((f.time - kSilence) * 1000);
                            screen.push_back((std::ceil(f.time / kFrame) * kFrame - kSilence) * 1000);
                            break;
                        }
                }
    }
    state.counters["tones"] = static_cast<double>(tracker.size());
    state.counters["tracker_ms_median"] = Percentile(tracker, 0.5);
    state.counters["tracker_ms_p95"] = Percentile(tracker, 0.95);
    state.counters["screen_ms_median"] = Percentile(screen, 0.5);
    state.counters["screen_ms_p95"] = Percentile(screen, 0.95);
    state.counters["tones_missed"] = 2 * 42 * 2 - static_cast<double>(tracker.size());
}
BENCHMARK(OnsetToVerdict)->Iterations(1)->Unit(benchmark::kMillisecond);

void TrackerCpu(benchmark::State& state) {
    const bool silence = state.range(0) == 0;
    made_tones::Tone tone;
    tone.hz = made_tones::Detuned(74, 5);
    tone.seconds = 1;
    tone.shape = made_tones::Shape::Breathy;
    tone.vibratoCents = 20;
    tone.noise = 0.04f;
    const std::vector<float> second = silence ? made_tones::Silence(1) : made_tones::Make(tone);
    PitchTracker pitch;
    NoteJudge judge;
    judge.SetTarget({74, 62, 98});
    for (auto _ : state) {
        // The microphone's buffers, 256 samples at a time, as the device hands them over.
        for (std::size_t at = 0; at < second.size(); at += 256)
            for (const PitchFrame& f : pitch.Push(second.data() + at, std::min<std::size_t>(256, second.size() - at))) judge.Push(f);
        benchmark::DoNotOptimize(judge.heard());
    }
    state.SetLabel(silence ? "silence" : "a held note");
    state.counters["core_percent"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TrackerCpu)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
