// The low whistle and the wooden flute sound like two instruments: on the notes they share, the
// wooden flute's clips are brighter (more of their sound in the upper harmonics), as the breathy
// transverse flute is beside the hollow, nearly pure low whistle. Before the families had their
// own programmes both played the very same clips.
//
// Brightness is the harmonic centroid: the amplitude-weighted mean harmonic number of the first
// eight harmonics of the steady tone (1 for a pure sine).
#include <gmock/gmock.h>

#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <sstream>

#include "catalogue/resources_loader.h"
#include "engine/audio/audio_clip.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;

double MidiHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

/// Harmonic centroid of the steady window (0.25 s to 1.15 s) of a clip at fundamental f0.
double HarmonicCentroid(const AudioClip& clip, double f0) {
    const auto samples = clip.Samples();
    const int channels = clip.channels();
    const double rate = clip.frequency();
    const auto begin = static_cast<std::size_t>(0.25 * rate), end = std::min<std::size_t>(static_cast<std::size_t>(1.15 * rate), clip.frames());
    double weighted = 0, total = 0;
    for (int k = 1; k <= 8 && k * f0 < rate / 2; ++k) {
        std::complex<double> sum = 0;
        const double w = 2 * std::numbers::pi * k * f0 / rate;
        for (std::size_t i = begin; i < end; ++i) {
            double x = 0;
            for (int ch = 0; ch < channels; ++ch)
                x += (*samples)[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(ch)];
            const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i - begin) / static_cast<double>(end - begin));
            sum += x * hann * std::polar(1.0, -w * static_cast<double>(i));
        }
        weighted += k * std::abs(sum);
        total += std::abs(sum);
    }
    return total > 0 ? weighted / total : 0;
}

class ClipTimbreTest : public testing_support::EngineTest {};

TEST_F(ClipTimbreTest, TheWoodenFluteSoundsBrighterThanTheLowWhistleOnTheirCommonNotes) {
    std::string error;
    const std::vector<Flute> flutes = ResourcesLoader::LoadFlutes(&error);
    ASSERT_TRUE(error.empty()) << error;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    for (auto& clip : LoadAudioClips(engine().resources(), "Sounds")) clips[clip->name()] = clip;
    // MIDI number -> clip name, per family.
    std::map<std::string_view, std::map<int, std::string>> byFamily;
    for (const Flute& f : flutes)
        for (const Note& n : f.notes) byFamily[f.Family()].emplace(std::stoi(n.midiNumber), n.audioClipName);

    int common = 0, brighter = 0;
    double lowSum = 0, fluteSum = 0;
    std::ostringstream table;
    for (const auto& [midi, lowName] : byFamily["lowWhistle"]) {
        const auto fluteNote = byFamily["woodenFlute"].find(midi);
        if (fluteNote == byFamily["woodenFlute"].end()) continue;
        ASSERT_TRUE(clips.contains(lowName) && clips.contains(fluteNote->second)) << lowName << ", " << fluteNote->second;
        ASSERT_NE(lowName, fluteNote->second) << "the two families share a clip";
        const double low = HarmonicCentroid(*clips[lowName], MidiHz(midi));
        const double flute = HarmonicCentroid(*clips[fluteNote->second], MidiHz(midi));
        table << "MIDI " << midi << ": low whistle " << low << ", wooden flute " << flute << "\n";
        ++common;
        brighter += flute > low;
        lowSum += low;
        fluteSum += flute;
    }
    ASSERT_GE(common, 13) << "the two instruments share their range";
    EXPECT_GE(brighter, common * 3 / 4) << table.str();
    EXPECT_GT(fluteSum / common, 1.15 * lowSum / common) << table.str();
    std::cout << table.str() << "mean: low whistle " << lowSum / common << ", wooden flute " << fluteSum / common << "\n";
}

}  // namespace
