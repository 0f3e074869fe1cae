// FontLibrary: every script the application shows gets a font that really has its glyphs.
#include <gtest/gtest.h>

#include "engine/render/font_library.h"

namespace {
using namespace engine;

struct FontCase {
    const char* what;
    FontFamily family;
    char32_t codepoint;
    const char* expectedFamily;  ///< nullptr: any font that has the glyph
};

class FontLibraryTest : public ::testing::TestWithParam<FontCase> {
protected:
    static FontLibrary& fonts() {
        static FontLibrary library;
        return library;
    }
};

TEST_P(FontLibraryTest, PicksAFontThatHasTheGlyph) {
    const FontCase& c = GetParam();
    const int face = fonts().FaceFor(c.family, false, c.codepoint);
    ASSERT_GE(face, 0) << c.what;
    if (c.expectedFamily) {
        EXPECT_EQ(fonts().FamilyName(face), c.expectedFamily) << c.what << " in " << fonts().File(face);
    }
    EXPECT_TRUE(fonts().ProvidesGlyph(face, c.codepoint)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Scripts, FontLibraryTest,
                         ::testing::Values(FontCase{"Latin", FontFamily::Sans, U'V', "DejaVu Sans"},
                                           FontCase{"Cyrillic", FontFamily::Sans, U'ж', "DejaVu Sans"},
                                           FontCase{"Chinese", FontFamily::Sans, U'笛', "WenQuanYi Micro Hei"},
                                           FontCase{"Chinese in serif text", FontFamily::Serif, U'法', "WenQuanYi Micro Hei"},
                                           FontCase{"G clef", FontFamily::Serif, U'\U0001D11E', "FreeSerif"},
                                           FontCase{"flat", FontFamily::Serif, U'♭', "FreeSerif"},
                                           FontCase{"sharp in sans text", FontFamily::Sans, U'♯', nullptr}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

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
    FontLibrary fonts;
    ASSERT_NE(fonts.Open(fonts.PrimaryFace(FontFamily::Sans, false), 20), nullptr);
    EXPECT_EQ(fonts.OpenFontCount(), 1u);
    for (int i = 0; i < 3; ++i) fonts.EndFrame(2);
    EXPECT_EQ(fonts.OpenFontCount(), 0u);
}

}  // namespace
