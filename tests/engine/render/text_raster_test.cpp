// Text rasterizing: real glyphs for every script, lines, wrapping, and UTF-8 decoding.
#include <gmock/gmock.h>

#include <string>

#include "engine/render/text_raster.h"

namespace {
using namespace engine;
using ::testing::ElementsAre;

class TextRasterTest : public ::testing::Test {
protected:
    static FontLibrary& fonts() {
        static FontLibrary library;
        return library;
    }
    static TextBitmap Draw(const std::string& text, int pixelSize = 40, int wrapWidth = 0,
                           FontFamily family = FontFamily::Sans) {
        TextStyle style;
        style.family = family;
        style.pixelSize = pixelSize;
        style.wrapWidth = wrapWidth;
        return RasterizeText(fonts(), text, style);
    }
    static int Inked(const TextBitmap& b) {
        int n = 0;
        for (auto c : b.coverage) n += c > 128;
        return n;
    }
};

// A missing glyph is drawn as the same box whatever the character: four different characters
// that come out as four different, inked pictures are real glyphs.
TEST_F(TextRasterTest, ChineseCharactersAreDrawnAsTheirOwnGlyphs) {
    const char* characters[] = {"笛", "子", "指", "法"};
    std::vector<TextBitmap> drawn;
    for (const char* c : characters) {
        drawn.push_back(Draw(c));
        ASSERT_FALSE(drawn.back().empty()) << c;
        EXPECT_GT(Inked(drawn.back()), 40) << c;
        EXPECT_EQ(fonts().FamilyName(drawn.back().faces.at(0)), "WenQuanYi Micro Hei") << c;
    }
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_NE(drawn[i].coverage, drawn[j].coverage) << characters[i] << " and " << characters[j];
}

TEST_F(TextRasterTest, MixedScriptsSplitIntoRunsOfTheFontsThatHaveThem) {
    const TextBitmap line = Draw("Ventage — Вентаж — 笛子指法");
    ASSERT_EQ(line.faces.size(), 2u);
    EXPECT_EQ(fonts().FamilyName(line.faces[0]), "DejaVu Sans");
    EXPECT_EQ(fonts().FamilyName(line.faces[1]), "WenQuanYi Micro Hei");
    // The Chinese run sits on the same line, to the right: ink in the last fifth of the width.
    int rightInk = 0;
    for (int y = 0; y < line.height; ++y)
        for (int x = line.width * 4 / 5; x < line.width; ++x) rightInk += line.coverage[y * line.width + x] > 128;
    EXPECT_GT(rightInk, 40);
}

TEST_F(TextRasterTest, MusicSignsComeFromTheSerifFont) {
    const TextBitmap staff = Draw("𝄞 ♯ ♭", 60, 0, FontFamily::Serif);
    ASSERT_EQ(staff.faces.size(), 1u);
    EXPECT_EQ(fonts().FamilyName(staff.faces[0]), "FreeSerif");
    EXPECT_GT(Inked(staff), 100);
}

TEST_F(TextRasterTest, NewlinesStackLinesAndWrappingKeepsWithinTheWidth) {
    const TextBitmap one = Draw("fingering");
    const TextBitmap two = Draw("fingering\nfingering");
    EXPECT_EQ(two.width, one.width);
    EXPECT_GT(two.height, one.height * 3 / 2);

    const TextBitmap wrapped = Draw("close the holes one by one", 40, 200);
    EXPECT_LE(wrapped.width, 200);
    EXPECT_GT(wrapped.height, one.height * 2);
    // Chinese has no spaces and still breaks.
    const TextBitmap chinese = Draw("笛子指法笛子指法笛子指法", 40, 130);
    EXPECT_LE(chinese.width, 130);
    EXPECT_GT(chinese.height, one.height * 2);
}

TEST_F(TextRasterTest, NothingToDrawGivesAnEmptyBitmap) {
    EXPECT_TRUE(Draw("").empty());
    EXPECT_TRUE(Draw("\n\n").empty());
    EXPECT_TRUE(Draw("text", 0).empty());
}

// Text from outside (a note name, a phrase) can be of any length: what is drawn is bounded.
TEST_F(TextRasterTest, LongTextsAreCutToBoundedBitmapsWithAnEllipsis) {
    const std::string ellipsis = "\xE2\x80\xA6";
    std::string manyLines;
    for (int i = 0; i < 3000; ++i) manyLines += "line\n";
    struct Case {
        const char* what;
        std::string text;
        int wrapWidth;
    };
    const Case cases[] = {
        {"one line of 300 000 characters", std::string(300000, 'D'), 0},
        {"five megabytes wrapped into lines", std::string(5u << 20, 'x'), 900},
        {"thousands of short lines", manyLines, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextBitmap b = Draw(c.text, 76, c.wrapWidth);
        ASSERT_FALSE(b.empty());
        EXPECT_TRUE(b.elided);
        EXPECT_LE(b.width, kMaxTextSide);
        EXPECT_LE(b.height, kMaxTextSide);
    }
    bool elided = true;
    EXPECT_EQ(LimitText("D5", elided), "D5");
    EXPECT_FALSE(elided);
    const std::string cut = LimitText(std::string(kMaxLineCharacters + 5, 'a') + "\nnext", elided);
    EXPECT_TRUE(elided);
    EXPECT_EQ(cut, std::string(kMaxLineCharacters, 'a') + ellipsis + "\nnext");  // the next line stays
    EXPECT_FALSE(Draw("D5").elided);
}

TEST(DecodeUtf8Test, InvalidBytesBecomeReplacementCharacters) {
    EXPECT_THAT(DecodeUtf8("aж笛𝄞"), ElementsAre(U'a', U'ж', U'笛', U'\U0001D11E'));
    EXPECT_THAT(DecodeUtf8("a\xFF" "b"), ElementsAre(U'a', 0xFFFD, U'b'));
    EXPECT_THAT(DecodeUtf8("\xE7\xAC"), ElementsAre(0xFFFD, 0xFFFD));         // cut short
    EXPECT_THAT(DecodeUtf8("\xC0\xAF"), ElementsAre(0xFFFD, 0xFFFD));         // overlong "/"
    EXPECT_THAT(DecodeUtf8("\xED\xA0\x80"), ElementsAre(0xFFFD, 0xFFFD, 0xFFFD));  // surrogate
}

// The words a fitted, wrapped text keeps whole; Chinese breaks between characters instead.
TEST_F(TextRasterTest, UnbreakableWordsAreTheSpacedWordsWithoutChinese) {
    EXPECT_THAT(UnbreakableWords("Nombres de notas"), ElementsAre("Nombres", "de", "notas"));
    EXPECT_THAT(UnbreakableWords("Инструменты"), ElementsAre("Инструменты"));
    EXPECT_THAT(UnbreakableWords("  two\nlines "), ElementsAre("two", "lines"));
    EXPECT_TRUE(UnbreakableWords("音名 乐器").empty());
    EXPECT_TRUE(UnbreakableWords("").empty());
}

}  // namespace
