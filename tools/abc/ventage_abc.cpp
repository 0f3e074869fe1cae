// ventage-abc: a tune of an ABC file as the application reads it.
//
//   ventage-abc FILE [--tune N] [--instrument NAME] [--at-pitch] [--midi OUT]
//
// Prints one line per played note: bar, beat, note name, MIDI number, length in beats (and,
// with an instrument, its tab), or writes the tune as a MIDI file. Errors and warnings of the
// reader go to stderr. Exit 0 when the tune was read, 1 when it could not be, 2 on bad usage.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue_reader.h"
#include "catalogue/edata.h"
#include "catalogue/pitch.h"
#include "engine/platform/resources_dir.h"
#include "tunes/abc_reader.h"
#include "tunes/midi_file.h"
#include "tunes/tab.h"

namespace {

constexpr std::string_view USAGE =
    "usage: ventage-abc FILE [--tune N] [--instrument NAME] [--at-pitch] [--midi OUT]\n"
    "  Reads the ABC file and prints the tune (the first, or the one with X:N) as played, one\n"
    "  note a line: bar, beat, note name, MIDI number, length in beats.\n"
    "  --instrument NAME  an instrument of the catalogue (WhistleD, LowWhistleD, FluteD …): the\n"
    "                     tune is transposed to be fingered the same, and each line gets its tab\n"
    "                     (X closed, / half, O open; + second octave) or \"out of range\"\n"
    "  --at-pitch         with an instrument: keep the tune's key, move it by octaves only\n"
    "  --midi OUT         write the tune as a MIDI file instead of printing it\n"
    "  --resources DIR    the catalogue's resources (default: the application's, beside it)\n";

// Returns the exit code for bad usage, so main can report and leave in a single return statement.
int BadUsage(const std::string& message) {
    std::cerr << "ventage-abc: " << message << " (try --help)\n";
    return 2;
}

/// "XXX XXO": the holes string drawn as players write tab, top hole first.
std::string Tab(const tunes::TabMark& mark) {
    if (mark.outOfRange) return "out of range";
    // Holes start open, and the tokens of the holes string close them: "0 1 2 3 4" becomes "XXX
    // XXO".
    std::string cells(6, 'O');
    std::string token;
    // A lone digit from 0 to 5 closes that hole; a digit with more characters after it half-closes
    // it. Tokens that do not begin with such a digit are passed over, which also covers the empty
    // ones left by double spaces.
    auto apply = [&](const std::string& t) {
        if (t.empty() || t[0] < '0' || t[0] > '5') return;
        char& cell = cells[static_cast<std::size_t>(t[0] - '0')];
        // Closed wins over half whichever comes first: a full token overwrites a half mark, and a
        // half token leaves a closed hole alone.
        if (t.size() == 1) cell = 'X';
        else if (cell != 'X') cell = '/';
    };
    // The added space ends the last token, which would otherwise never be applied.
    for (char c : mark.holes + " ") {
        if (c == ' ') {
            apply(token);
            token.clear();
        } else {
            token += c;
        }
    }
    return cells.substr(0, 3) + " " + cells.substr(3) + (mark.secondOctave ? " +" : "");
}

// Integer division takes off the whole beats: 5/3 gives 1 and a rest of 2/3, printed "1 2/3".
// Below one beat the whole part is left out, and zero prints as "0".
std::string Beats(tunes::Rational r) {
    // Whole beats and a fraction: "1", "2 1/3", "1/2".
    const std::int64_t whole = r.num / r.den;
    const tunes::Rational rest = r - tunes::Rational(whole);
    if (rest.num == 0) return std::to_string(whole);
    return whole ? std::to_string(whole) + " " + rest.ToString() : rest.ToString();
}

}  // namespace

