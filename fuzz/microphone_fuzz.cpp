// What the microphone hands over, as 32-bit floats (any bit pattern: NaN, infinities, values far
// past full scale), through the tracker and the judge as Listen runs them. Every frame's figures
// stay in their ranges, and a verdict names a note near the instrument with finite cents.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "fuzz_targets.h"
#include "listen/note_judge.h"
#include "listen/pitch_tracker.h"

int FuzzMicrophone(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog();
    std::vector<float> samples(size / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), data, samples.size() * sizeof(float));
    PitchTracker tracker;
    NoteJudge judge;
    const JudgeTarget target{74, 62, 98};
    judge.SetTarget(target);
    auto within = [](float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; };
    // Small pieces, as the device hands them over, so the hop's assembly is fuzzed too.
    for (std::size_t at = 0; at < samples.size(); at += 100) {
        const std::size_t n = std::min<std::size_t>(100, samples.size() - at);
        for (const PitchFrame& f : tracker.Push(samples.data() + at, n)) {
            FuzzCheck(within(f.hz, 0, 24000), "a pitch outside 0 to the Nyquist frequency");
            FuzzCheck(within(f.confidence, 0, 1), "a confidence outside 0…1");
            FuzzCheck(within(f.harmonicity, 0, 1), "a harmonicity outside 0…1");
            FuzzCheck(within(f.fundamentalShare, 0, 1.0001f), "a fundamental share outside 0…1");
            FuzzCheck(std::isfinite(f.levelDb), "a level that is not a number");
            judge.Push(f);
            if (const auto& heard = judge.heard()) {
                FuzzCheck(within(heard->cents, -50, 50), "cents outside a quarter tone of the note heard");
                FuzzCheck(heard->midi >= target.lowMidi - 13 && heard->midi <= target.highMidi + 13,
                          "a verdict on a note the instrument cannot be near");
            }
        }
    }
    judge.Finish();
    return 0;
}
