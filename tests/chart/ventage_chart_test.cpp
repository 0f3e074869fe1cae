// Runs the built ventage-chart tool and reads its PDF back: pdfinfo for the pages, pdftotext for
// the words, pdftoppm for the drawings (each hole's pixels where the layout puts it).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "accessibility/fingering_description.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/note_naming.h"
#include "catalogue/scratch_folder.h"
#include "chart_document.h"
#include "engine/platform/localization.h"
#include "engine/platform/resources.h"
#include "mode3d/hand_poses.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

std::string ResourcesDir() {
    // Also the folder of the test's own Catalogue, from which the expected words are taken.
    const char* env = std::getenv("VENTAGE_RESOURCES");
    return env && *env ? env : VENTAGE_DEFAULT_RESOURCES;
}

// The environment is a run of NAME=value words placed before the program, so the shell sets them
// for this one run. By default the tool inherits the test's own environment.
ProgramRun Chart(const std::string& arguments, const std::string& environment = {}) {
    return RunProgram(environment + " " + Quoted(VENTAGE_CHART_TOOL) + " " + arguments);
}

// Every run of white space as one space: the chart wraps its lines where it likes.
std::string Words(const std::string& text) {
    // Leading white space is dropped, while a run at the end becomes one space: " a \n b\n" gives
    // "a b ". The page count check relies on that last space.
    std::string words;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
        if (space && (words.empty() || words.back() == ' ')) continue;
        words += space ? ' ' : c;
    }
    return words;
}

// The test's own reading of the resources, from which it works out what a chart should contain.
struct Catalogue {
    engine::Resources resources;
    std::vector<Flute> flutes;
    std::vector<NamingConventionProperty> conventions;
    engine::Localization localization;

    Catalogue() {
        // The root must be set first, because the documents and the localization below are loaded
        // through resources.
        resources.SetRoot(ResourcesDir());
        flutes = ReadFlutes(resources.LoadText(FLUTES_DOCUMENT).value_or("")).records;
        conventions = ReadNamingConventions(resources.LoadText(NAMING_CONVENTIONS_DOCUMENT).value_or("")).records;
        localization.Load(resources);
    }
    // The pointer leads into flutes and is null for an unknown name, so tests assert it before
    // use.
    const Flute* Find(const std::string& name) const {
        for (const Flute& f : flutes)
            if (f.name == name) return &f;
        return nullptr;
    }
    const NamingConventionProperty* Convention(const std::string& name) const {
        for (const auto& c : conventions)
            if (c.name == name) return &c;
        return nullptr;
    }
    // The returned lookup holds a pointer to this Catalogue, which must outlive it, and reads the
    // language at each call. Asking for a second language therefore changes the answers of a
    // lookup returned earlier.
    PhraseLookup Text(const std::string& language) {
        localization.SetLanguage(language);
        return [this](const std::string& key) { return localization.Text(key); };
    }
};

// A binary PPM (P6) as pdftoppm writes it.
struct Picture {
    int width = 0, height = 0;
    std::string pixels;
    // The mean of red, green and blue at the nearest pixel, from 0 for black to 255 for white, or
    // -1 outside the picture.
    int Grey(double x, double y) const {
        const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
        if (px < 0 || py < 0 || px >= width || py >= height) return -1;
        // Rows follow one another from the top with three bytes a pixel: in a picture 10 wide, x 3
        // and y 2 start at byte (2 * 10 + 3) * 3 = 69.
        const std::size_t at = (static_cast<std::size_t>(py) * width + px) * 3;
        // Where char is signed, a white byte would count as -1 without the casts.
        return (static_cast<unsigned char>(pixels[at]) + static_cast<unsigned char>(pixels[at + 1]) +
                static_cast<unsigned char>(pixels[at + 2])) / 3;
    }
};

