// Every Listen text of every language fits its box on the 1080 × 1920 screen: the verdict in
// two lines of 360 × 60, the button labels on one line in their 124-wide labels.
#include <gtest/gtest.h>

#include "engine/render/text_raster.h"
#include "support/engine_fixture.h"

namespace {

// Renders each phrase with the text rasterizer and compares the bitmap's size with fixed pixel
// limits, so a translation that is too long fails with its language and text in the message.
class ListenPhrases : public testing_support::EngineTest {};

TEST_F(ListenPhrases, FitTheirBoxesInEveryLanguage) {
    const char* verdicts[] = {"Listen failed", "Listen flat", "Listen in tune", "Listen no microphone",
                              "Listen octave high", "Listen octave low", "Listen other note", "Listen refused",
                              "Listen sharp", "Listen too loud", "Listen waiting"};
    engine::FontLibrary fonts;
    engine::Localization& words = engine().localization();
    const auto languages = words.languageNames();
    // A seventh language stops the test here until this count is raised.
    ASSERT_EQ(languages.size(), 6u);
    for (const std::string& language : languages) {
        // The lookups below read the language set here, so it has to change before them.
        ASSERT_TRUE(words.SetLanguage(language));
        for (const char* key : verdicts) {
            std::string text = words.Text(key);
            // An empty phrase would pass the size limits unnoticed.
            ASSERT_FALSE(text.empty()) << language << " " << key;
            // The placeholder's three characters give way to a sharp/flat double name, so the
            // phrase is measured with a long note name in it.
            if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, "C#6 / Db6");
            engine::TextStyle style;
            style.bold = true;
            style.pixelSize = 25;
            style.wrapWidth = 360;
            const engine::TextBitmap bitmap = engine::RasterizeText(fonts, text, style);
            EXPECT_LE(bitmap.width, 360) << language << ": " << text;
            EXPECT_LE(bitmap.height, 62) << language << ": " << text;
        }
        for (const char* key : {"Listen", "Follow"}) {
            engine::TextStyle style;
            style.bold = true;
            // No wrap width is set, unlike for the verdicts, so the label's whole length counts
            // against the limit.
            style.pixelSize = 23;
            const engine::TextBitmap bitmap = engine::RasterizeText(fonts, words.Text(key), style);
            EXPECT_LE(bitmap.width, 124) << language << ": " << words.Text(key);
        }
    }
}

}  // namespace
