// ventage-listen: hears a recording as Listen hears the microphone.
//
//   ventage-listen FILE [--instrument NAME] [--note NAME] [--resources DIR]
//
// FILE (OGG Vorbis or WAV) goes through the headless microphone (mono, 48 kHz), the tracker and
// the judge of the application. One line per stable note: start in seconds, the note heard,
// its MIDI number, its cents from that note (one decimal) and the verdict against --note (a
// catalogue note name such as D5), or against the nearest note without one. --instrument (a
// catalogue instrument's short or full name, "WhistleD" or "Tin whistle in D") gives the range
// that rules out octave errors; without it, the whole catalogue's. Exit 0; 2 on bad usage or a
// file that cannot be read (the fault named); 1 when the catalogue cannot be read.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_reader.h"
#include "catalogue/edata.h"
#include "engine/backend/headless_capture.h"
#include "engine/platform/resources_dir.h"
#include "listen/note_judge.h"
#include "listen/pitch_math.h"
#include "listen/pitch_tracker.h"
#include "listen/sound_file.h"

namespace {

constexpr const char* kUsage =
    "usage: ventage-listen FILE [--instrument NAME] [--note NAME] [--resources DIR]\n"
    "  Prints one line per stable note of FILE (OGG Vorbis or WAV): start seconds, note, MIDI,\n"
    "  cents from that note, verdict (against --note, a catalogue name such as D5; else the\n"
    "  nearest note). --instrument (WhistleD, \"Tin whistle in D\", ...) sets the range used\n"
    "  against octave errors. Exit 2 on bad usage or an unreadable file.\n";

int BadUsage(const std::string& message) {
    std::cerr << "ventage-listen: " << message << "\n" << kUsage;
    return 2;
}

std::string VerdictText(const HeardNote& n) {
    char cents[32];
    std::snprintf(cents, sizeof cents, "%.0f", std::fabs(n.centsFromTarget));
    switch (n.verdict) {
        case VerdictKind::InTune: return "in tune";
        case VerdictKind::Sharp: return std::string("sharp by ") + cents + " cents";
        case VerdictKind::Flat: return std::string("flat by ") + cents + " cents";
        case VerdictKind::OctaveHigh: return "octave high (overblown: blow softer)";
        case VerdictKind::OctaveLow: return "octave low";
        case VerdictKind::OtherNote: return "another note (not " + Pitch::NameOf(n.targetMidi) + ")";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string file, instrument, noteName;
    std::string resources = engine::FindResourcesDir(argv[0]);  // VENTAGE_RESOURCES, or beside the program
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& to) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            to = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--instrument") {
            if (!value(instrument)) return BadUsage("--instrument needs an instrument's name");
        } else if (a == "--note") {
            if (!value(noteName)) return BadUsage("--note needs a note name such as D5");
        } else if (a == "--resources") {
            if (!value(resources)) return BadUsage("--resources needs a folder");
        } else if (a.rfind("--", 0) == 0) {
            return BadUsage("unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else {
            return BadUsage("one sound file at a time (" + file + " and " + a + ")");
        }
    }
    if (file.empty()) return BadUsage("which sound file?");

    JudgeTarget target{std::nullopt, 127, 0};
    if (!noteName.empty()) {
        target.chartMidi = Pitch::MidiOfName(noteName);
        if (!target.chartMidi) return BadUsage("--note needs a note name such as D5 or C#6, not '" + noteName + "'");
    }
    const std::string catalogue = resources + "/Json/flutes_settings.json";
    const EData::LoadResult text = EData::Load(catalogue);
    auto flutes = text.ok() ? ReadFlutes(std::string_view(reinterpret_cast<const char*>(text.bytes.data()), text.bytes.size()),
                                         catalogue)
                            : CatalogueReadResult<Flute>{{}, text.error};
    if (!flutes.ok()) {
        std::cerr << "ventage-listen: " << flutes.error << "\n";
        return 1;
    }
    bool found = instrument.empty();
    for (const Flute& flute : flutes.records) {
        if (!instrument.empty() && flute.name != instrument && flute.fullName != instrument) continue;
        found = true;
        for (const Note& note : flute.notes)
            if (auto midi = Pitch::MidiOfName(note.name)) {
                target.lowMidi = std::min(target.lowMidi, *midi);
                target.highMidi = std::max(target.highMidi, *midi);
            }
    }
    if (!found) return BadUsage("no instrument of the catalogue is named '" + instrument + "'");
    if (target.lowMidi > target.highMidi) target.lowMidi = 0, target.highMidi = 127;

    const SoundFile sound = SoundFile::Read(file);
    if (!sound.ok()) {
        std::cerr << "ventage-listen: " << sound.error << "\n";
        return 2;
    }
    engine::HeadlessCapture microphone;
    microphone.FeedClip(*sound.clip);
    microphone.Open();
    PitchTracker tracker;
    NoteJudge judge;
    judge.SetTarget(target);
    std::vector<HeardNote> notes;
    // A second at a time, so that a long recording is never held twice over.
    std::vector<float> heard;
    while (microphone.pending() > 0) {
        microphone.Advance(std::min(1.0f, static_cast<float>(microphone.pending()) / static_cast<float>(microphone.frequency())));
        heard.clear();
        microphone.Read(heard);
        for (const PitchFrame& frame : tracker.Push(heard)) {
            judge.Push(frame);
            for (const HeardNote& n : judge.TakeEnded()) notes.push_back(n);
        }
    }
    judge.Finish();
    for (const HeardNote& n : judge.TakeEnded()) notes.push_back(n);
    for (const HeardNote& n : notes)
        std::printf("%.3f  %-4s %3d  %+5.1f  %s\n", n.start, Pitch::NameOf(n.midi).c_str(), n.midi, n.cents,
                    VerdictText(n).c_str());
    return 0;
}