// Gives nothing when the header is not the expected one or the file ends before the last pixel.
std::optional<Picture> ReadPpm(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Picture picture;
    in >> magic >> picture.width >> picture.height >> maxValue;
    // Takes the single white-space byte that ends the header. Left in place, it would shift every
    // colour by one byte.
    in.get();
    // A maximum of 255 means one byte for each colour, which the size computed below depends on.
    if (magic != "P6" || maxValue != 255) return std::nullopt;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    in.read(picture.pixels.data(), static_cast<std::streamsize>(picture.pixels.size()));
    // A read that comes up short sets the stream's fail state.
    if (!in) return std::nullopt;
    return picture;
}

class ChartTool : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.Path().empty()); }
    std::string Out(const std::string& name = "chart.pdf") const { return (folder_.Path() / name).string(); }
    std::string Info(const std::string& pdf) { return RunProgram("pdfinfo " + Quoted(pdf)).output; }
    // Pages count from 1. The same number as first and last page limits the text to that page, and
    // "-" sends it to standard output.
    std::string PageText(const std::string& pdf, int page) {
        return Words(RunProgram("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                                Quoted(pdf) + " -").output);
    }

    ScratchFolder folder_;
    Catalogue catalogue_;
};

TEST_F(ChartTool, WritesTitleNotesAndOverviewPagesWithEveryNameAndDescription) {
    // The chart is made in German, so the expected words are looked up in German too and not in
    // the tool's default language.
    const std::string pdf = Out();
    const ProgramRun run = Chart("--pdf " + Quoted(pdf) + " --instrument WhistleD --language German --convention German --paper a4");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const Flute* flute = catalogue_.Find("WhistleD");
    const NamingConventionProperty* german = catalogue_.Convention("German");
    ASSERT_TRUE(flute && german);
    const PhraseLookup text = catalogue_.Text("German");
    const ChartLayout layout(Paper::A4);
    // Rounds up, so a last page that is only partly filled still counts: 22 notes at 8 rows a page
    // would give (22 + 7) / 8 = 3.
    const int notePages = static_cast<int>((flute->notes.size() + layout.rowsPerPage - 1) / layout.rowsPerPage);
    const std::string info = Words(Info(pdf));
    // The title page and the overview page are the 2. The space after the number stops "Pages: 5"
    // from matching 50.
    EXPECT_NE(info.find("Pages: " + std::to_string(2 + notePages) + " "), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;

    const std::string title = PageText(pdf, 1);
    for (const std::string& words : {text("ChartTitle"), text("WhistleD"), text("ChartHoleCount"), text("ChartHalf")})
        EXPECT_NE(title.find(words), std::string::npos) << words << " not in: " << title;

    // Counted so that the test cannot pass by finding no reason to look for.
    int reasons = 0;
    for (std::size_t i = 0; i < flute->notes.size(); ++i) {
        const Note& note = flute->notes[i];
        // Notes begin on page 2. At 8 rows a page, indexes 0 to 7 would be on page 2 and index 8
        // on page 3.
        const std::string page = PageText(pdf, 2 + static_cast<int>(i) / layout.rowsPerPage);
        const std::string name = NameNote(*german, flute, note, false).text;
        for (std::size_t v = 0; v < note.noteVariants.size(); ++v) {
            // The description is built from the same name and holes string the catalogue gives, so
            // a wrong note name or a wrong fingering on the page both show up here.
            const std::string words = DescribeFingering(name, note.noteVariants[v].holesIndexes, text);
            EXPECT_NE(page.find(words), std::string::npos) << note.name << " fingering " << v << ": " << words;
        }
        if (note.noteVariants.size() > 1) {
            EXPECT_NE(page.find(text("ChartOtherFingerings")), std::string::npos) << note.name;
        }
        for (const NoteVariants& variant : note.noteVariants)
            if (!variant.reason.empty()) {
                ++reasons;
                // A variant's reason is a key into the localization. The page shows its
                // translation in brackets, not the key.
                EXPECT_NE(page.find("(" + text(variant.reason) + ")"), std::string::npos) << note.name << " " << variant.reason;
            }
    }

    EXPECT_GT(reasons, 0) << "the D whistle's alternatives carry reasons";

    // The overview is the last page, straight after the notes.
    const std::string overview = PageText(pdf, 2 + notePages);
    EXPECT_NE(overview.find(text("ChartOverview")), std::string::npos) << overview;
    // Every flute of the catalogue is named there, although the chart was asked for one
    // instrument.
    for (const Flute& f : catalogue_.flutes) EXPECT_NE(overview.find(text(f.name)), std::string::npos) << f.name;
}

// Each hole of each fingering on the first notes page, looked at in the rendered page: a closed
// hole is dark in its middle, an open one light, a half-closed one dark on the left only.
TEST_F(ChartTool, DrawsClosedHolesWhereTheHolesStringSays) {
    const std::string pdf = Out();
    // No instrument is given, so the tool must choose WhistleD by itself for the comparison below
    // to hold.
    ASSERT_EQ(Chart("--pdf " + Quoted(pdf) + " --paper letter").exitCode, 0);
    constexpr double kScale = 2;  // 144 dots per inch: two pixels a point
    const std::string prefix = (folder_.Path() / "page").string();
    // Page 2 is the first page of notes. With -singlefile the output is the prefix plus ".ppm",
    // without a page number.
    ASSERT_EQ(RunProgram("pdftoppm -r 144 -f 2 -l 2 -singlefile " + Quoted(pdf) + " " + Quoted(prefix)).exitCode, 0);
    const std::optional<Picture> page = ReadPpm(prefix + ".ppm");
    ASSERT_TRUE(page);

    const Flute* flute = catalogue_.Find("WhistleD");
    ASSERT_TRUE(flute);
    const ChartLayout layout(Paper::Letter);
    // Confirms the scale before any hole is looked up: Letter is 612 points wide, so the picture
    // must have 1224 pixels.
    EXPECT_EQ(page->width, static_cast<int>(std::lround(layout.width * kScale)));
    int halfHoles = 0;
    // Stops at the end of the page or of the notes, whichever comes first, since only one page was
    // rendered.
    for (int row = 0; row < layout.rowsPerPage && row < static_cast<int>(flute->notes.size()); ++row) {
        const Note& note = flute->notes[static_cast<std::size_t>(row)];
        for (std::size_t v = 0; v < note.noteVariants.size(); ++v) {
            // The holes string turned into one state for each of the six holes, in the order in
            // which the layout numbers them.
            const auto covers = HandPoses::Covers(note.noteVariants[v].holesIndexes);
            for (int hole = 0; hole < 6; ++hole) {
                // The layout works in points and the picture in pixels, so each position is
                // scaled. Each variant has its own column and each note its own row.
                const double x = layout.HoleX(static_cast<int>(v)) * kScale, y = layout.HoleY(row, hole) * kScale;
                // Half a radius to the side is well inside the circle, clear of both its outline
                // and the dividing line of a half-closed hole.
                const double off = ChartLayout::kHoleRadius * 0.5 * kScale;
                const int middle = page->Grey(x, y), left = page->Grey(x - off, y), right = page->Grey(x + off, y);
                const std::string where = note.name + " fingering " + std::to_string(v) + " hole " + std::to_string(hole);
                // Below 80 counts as dark and above 200 as light. The wide gap between them leaves
                // room for smoothed edges without accepting a grey fill.
                switch (covers[static_cast<std::size_t>(hole)]) {
                    case HandPoses::Cover::Closed:
                        EXPECT_LT(middle, 80) << where;
                        EXPECT_LT(right, 80) << where;
                        break;
                    case HandPoses::Cover::Half:
                        ++halfHoles;
                        // The middle is not tested for a half-closed hole, because the edge
                        // between dark and light runs through it.
                        EXPECT_LT(left, 80) << where;
                        EXPECT_GT(right, 200) << where;
                        break;
                    case HandPoses::Cover::Open:
                        EXPECT_GT(middle, 200) << where;
                        EXPECT_GT(left, 200) << where;
                        break;
                }
            }
        }
    }
    EXPECT_GT(halfHoles, 0) << "the first page shows no half hole; the check would not see one drawn wrong";
}

TEST_F(ChartTool, PaperFollowsTheLocaleUnlessAsked) {
    // The size is in points as pdfinfo prints it: 612 x 792 is Letter and 595.28 x 841.89 is A4.
    struct Case {
        std::string environment, arguments, size;
    } cases[] = {
        {"LC_ALL= LC_PAPER= LANG=en_US.UTF-8", "", "612 x 792"},
        {"LC_ALL= LC_PAPER=en_CA.UTF-8 LANG=de_DE.UTF-8", "", "612 x 792"},
        {"LC_ALL= LC_PAPER= LANG=fr_FR.UTF-8", "", "595.28 x 841.89"},
        {"LC_ALL=C LC_PAPER= LANG=", "", "595.28 x 841.89"},
        {"LC_ALL= LC_PAPER= LANG=en_US.UTF-8", "--paper A4", "595.28 x 841.89"},
    };
    for (const Case& c : cases) {
        // The same path each time, so every run after the first must also replace an existing
        // chart.
        const std::string pdf = Out();
        const ProgramRun run = Chart("--pdf " + Quoted(pdf) + " " + c.arguments, c.environment);
        ASSERT_EQ(run.exitCode, 0) << c.environment << run.output;
        EXPECT_NE(Words(Info(pdf)).find("Page size: " + c.size + " pts"), std::string::npos) << c.environment << " " << c.arguments;
    }
    // The country decides, and what follows "@" or "." is ignored: MX gives Letter and GB gives
    // A4. A locale without a country falls back to A4.
    EXPECT_EQ(PaperForLocale("es_MX@euro"), Paper::Letter);
    EXPECT_EQ(PaperForLocale("en_GB.UTF-8"), Paper::A4);
    EXPECT_EQ(PaperForLocale(""), Paper::A4);
}

// Bad input: exit 2, a message naming what is wrong, and no file left behind, not even a
// temporary one; an existing chart at the path is kept as it was.
TEST_F(ChartTool, BadInputNamesTheFaultAndLeavesNoFile) {
    const fs::path existing = folder_.Path() / "kept.pdf";
    std::ofstream(existing) << "old chart";
    // A folder at the output path can be neither replaced nor written to as a file, so the tool
    // must refuse it.
    const fs::path folderAsOutput = folder_.Path() / "a-folder";
    fs::create_directory(folderAsOutput);
    // The second member is text the message must contain. The last two cases leave out --pdf and
    // then its value, and both messages must name the option.
    struct Case {
        std::string arguments, named;
    } cases[] = {
        {"--pdf " + Quoted(existing.string()) + " --instrument Bagpipe", "\"Bagpipe\""},
        {"--pdf " + Quoted(existing.string()) + " --convention Klingon", "\"Klingon\""},
        {"--pdf " + Quoted(existing.string()) + " --language Latin", "\"Latin\""},
        {"--pdf " + Quoted(existing.string()) + " --paper A3", "\"A3\""},
        {"--pdf " + Quoted((folder_.Path() / "missing" / "chart.pdf").string()), "missing/chart.pdf"},
        {"--pdf " + Quoted(folderAsOutput.string()), "a-folder"},
        {"--instrument WhistleD", "--pdf"},
        {"--pdf", "--pdf"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Chart(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << c.arguments << "\n" << run.output;
    }
    // Listed after all the runs, so one look covers what any of them left. Sorting is needed
    // because a directory is read in no fixed order.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a-folder", "kept.pdf"}));
    std::ifstream in(existing);
    // Reads the raw characters, spaces included, so the comparison covers the whole file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old chart");
    // The listing above does not look inside folders, so the one used as output is checked
    // separately.
    EXPECT_TRUE(fs::is_empty(folderAsOutput));
}

}  // namespace
