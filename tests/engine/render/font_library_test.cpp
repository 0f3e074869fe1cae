// FontLibrary: every script the application shows gets a font that really has its glyphs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <tuple>

#include "engine/render/font_library.h"

namespace {
using namespace engine;

// Asks a FontLibrary for a face by family, weight and character, and checks that the chosen font
// really has the glyph. The same cases run against the system's fonts and against a fixed list of
// files, which LibraryFor builds as links to what the system library finds. Later tests cover bold
// faces made from a regular file, listed files that do not exist, and the closing of idle fonts.
// Faces are numbers, and -1 means that no font has the character.
struct FontCase {
    const char* what;
    FontFamily family;
    // A whole code point: the G clef, U+1D11E, would not fit into 16 bits.
    char32_t codepoint;
    const char* expectedFamily;  ///< nullptr: any font that has the glyph
};

/// The system's fonts through fontconfig (the desktop), and the list the browser edition ships,
/// here as links to the same system files under the names the page gives them.
enum class Finder { Fontconfig, Shipped };

FontLibrary& LibraryFor(Finder finder) {
    if (finder == Finder::Fontconfig) {
        // Built on first use and then shared by the cases that ask for it, so the returned
        // reference stays valid until the program ends.
        static FontLibrary system;
        return system;
    }
    struct Folder {
        std::filesystem::path path;
        // Removes the links and not the fonts, since remove_all does not follow symbolic links.
        // The error code keeps a failed removal from throwing out of a destructor.
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    // The lambda runs once, on the first request for the shipped list. Static objects are
    // destroyed in reverse order, so the folder, made before the library below, outlives it and
    // the links stay while the library may still read them.
    static const Folder folder{[] {
        // The process id keeps test programs that run at the same time out of each other's folder.
        const auto dir = std::filesystem::temp_directory_path() / ("ventage-fonts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        FontLibrary system;
        // The sample character decides which system file is linked: the face found for it supplies
        // the file, and name is what the link is called.
        const struct { const char* name; char32_t sample; bool bold; FontFamily family; } files[] = {
            {"DejaVuSans.ttf", U'V', false, FontFamily::Sans},
            {"DejaVuSans-Bold.ttf", U'V', true, FontFamily::Sans},
            {"wqy-microhei.ttc", U'笛', false, FontFamily::Sans},
            {"FreeSerif.ttf", U'\U0001D11E', false, FontFamily::Serif}};
        for (const auto& f : files) {
            std::error_code ec;
            // A link that cannot be made is passed over here; the missing font then shows in the
            // cases that need it.
            std::filesystem::create_symlink(system.File(system.FaceFor(f.family, f.bold, f.sample)), dir / f.name, ec);
        }
        return dir;
    }()};
    static FontLibrary shipped(std::make_unique<FixedFontFinder>(FixedFontFinder::ShippedFonts(folder.path.string())));
    return shipped;
}

class FontLibraryTest : public ::testing::TestWithParam<std::tuple<Finder, FontCase>> {};

TEST_P(FontLibraryTest, PicksAFontThatHasTheGlyph) {
    const auto& [finder, c] = GetParam();
    FontLibrary& fonts = LibraryFor(finder);
    const int face = fonts.FaceFor(c.family, false, c.codepoint);
    ASSERT_GE(face, 0) << c.what;
    if (c.expectedFamily) {
        EXPECT_EQ(fonts.FamilyName(face), c.expectedFamily) << c.what << " in " << fonts.File(face);
    }
    EXPECT_TRUE(fonts.ProvidesGlyph(face, c.codepoint)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Scripts, FontLibraryTest,
                         ::testing::Combine(::testing::Values(Finder::Fontconfig, Finder::Shipped),
                                            ::testing::Values(FontCase{"Latin", FontFamily::Sans, U'V', "DejaVu Sans"},
                                           FontCase{"Cyrillic", FontFamily::Sans, U'ж', "DejaVu Sans"},
                                           FontCase{"Chinese", FontFamily::Sans, U'笛', "WenQuanYi Micro Hei"},
                                           FontCase{"Chinese in serif text", FontFamily::Serif, U'法', "WenQuanYi Micro Hei"},
                                           FontCase{"G clef", FontFamily::Serif, U'\U0001D11E', "FreeSerif"},
                                           FontCase{"flat", FontFamily::Serif, U'♭', "FreeSerif"},
                                           FontCase{"sharp in sans text", FontFamily::Sans, U'♯', nullptr})),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, so the finder goes in front and other characters are
                             // replaced: "G clef" becomes Shipped_G_clef or System_G_clef.
                             std::string name = std::get<0>(info.param) == Finder::Shipped ? "Shipped_" : "System_";
                             name += std::get<1>(info.param).what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(FontLibraryShippedTest, BoldUsesTheBoldFileAndSynthesizesItWhereThereIsNone) {
    FontLibrary& fonts = LibraryFor(Finder::Shipped);
    const int latin = fonts.FaceFor(FontFamily::Sans, true, U'V');
    ASSERT_GE(latin, 0);
    EXPECT_NE(fonts.File(latin), fonts.File(fonts.FaceFor(FontFamily::Sans, false, U'V')));
    const int chinese = fonts.FaceFor(FontFamily::Sans, true, U'笛');
    ASSERT_GE(chinese, 0);
    EXPECT_EQ(fonts.File(chinese), fonts.File(fonts.FaceFor(FontFamily::Sans, false, U'笛')));
    EXPECT_NE(chinese, fonts.FaceFor(FontFamily::Sans, false, U'笛'));  // the same file, bold synthesized
}

TEST(FontLibraryShippedTest, MissingFilesAreLeftOutAndTheRestStillDraw) {
    // None of these paths exists, so the one usable font is the regular sans file added next. It
    // has to serve a serif request as well, and the Chinese character is left without a face.
    auto entries = FixedFontFinder::ShippedFonts("/nowhere");
    entries.push_back({LibraryFor(Finder::Shipped).File(LibraryFor(Finder::Shipped).FaceFor(FontFamily::Sans, false, U'V')),
                       "DejaVu Sans", false});
    FontLibrary fonts(std::make_unique<FixedFontFinder>(entries));
    EXPECT_EQ(fonts.FamilyName(fonts.FaceFor(FontFamily::Serif, false, U'V')), "DejaVu Sans");
    EXPECT_EQ(fonts.FaceFor(FontFamily::Sans, false, U'笛'), -1);
}

TEST(FontLibraryBoldTest, BoldOfAFontWithoutABoldWeightIsSynthesizedFromTheRegularOne) {
    FontLibrary fonts;
    const int regular = fonts.FaceFor(FontFamily::Sans, false, U'笛');
    const int bold = fonts.FaceFor(FontFamily::Sans, true, U'笛');
    ASSERT_GE(bold, 0);
    EXPECT_NE(bold, regular);
    EXPECT_EQ(fonts.File(bold), fonts.File(regular));
    // DejaVu has a real bold file.
    EXPECT_NE(fonts.File(fonts.FaceFor(FontFamily::Sans, true, U'V')), fonts.File(fonts.FaceFor(FontFamily::Sans, false, U'V')));
}

TEST(FontLibraryBoldTest, FontsUnusedForLongAreClosed) {
    // A library of its own, because fonts opened by other tests in a shared one would disturb the
    // counts.
    FontLibrary fonts;
    ASSERT_NE(fonts.Open(fonts.PrimaryFace(FontFamily::Sans, false), 20), nullptr);
    EXPECT_EQ(fonts.OpenFontCount(), 1u);
    // The font is not asked for again, so after three frames it has been idle for longer than the
    // 2 passed in and is closed.
    for (int i = 0; i < 3; ++i) fonts.EndFrame(2);
    EXPECT_EQ(fonts.OpenFontCount(), 0u);
}

}  // namespace
