// Every text a user sees comes from the phrase files, in all six languages: each language has
// every phrase of English, and each visible text of the shipped scenes, in each state a user
// reaches, is one of its language's phrases (or language-neutral: a note name of the
// catalogue, a number, a numeral, a sign, or a tune book's own words: titles and their lines). The texts also fit their boxes. The states are
// written to the build folder's screens/<language>-<state>.png, and the table of texts to
// screens/texts-<language>.txt.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "catalogue/note_naming.h"
#include "display/output_controller.h"
#include "engine/backend/headless_renderer.h"
#include "engine/render/font_library.h"
#include "engine/render/text_raster.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "mode3d/manager_3d_mode.h"
#include "scene/input_controller.h"
#include "scene/main_scene_controller.h"
#include "scene/scrolable_list.h"
#include "scenes/scenes.h"
#include "scenes/tunes_ui.h"
#include "services/rate_box.h"
#include "services/rate_box_conditions.h"
#include "support/engine_fixture.h"
#include "tunes/tune_book.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

const char* const kLanguages[] = {"English", "German", "French", "Spanish", "Russian", "Chinese"};

class PhraseFilesTest : public EngineTest {};

TEST_F(PhraseFilesTest, EveryLanguageHasEveryPhraseOfEnglish) {
    const Localization& words = engine().localization();
    EXPECT_THAT(words.languageNames(), ::testing::UnorderedElementsAreArray(kLanguages));
    ASSERT_NE(words.Phrases("English"), nullptr);
    EXPECT_GT(words.Phrases("English")->size(), 40u);
    for (const char* language : kLanguages) {
        EXPECT_THAT(words.MissingPhrases(language), ::testing::IsEmpty()) << language << " lacks these phrases";
        if (const auto* phrases = words.Phrases(language))
            for (const auto& [key, text] : *phrases) {
                EXPECT_FALSE(text.empty()) << language << ": '" << key << "' is empty";
                EXPECT_TRUE(words.Phrases("English")->count(key)) << language << ": '" << key << "' is not English's";
            }
    }
}

