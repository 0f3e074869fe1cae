// TextTranslator: a phrase key authored in a text becomes its translation on the first frame.
#include <gmock/gmock.h>

#include "engine/ui/text.h"
#include "services/text_translator.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

class TextTranslatorTest : public EngineTest {
protected:
    TextTranslatorTest() {
        engine().localization().AddLanguage({"English", "en", {{"Fingering", "Fingering chart"}}});
        engine().localization().AddLanguage({"Russian", "ru", {{"Fingering", "Аппликатура"}}});
        engine().localization().SetLanguage("English");
    }
    Text& Translated(const std::string& authored, bool besideOnly) {
        Engine::BuildScope scope(engine());
        auto& go = GameObject::Create("label");
        auto& text = go.AddComponent<Text>();
        text.SetText(authored);
        auto& translator = go.AddComponent<TextTranslator>();
        if (!besideOnly) translator.textToTranslate = &text;
        return text;
    }
};

TEST_F(TextTranslatorTest, TranslatesOnTheFirstFrameAndOnlyThen) {
    struct Case {
        const char* authored;
        bool besideOnly;  // the Text found beside the translator, not set in the scene
        const char* shown;
    };
    for (const Case c : {Case{"Fingering", false, "Fingering chart"}, Case{"Fingering", true, "Fingering chart"},
                         Case{"No such phrase", false, ""}}) {
        Text& text = Translated(c.authored, c.besideOnly);
        EXPECT_EQ(text.text(), c.authored);
        Frames(1);
        EXPECT_EQ(text.text(), c.shown) << c.authored;
    }
    // A later change of language leaves translated texts alone.
    Text& text = Translated("Fingering", false);
    Frames(1);
    engine().localization().SetLanguage("Russian");
    Frames(2);
    EXPECT_EQ(text.text(), "Fingering chart");
}

}  // namespace
