// ventage-listen on files: one line per stable note, and a file it cannot read named with its
// fault and exit status 2.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/engine_fixture.h"
#include "tests/listen/made_tones.h"

namespace {

struct ToolRun {
    int status = -1;
    std::string out;
};

// Runs the tool through the shell and waits for it to end. args goes into the command as it is, so
// a caller must quote a path with spaces, as in 'two notes.wav'. The 2>&1 puts error messages into
// out beside the normal output. The status stays -1 when the pipe cannot be opened, and is -1 too
// when the tool did not exit by itself, so neither passes for an exit status of 0 or 2.
ToolRun Tool(const std::string& args) {
    ToolRun run;
    std::FILE* pipe = popen((std::string(VENTAGE_LISTEN_TOOL) + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Writes 16-bit mono PCM at 48000 Hz. The numbers go out in the host's byte order, so the result
// is a valid WAV only on a little-endian machine. Samples must lie within -1 to 1: 1.0 becomes
// 32767, while 1.5 would not fit in 16 bits.
void WriteWav(const std::string& path, const std::vector<float>& samples) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    // The RIFF size leaves out its own first 8 bytes, hence 36 of the 44 header bytes plus the
    // data: 1000 samples give 2000 and 2036. The byte rate 96000 is 48000 times 2 bytes.
    f.write("RIFF", 4), u32(36 + bytes), f.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(48000), u32(96000), u16(2),
        u16(16), f.write("data", 4), u32(bytes);
    for (float s : samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767))));
}

TEST(VentageListen, PrintsEachStableNote) {
    testing_support::TempDir dir;
    std::vector<float> stream = made_tones::Silence(0.25);
    made_tones::Tone tone;
    tone.hz = made_tones::Detuned(74, 18);
    tone.seconds = 0.5;
    made_tones::Append(stream, made_tones::Make(tone));
    made_tones::Append(stream, made_tones::Silence(0.25));
    tone.hz = made_tones::Detuned(86, -2);
    made_tones::Append(stream, made_tones::Make(tone));
    const std::string file = (dir.path() / "two notes.wav").string();
    WriteWav(file, stream);
    const ToolRun run = Tool("'" + file + "' --instrument WhistleD --note D5");
    EXPECT_EQ(run.status, 0) << run.out;
    // start, note, MIDI, cents, verdict
    struct Line {
        double start;
        std::string note;
        int midi;
        double cents;
        std::string verdict;
    };
    // The second tone starts at 0.25 + 0.5 + 0.25 = 1.0 s. Its MIDI 86 is 12 above the 74 asked
    // for with --note D5, so the octave is the verdict and the -2 cents show only in their own
    // column.
    const Line expected[] = {{0.25, "D5", 74, 18, "sharp by 18 cents"},
                             {1.0, "D6", 86, -2, "octave high (overblown: blow softer)"}};
    std::istringstream lines(run.out);
    std::string line;
    std::size_t n = 0;
    for (; std::getline(lines, line); ++n) {
        // Must stop the test here, since a surplus line would index past the end of expected; too
        // few lines are caught by the count after the loop.
        ASSERT_LT(n, std::size(expected)) << run.out;
        Line got;
        char note[8] = {};
        int used = 0;
        // %7s leaves room for the terminator in note[8]. %n is not counted in the result, hence 4,
        // and the blank before it makes used point at the verdict's first letter.
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf %7s %d %lf %n", &got.start, note, &got.midi, &got.cents, &used), 4) << line;
        EXPECT_NEAR(got.start, expected[n].start, 0.01) << line;
        EXPECT_EQ(note, expected[n].note) << line;
        EXPECT_EQ(got.midi, expected[n].midi) << line;
        EXPECT_NEAR(got.cents, expected[n].cents, 1) << line;
        EXPECT_EQ(line.substr(static_cast<std::size_t>(used)), expected[n].verdict) << line;
        std::istringstream tokens(line);
        std::string token;
        for (int t = 0; t < 4; ++t) tokens >> token;
        // For "18.0" the size 4 less the point's index 2 gives 2: the point and one digit.
        EXPECT_EQ(token.size() - token.find('.'), 2u) << "cents with one decimal: " << token;
    }
    EXPECT_EQ(n, std::size(expected));
}

TEST(VentageListen, NamesWhatIsWrong) {
    testing_support::TempDir dir;
    const std::string notSound = (dir.path() / "notes.txt").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool reads it.
    std::ofstream(notSound) << "not a sound";
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    // No x.wav is written here, so the last two cases expect the bad option to be named although
    // the sound file is absent too.
    const Case cases[] = {
        {"'" + (dir.path() / "missing.ogg").string() + "'", 2, "cannot open"},
        {"'" + notSound + "'", 2, "notes.txt: not a sound that can be read"},
        {"", 2, "which sound file?"},
        {"x.wav --note H9", 2, "--note needs a note name"},
        {"x.wav --instrument Bagpipe", 2, "no instrument of the catalogue is named 'Bagpipe'"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << ": " << run.out;
    }
}

}  // namespace