/// Whether a text has no letters of any script (digits, signs, the clef, arrows).
bool WithoutLetters(const std::string& text) {
    for (char32_t c : DecodeUtf8(text)) {
        const bool latin = (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0x24F);
        const bool cyrillic = c >= 0x400 && c <= 0x4FF;
        const bool cjk = (c >= 0x3040 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
        if (latin || cyrillic || cjk) return false;
    }
    return true;
}

struct SeenText {
    std::string state, object, text, fault;
};

class VisibleTextTest : public EngineTest, public ::testing::WithParamInterface<const char*> {
protected:
    void Start(bool edition3d) {
        platform_.SetPlatformName("Android");  // a platform with a store page, so the prompt can show
        Restart({}, GetParam());
        // A long-time user: the rating prompt's conditions are met.
        engine().settings().SetInt(RateBoxConditions::launchCountKey, 10);
        engine().settings().SetString(RateBoxConditions::firstLaunchKey, "0");
        engine().SetScreenSize({1080, 1920});
        scenes::RegisterScenes(engine(), {edition3d});
        engine().LoadScene(scenes::FirstScene());
        Frames(130 + 70);  // the first scene's two seconds, the main scene, its banner a second later
        main = engine().FindObjectOfType<MainSceneController>();
        ASSERT_NE(main, nullptr);
        // A tune's title and its rhythm, key and origin are the ABC file's words, as a title is.
        if (const auto* book = engine().FindObjectOfType<tunes::TuneBook>())
            for (const auto& tune : book->tunes) {
                tuneTexts.insert(tune->title);
                tuneTexts.insert(scenes::TuneAbout(*tune));
            }
        for (const Flute& flute : main->flutes)
            for (const Note& note : flute.notes)
                for (const NamingConventionProperty& naming : main->namingProperties) {
                    // The display writes "G#5 / Ab5" on two lines.
                    const std::string name = NameNote(naming, &flute, note, false).text;
                    noteNames.insert(name);
                    for (std::size_t start = 0, end; start <= name.size(); start = end + 3) {
                        end = name.find(" / ", start);
                        if (end == std::string::npos) end = name.size();
                        noteNames.insert(name.substr(start, end - start));
                    }
                }
    }

    /// A text is the language's: a phrase, a phrase and a number ("Fingering 2"), a phrase
    /// with its {0}, {1} filled by numbers ("Fingering 2 of 3"), a note name of the catalogue,
    /// a numeral of the camera stations, or no letters at all; a text of several lines, each
    /// line one of these ("Fingering 2 of 2" and the fingering's reason).
    std::string Fault(const std::string& text) {
        const auto* phrases = engine().localization().Phrases(GetParam());
        if (!phrases) return "the language has no phrases";
        if (LineFits(text, *phrases)) return {};
        std::istringstream lines(text);
        bool allFit = true;
        for (std::string line; std::getline(lines, line);) allFit = allFit && LineFits(line, *phrases);
        if (allFit) return {};
        return "not a phrase of " + std::string(GetParam());
    }
    template <class Phrases>
    bool LineFits(const std::string& text, const Phrases& phrases) const {
        for (const auto& [key, value] : phrases) {
            if (text == value) return true;
            if (text.rfind(value, 0) == 0 && WithoutLetters(text.substr(value.size()))) return true;
            if (FilledWithNumbers(value, text)) return true;
        }
        static const std::set<std::string> numerals{"I", "II", "III", "IV", "V", "VI", "VII"};
        return numerals.count(text) || WithoutLetters(text) || noteNames.count(text) || tuneTexts.count(text);
    }
    /// `text` is `phrase` with each "{n}" replaced by a run of digits.
    static bool FilledWithNumbers(const std::string& phrase, const std::string& text) {
        if (phrase.find('{') == std::string::npos) return false;
        std::size_t p = 0, t = 0;
        while (p < phrase.size()) {
            if (phrase[p] == '{') {
                const std::size_t close = phrase.find('}', p);
                if (close == std::string::npos) return false;
                const std::size_t digits = t;
                while (t < text.size() && text[t] >= '0' && text[t] <= '9') ++t;
                if (t == digits) return false;
                p = close + 1;
            } else if (t < text.size() && text[t] == phrase[p]) {
                ++p;
                ++t;
            } else {
                return false;
            }
        }
        return t == text.size();
    }

    /// Whether the text, fitted as the renderer fits it, stays inside its box (at the reference
    /// screen, where a canvas unit is a pixel).
    std::string Overflow(const Text& t) {
        const RectTransform* rt = t.rectTransform();
        if (!rt) return {};
        const Rect r = rt->rect();
        TextStyle style;
        style.family = t.font;
        style.bold = t.bold;
        style.lineSpacing = t.lineSpacing;
        style.alignment = t.alignment;
        style.wrapWidth = t.wrap ? static_cast<int>(r.width) : 0;
        const glm::vec2 box{std::abs(r.width), std::abs(r.height)};
        const auto measure = [&](int size) {
            style.pixelSize = size;
            const TextBitmap b = RasterizeText(fonts, t.text(), style);
            return glm::ivec2(b.width, b.height);
        };
        const int size = FitTextSize(static_cast<int>(std::lround(t.fontSize())),
                                     static_cast<int>(std::lround(t.minFontSize)), box, measure);
        const glm::ivec2 block = measure(size);
        if (block.x > box.x + 2) return "wider than its box (" + std::to_string(block.x) + " > " + std::to_string(int(box.x)) + ")";
        return {};
    }

    /// Walks the visible texts of this state into the table, and writes the state's picture.
    void Look(const std::string& state) {
        Frames(1);
        for (Text* t : engine().FindObjectsOfType<Text>()) {
            if (t->text().empty() || t->color().a <= 0) continue;
            std::string fault = Fault(t->text());
            if (fault.empty()) fault = Overflow(*t);
            std::string path = t->gameObject().name();
            for (const GameObject* p = t->gameObject().parent(); p; p = p->parent()) path = p->name() + "/" + path;
            seen.push_back({state, path, t->text(), fault});
        }
        std::filesystem::create_directories("screens");
        if (auto frame = RenderToTexture(engine()))
            frame->SavePng("screens/" + std::string(GetParam()) + "-" + state + ".png");
    }

    void ExpectAllTheLanguages(const std::string& edition) {
        std::ofstream table("screens/texts-" + std::string(GetParam()) + "-" + edition + ".txt");
        for (const SeenText& s : seen) {
            table << s.state << "\t" << s.object << "\t" << s.text << "\t" << (s.fault.empty() ? "ok" : s.fault) << "\n";
            EXPECT_EQ(s.fault, "") << "[" << s.state << "] " << s.object << ": \"" << s.text << "\"";
        }
    }

    MainSceneController* main = nullptr;
    std::set<std::string> noteNames;
    std::set<std::string> tuneTexts;
    std::vector<SeenText> seen;
    FontLibrary fonts;
};

TEST_P(VisibleTextTest, EveryStateOfTheMainScreenSpeaksTheLanguage) {
    Start(false);
    auto* input = main->GetComponent<InputController>();
    auto* output = main->GetComponent<OutputController>();
    auto* courses = engine().FindObjectOfType<ScrolableList>();
    ASSERT_NE(courses, nullptr);
    Look("main");
    input->OnBtnFingeringClick();
    Look("instruments");
    input->OnBtnFingeringClick();
    input->OnBtnNamingClick();
    Look("names");
    input->OnBtnNamingClick();
    courses->ChangeActiveState();
    Look("courses");
    courses->ChangeActiveState();
    // Pages other features add, by the names the main screen's controls agree on: each is
    // opened by its button when the scene has it, looked at, and put away.
    for (const auto& [button, page] : {std::pair{"btnOrnaments", "OrnamentsPage"}, {"btnTunes", "TunesPage"}}) {
        GameObject* open = GameObject::Find(button);
        if (!open || !open->GetComponent<Button>()) continue;
        open->GetComponent<Button>()->Press();
        Look(page);
        if (GameObject* shown = GameObject::Find(page)) shown->SetActive(false);
    }
    // A note with other fingerings shows their panel and its label ("Fingering 2").
    ASSERT_NE(main->currentFlute, nullptr);
    for (const Note& note : main->currentFlute->notes)
        if (note.noteVariants.size() > 1) {
            main->SetNoteByName(note.name);
            break;
        }
    main->NextVariant();
    Look("variants");
    output->ShowHidePiano();
    Look("piano");
    output->ShowHidePiano();
    Frames(60 * 10);  // the rating prompt, ten seconds after the main scene's start
    auto* prompt = engine().FindObjectOfType<RateBox>();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(prompt->shown());
    Frames(30);  // faded in
    Look("rating");
    ExpectAllTheLanguages("2d");
}

TEST_P(VisibleTextTest, The3dEditionSpeaksTheLanguage) {
    Start(true);
    Look("3d");
    // The stations' labels: the numerals, then the translated "Free".
    Manager3dMode* mode = Manager3dMode::Instance();
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(mode->buttonPanorama.get(), nullptr);
    for (int i = 0; i < 7; ++i) mode->buttonPanorama->Press();
    Look("3d-free");
    ExpectAllTheLanguages("3d");
}

INSTANTIATE_TEST_SUITE_P(Languages, VisibleTextTest, ::testing::ValuesIn(kLanguages));

}  // namespace