// Works in stages that each can end the run: the command line, the ABC file and the choice of
// tune, then the instrument and its shift, and last the output, either a MIDI file or the printed
// table.
int main(int argc, char** argv) {
    std::string file, instrument, midiOut, resources = engine::FindResourcesDir(argv[0]);
    std::optional<int> number;
    bool atPitch = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop does not
        // read it again as a file or an option. It gives nullopt when the option stands last.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            std::cout << USAGE;
            return 0;
        } else if (a == "--tune") {
            auto v = value();
            // Digits alone, and six at most, keep the number within an int, so std::stoi below
            // cannot throw.
            if (!v || v->empty() || v->size() > 6 || v->find_first_not_of("0123456789") != std::string::npos)
                return BadUsage("--tune needs a tune number");
            number = std::stoi(*v);
        } else if (a == "--instrument") {
            auto v = value();
            if (!v) return BadUsage("--instrument needs a name");
            instrument = *v;
        } else if (a == "--midi") {
            auto v = value();
            if (!v) return BadUsage("--midi needs a file name");
            midiOut = *v;
        } else if (a == "--resources") {
            auto v = value();
            if (!v) return BadUsage("--resources needs a folder");
            resources = *v;
        } else if (a == "--at-pitch") {
            atPitch = true;
        } else if (!a.empty() && a[0] == '-') {
            return BadUsage("unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else {
            return BadUsage("one ABC file at a time");
        }
    }
    if (file.empty()) return BadUsage("no ABC file given");

    // Reader errors are printed but do not end the run by themselves; it fails only if the wanted
    // tune is not among those read.
    const tunes::AbcBook book = tunes::ReadAbcFile(file);
    for (const auto& e : book.errors) std::cerr << "error: " << e.ToString() << "\n";
    for (const auto& w : book.warnings) std::cerr << "warning: " << w.ToString() << "\n";
    const tunes::Tune* tune = nullptr;
    // The first match wins, so of two tunes with the same number the earlier is used. The pointer
    // reaches into book, which therefore has to live until the output is done.
    for (const auto& t : book.tunes)
        if (!number || t.number == *number) {
            tune = &t;
            break;
        }
    if (!tune) {
        std::cerr << "ventage-abc: " << file << ": "
                  << (number ? "no tune X:" + std::to_string(*number) + " could be read" : std::string("no tune could be read")) << "\n";
        return 1;
    }

    // Without --instrument these stay empty and 0: the notes keep their written pitch and the tab
    // column is left out.
    std::optional<Flute> flute;
    int shift = 0;
    if (!instrument.empty()) {
        const std::string path = (std::filesystem::path(resources) / "Json" / "flutes_settings.json").string();
        const auto bytes = EData::Load(path);
        if (!bytes.ok()) {
            std::cerr << "ventage-abc: " << bytes.error << "\n";
            return 1;
        }
        const auto flutes = ReadFlutes(std::string_view(reinterpret_cast<const char*>(bytes.bytes.data()), bytes.bytes.size()), path);
        if (!flutes.ok()) {
            std::cerr << "ventage-abc: " << flutes.error << "\n";
            return 1;
        }
        // The record is copied because the list it comes from ends with this block, while the tab
        // is worked out further down.
        for (const Flute& f : flutes.records)
            if (f.name == instrument) flute = f;
        if (!flute) {
            std::string names;
            for (const Flute& f : flutes.records) names += " " + f.name;
            return BadUsage("no instrument " + instrument + "; the catalogue has" + names);
        }
        // One shift serves the whole tune, and both outputs below add it, so the MIDI file and the
        // table agree in pitch.
        shift = tunes::ShiftFor(*tune, *flute, atPitch ? tunes::Transposition::AtPitch : tunes::Transposition::FingeredTheSame);
    }

    // Writing the file replaces the table: nothing goes to stdout on this path.
    if (!midiOut.empty()) {
        const auto saved = EData::Save(midiOut, tunes::TuneToMidi(*tune, shift));
        if (!saved.ok()) {
            std::cerr << "ventage-abc: " << saved.error << "\n";
            return 1;
        }
        return 0;
    }

    // The shift is mentioned only when it is not 0, even if an instrument was named. The temporary
    // strings behind the c_str() calls live until the whole printf call has finished.
    std::printf("X:%d %s  (M:%d/%d, Q:%s=%d, K:%s%s)\n", tune->number, tune->title.c_str(), tune->meter.beats, tune->meter.unit,
                tune->tempoBeat.ToString().c_str(), tune->tempoBpm, tune->key.c_str(),
                shift ? (", " + std::to_string(shift) + " semitones for " + instrument).c_str() : "");
    std::printf("%-4s %-8s %-5s %-4s %-8s%s\n", "bar", "beat", "note", "midi", "length", flute ? " tab" : "");
    const tunes::Rational beat = tune->meter.beat();
    for (const tunes::PlayedNote& n : tune->played) {
        const int midi = n.midi + shift;
        // Holds the time since the start of the note's bar. A bar includes its start but not its
        // end, so a note on a bar line belongs to the bar that begins there. If no played bar
        // contains the note, its time from the start of the tune is kept.
        tunes::Rational inBar = n.start;
        for (const auto& b : tune->playedBars)
            if (b.start <= n.start && n.start < b.end) inBar = n.start - b.start;
        // A pick-up counts from the end of its bar.
        if (n.bar == 0 && !tune->playedBars.empty()) inBar = inBar + (tune->meter.measure() - (tune->playedBars.front().end - tune->playedBars.front().start));
        // Beats count from 1, hence the added one: a note 2/8 into a 6/8 bar is at 1 + (2/8) /
        // (3/8), printed "1 2/3". A quarter-note pick-up in 4/4 was moved on by 3/4 and prints as
        // beat 4. An apostrophe after the name marks a grace note.
        std::printf("%-4d %-8s %-5s %-4d %-8s%s\n", n.bar, Beats(tunes::Rational(1) + inBar / beat).c_str(),
                    (n.grace ? PitchName(midi) + "'" : PitchName(midi)).c_str(), midi,
                    Beats(n.length / beat).c_str(), flute ? (" " + Tab(tunes::TabFor(*flute, midi))).c_str() : "");
    }
    return 0;
}
