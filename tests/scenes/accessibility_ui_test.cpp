// The main screen's accessibility on the shipped scenes: the fingering in words, the mirrored
// and the high-contrast screens as drawn, the keyboard (notes, fingerings, play, the focus ring,
// Enter) and the printed chart. Screens are written to the build folder's screens/.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "accessibility/accessibility_controller.h"
#include "accessibility/fingering_description.h"
#include "accessibility/focus_ring.h"
#include "accessibility/settings_page.h"
#include "audio/audio_controller.h"
#include "catalogue/scratch_folder.h"
#include "engine/backend/headless_renderer.h"
#include "engine/core/engine.h"
#include "engine/platform/settings.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "frame/singleton.h"
#include "display/output_controller.h"
#include "scene/input_controller.h"
#include "scene/main_scene_controller.h"
#include "support/main_scene_fixture.h"
#include "support/run_program.h"

namespace {
using namespace engine;

// Runs the shipped scenes headlessly and checks accessibility from outside, through key events,
// object state and rendered pixels. Each test calls Start first, which loads the scenes and fills
// the four pointers the helpers and tests share. A typical check changes one option, lets a frame
// pass through Shot or Frames, then compares objects or screenshots with the state before. Points
// are given in canvas units and turned into texture pixels by At, so positions follow the layout
// rather than fixed pixels.
class AccessibilityScreen : public testing_support::ShippedScenesTest {
protected:
    // Can run again after Restart in the same test; it then looks up all four objects afresh,
    // because the earlier pointers belong to the scenes that were torn down.
    void Start() {
        StartShippedScenes({540, 960});
        Frames(300);  // the opening title fades out
        main = engine().FindObjectOfType<MainSceneController>();
        access = engine().FindObjectOfType<AccessibilityController>();
        page = engine().FindObjectOfType<SettingsPage>();
        ring = engine().FindObjectOfType<FocusRing>();
        ASSERT_TRUE(main && access && page && ring);
    }
    // The frame run first lets a change made just before the call reach the layout and the
    // picture. The folder is relative to the working directory. A failed render is reported and
    // returned as null, so callers assert the result before reading pixels.
    std::shared_ptr<Texture> Shot(const std::string& name) {
        Frames(1);
        auto frame = RenderToTexture(engine());
        EXPECT_NE(frame, nullptr);
        std::filesystem::create_directories("screens");
        if (frame) frame->SavePng("screens/" + name + ".png");
        return frame;
    }
    // Screen y counts up from the bottom while texture rows count down from the top, hence the
    // flip. On the 540 x 960 screen, where a canvas unit is half a pixel, (0, -300) is screen
    // (270, 330) and so row 960 - 1 - 330 = 629.
    glm::ivec2 Pixel(const Texture& t, glm::vec2 canvasPoint) {
        const glm::vec2 s = Canvas::AllCanvases().front()->CanvasToScreen(canvasPoint);
        return {static_cast<int>(s.x), t.height() - 1 - static_cast<int>(s.y)};
    }
    glm::u8vec4 At(const Texture& t, glm::vec2 canvasPoint) {
        const glm::ivec2 p = Pixel(t, canvasPoint);
        return t.GetPixel(p.x, p.y);
    }
    // The name must belong to an active object with a RectTransform, since the lookup skips
    // inactive objects and the result is dereferenced.
    RectTransform& Named(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<RectTransform>();
    }
    // Corners 0 and 2 are diagonally opposite, so their midpoint stays the centre even when the
    // object is mirrored by a negative scale.
    glm::vec2 Centre(const std::string& name) {
        const auto corners = Named(name).CanvasCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    // The press and the release each get their own frame, so the key is up again before the next
    // call and repeated calls count as separate presses.
    void Key(KeyCode key) {
        input().KeyDown(key);
        Frames(1);
        input().KeyUp(key);
        Frames(1);
    }
    // Builds the expected text anew from the current note, variant and language on each call.
    // Comparing it with the screen therefore shows that the label keeps up with the state, not
    // that the wording itself is right.
    std::string Description() {
        const engine::Localization& words = engine().localization();
        const Note* note = main->CurrentNote();
        return DescribeFingering(main->GetNoteLabel(note->name).text,
                                 note->noteVariants[static_cast<std::size_t>(main->currentVariantIndex)].holesIndexes,
                                 [&words](const std::string& key) { return words.Text(key); });
    }

    // None of these pointers is owned here; they are valid only until the next Restart.
    MainSceneController* main = nullptr;
    AccessibilityController* access = nullptr;
    SettingsPage* page = nullptr;
    FocusRing* ring = nullptr;
};

TEST_F(AccessibilityScreen, TheDescriptionTellsTheCurrentFingering) {
    Start();
    auto* text = GameObject::Find("Chart")->FindChild("txtFingeringDescription");  // Find sees active objects only
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->activeSelf());
    access->SetDescribeFingering(true);
    Frames(1);
    ASSERT_TRUE(text->activeSelf());
    EXPECT_EQ(text->GetComponent<Text>()->text(), Description());
    // Checks the content independently of the exact comparison above, which two equally empty
    // strings would also pass.
    EXPECT_NE(Description().find(main->GetNoteLabel(main->CurrentNote()->name).text + ": "), std::string::npos);

    main->NextNote(false);
    Frames(1);
    EXPECT_EQ(text->GetComponent<Text>()->text(), Description()) << "follows the note";
    // The language changes while the description is showing, so the text has to be rebuilt without
    // a note change or a reload.
    ASSERT_TRUE(engine().localization().SetLanguage("Russian"));
    Frames(1);
    EXPECT_EQ(text->GetComponent<Text>()->text(), Description()) << "follows the language";
    Shot("accessibility-description");

    access->SetDescribeFingering(false);
    Frames(1);
    EXPECT_FALSE(text->activeSelf());
}

// The fingering picture of the left-handed view is the right-handed one mirrored about its own
// centre, pixel for pixel; the rest of the screen does not move.
TEST_F(AccessibilityScreen, LeftHandedMirrorsTheInstrumentAndThePicture) {
    Start();
    auto normal = Shot("accessibility-right-handed");
    access->SetLeftHanded(true);
    auto mirrored = Shot("accessibility-left-handed");
    ASSERT_TRUE(normal && mirrored);
    const auto photo = Named("Photo").CanvasCorners();
    // Half runs from the centre to corner 2, so the fractions below address the picture whatever
    // its size.
    const glm::vec2 centre = (photo[0] + photo[2]) * 0.5f, half = (photo[2] - photo[0]) * 0.5f;
    int differ = 0, samples = 0, unlike = 0;
    // The steps add up in float, so rounding decides whether the 0.9 end is sampled. The limits
    // below scale with the count: 152 samples allow 3 unlike points and need at least 16 that
    // differ.
    for (float fy = -0.9f; fy <= 0.9f; fy += 0.1f)
        for (float fx = 0.1f; fx <= 0.9f; fx += 0.1f) {
            const glm::vec2 left = centre + glm::vec2(-fx * half.x, fy * half.y);
            const glm::vec2 right = centre + glm::vec2(fx * half.x, fy * half.y);
            // A point left of centre in the normal shot must reappear at the same distance right
            // of centre in the mirrored one. The conversion to three components drops alpha.
            const glm::ivec3 a = glm::ivec3(At(*normal, left)), b = glm::ivec3(At(*mirrored, right));
            ++samples;
            // The three channel differences are summed: (200, 180, 160) against (190, 170, 150)
            // gives 30 and counts as alike.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++unlike;
            // The control compares both sides of the normal shot with each other. On a symmetric
            // picture the mirror check would pass even if nothing had been flipped.
            const glm::ivec3 c = glm::ivec3(At(*normal, right));
            if (std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b) > 60) ++differ;
        }
    EXPECT_LE(unlike, samples / 40) << "of " << samples << " points, mirrored (a pixel's rounding may differ at an edge)";
    EXPECT_GT(differ, samples / 10) << "the picture is not symmetric, so the check sees a mirror";
    EXPECT_LT(Named("Flute").transform().localScale().x, 0);
    // An exact match at a point outside the picture shows that this part of the screen was not
    // mirrored along with it.
    EXPECT_EQ(At(*normal, Centre("btnPlay")), At(*mirrored, Centre("btnPlay")));
    EXPECT_LT(Named("Photo").transform().localScale().x, 0);

    access->SetLeftHanded(false);
    Frames(1);
    EXPECT_GT(Named("Photo").transform().localScale().x, 0);
}

TEST_F(AccessibilityScreen, HighContrastIsBlackWhiteAndYellowAndComesBack) {
    Start();
    auto normal = Shot("accessibility-normal");
    access->SetHighContrast(true);
    auto contrast = Shot("accessibility-high-contrast");
    ASSERT_TRUE(normal && contrast);
    // Each point is read in all three shots, so it must fall on the same element with the contrast
    // on and off. Offsets are canvas units from an element's centre: (-70, 60) is 35 pixels left
    // and 30 up on this screen.
    struct Case {
        std::string what;
        glm::vec2 point;
        glm::ivec3 expected;
    } cases[] = {
        {"paper", {0, -300}, {0, 0, 0}},
        {"the top bar's button", Centre("TopBar 2D") + glm::vec2(-490, 40), {255, 212, 0}},
        {"the play button", Centre("btnPlay") + glm::vec2(-70, 60), {255, 212, 0}},
        {"the note's card", Centre("btnCurrentNote") + glm::vec2(-150, 70), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const glm::ivec3 got = glm::ivec3(At(*contrast, c.point));
        // The tolerance is on the summed difference: (245, 205, 5) against (255, 212, 0) gives 10
        // + 7 + 5 = 22 and passes.
        EXPECT_LE(std::abs(got.r - c.expected.r) + std::abs(got.g - c.expected.g) + std::abs(got.b - c.expected.b), 30)
            << c.what << ": " << got.r << "," << got.g << "," << got.b;
        // Without this, a point that already had the expected colour would pass although the
        // option did nothing there.
        EXPECT_NE(glm::ivec3(At(*normal, c.point)), got) << c.what << " changed";
    }
    // The note's name is drawn white on black: its card holds white pixels now, none before.
    const auto card = Named("btnCurrentNote").CanvasCorners();
    int white = 0;
    // A step of 4 canvas units is 2 pixels here, fine enough to land on the strokes of the
    // letters.
    for (float x = card[0].x; x < card[2].x; x += 4)
        for (float y = card[0].y; y < card[2].y; y += 4) {
            const glm::u8vec4 p = At(*contrast, {x, y});
            // The condition adds 1 for a nearly white pixel and 0 otherwise.
            white += p.r > 230 && p.g > 230 && p.b > 230;
        }
    EXPECT_GT(white, 20);

    access->SetHighContrast(false);
    auto back = Shot("accessibility-normal-again");
    for (const Case& c : cases) EXPECT_EQ(At(*back, c.point), At(*normal, c.point)) << c.what << " restored";
}

TEST_F(AccessibilityScreen, TheChoicesAreStoredAndComeBackAtTheNextStart) {
    Start();
    // The toggles are found by name among active objects, so the page has to be open before the
    // loop.
    page->Open();
    Frames(1);
    for (const char* name : {"togDescribeFingering", "togLeftHanded", "togHighContrast"}) {
        Toggle* toggle = GameObject::Find(name)->GetComponent<Toggle>();
        // Starting from off makes SetIsOn a real change, and shows that the stored values come
        // from this test.
        ASSERT_FALSE(toggle->isOn()) << name;
        toggle->SetIsOn(true);
    }
    EXPECT_EQ(engine().settings().GetInt(AccessibilityOptions::LEFT_HANDED_KEY), 1);
    // The new start has only the stored settings to go by, so the options, the description, the
    // mirrored picture and the toggle are each checked again.
    Restart();
    Start();
    EXPECT_EQ(access->options(), (AccessibilityOptions{true, true, true}));
    EXPECT_TRUE(GameObject::Find("Chart")->FindChild("txtFingeringDescription")->activeSelf());
    EXPECT_LT(Named("Photo").transform().localScale().x, 0);
    page->Open();
    Frames(1);
    EXPECT_TRUE(GameObject::Find("togHighContrast")->GetComponent<Toggle>()->isOn()) << "the page shows the stored choice";
    EXPECT_TRUE(GameObject::Find("togHighContrast")->FindChild("Box")->FindChild("Check")->activeSelf());
}

TEST_F(AccessibilityScreen, ArrowsStepNotesAndFingeringsAndSpacePlays) {
    Start();
    const std::string first = main->CurrentNote()->name;
    Key(KeyCode::Up);
    EXPECT_NE(main->CurrentNote()->name, first);
    Key(KeyCode::Down);
    EXPECT_EQ(main->CurrentNote()->name, first);
    // With a single fingering, Right could not reach index 1 and the steps below would prove
    // nothing.
    ASSERT_GT(main->CurrentNote()->noteVariants.size(), 1u) << "the first note shown has two fingerings";
    Key(KeyCode::Right);
    EXPECT_EQ(main->currentVariantIndex, 1);
    Key(KeyCode::Left);
    EXPECT_EQ(main->currentVariantIndex, 0);

    AudioController* audio = Singleton<AudioController>::Instance();
    ASSERT_NE(audio, nullptr);
    Frames(180);  // the note played by stepping has ended
    // Silence must be certain before Space is pressed, otherwise sound left over from stepping
    // would satisfy the last check.
    ASSERT_FALSE(audio->IsPlaying());
    Key(KeyCode::Space);
    EXPECT_TRUE(audio->IsPlaying());
}

// Tab goes through the controls in reading order with the ring drawn around each; Enter
// presses; an open page keeps the focus among its own controls.
TEST_F(AccessibilityScreen, TabMovesAVisibleFocusRingAndEnterPresses) {
    Start();
    // Reached through its parent because the ring is inactive until something has focus.
    auto* ringObject = GameObject::Find("Canvas")->FindChild("FocusRing");
    ASSERT_NE(ringObject, nullptr);
    EXPECT_FALSE(ringObject->activeSelf());
    // Taken while no page is open; the pointers serve as the expected tab order below.
    const std::vector<Selectable*> controls = ring->Controls();
    ASSERT_GT(controls.size(), 8u);
    EXPECT_EQ(controls.front()->gameObject().name(), "btnFingering");  // the top bar's first button

    auto plain = Shot("accessibility-no-focus");
    Key(KeyCode::Tab);
    ASSERT_EQ(ring->focused(), controls[0]);
    Key(KeyCode::Tab);
    ASSERT_EQ(ring->focused(), controls[1]);
    auto focused = Shot("accessibility-focus");
    ASSERT_TRUE(ringObject->activeSelf());
    // The ring is drawn just outside the control: on its left edge the pixels changed to the ring's.
    const auto corners = controls[1]->GetComponent<RectTransform>()->CanvasCorners();
    // Corners 0 and 1 are the ends of the left edge, so this is its middle, moved 8 canvas units
    // (4 pixels) outwards to where the ring is drawn.
    const glm::vec2 leftEdge{corners[0].x - 8, (corners[0].y + corners[1].y) / 2};
    EXPECT_NE(At(*plain, leftEdge), At(*focused, leftEdge));
    EXPECT_EQ(glm::ivec3(At(*focused, leftEdge)), glm::ivec3(0xD6, 0x00, 0x8F));
    // Shift stays down across both frames of Key, so the Tab press is seen together with it.
    input().KeyDown(KeyCode::LeftShift);
    Key(KeyCode::Tab);
    input().KeyUp(KeyCode::LeftShift);
    Frames(1);
    EXPECT_EQ(ring->focused(), controls[0]) << "Shift+Tab goes back";

    // Tab on to the settings button, and press it with Enter.
    for (std::size_t i = 0; i < controls.size() && ring->focused()->gameObject().name() != "btnSettings"; ++i) Key(KeyCode::Tab);
    ASSERT_EQ(ring->focused()->gameObject().name(), "btnSettings");
    Key(KeyCode::Return);
    ASSERT_TRUE(page->IsOpen());
    EXPECT_EQ(ring->focused(), nullptr) << "the page covers the button that opened it";
    EXPECT_FALSE(ringObject->activeSelf());
    GameObject* pageRoot = GameObject::Find("SettingsPage");
    for (Selectable* s : ring->Controls()) {
        bool inPage = false;
        // Climbs from the control through its parents to the root; meeting the page anywhere on
        // the way counts as being inside it.
        for (GameObject* o = &s->gameObject(); o; o = o->parent()) inPage |= o == pageRoot;
        EXPECT_TRUE(inPage) << s->gameObject().name() << " is not on the open page";
    }
    // Nothing has focus just after the page opens, so null is tested before the name is read. The
    // limit of 12 presses ends the loop if the toggle is never reached.
    for (int i = 0; i < 12 && (!ring->focused() || ring->focused()->gameObject().name() != "togHighContrast"); ++i) Key(KeyCode::Tab);
    ASSERT_EQ(ring->focused()->gameObject().name(), "togHighContrast");
    Key(KeyCode::Return);
    EXPECT_TRUE(access->options().highContrast) << "Enter flips the focused toggle";
    Shot("accessibility-page-focus");
}

TEST_F(AccessibilityScreen, PrintChartWritesTheCurrentInstrumentsPdfAndSaysWhere) {
    Start();
    ScratchFolder folder;
    page->folder = folder.Path().string();
    page->chartTool = VENTAGE_CHART_TOOL;
    // Chosen before printing, so that the Spanish words sought in the PDF show the chart follows
    // the application's language.
    ASSERT_TRUE(engine().localization().SetLanguage("Spanish"));
    main->SetFluteByName("WhistleG");
    page->Open();
    Frames(1);
    // No frame runs between the press and the file check, so the chart must be complete by the
    // time Press returns.
    GameObject::Find("btnPrintChart")->GetComponent<Button>()->Press();
    const std::filesystem::path pdf = folder.Path() / "Ventage-WhistleG.pdf";
    ASSERT_TRUE(std::filesystem::is_regular_file(pdf));
    // The trailing dash makes pdftotext write to standard output, where the test reads it. The
    // program must be installed; otherwise the words are not found and the checks fail.
    const std::string words = RunProgram("pdftotext " + Quoted(pdf.string()) + " -").output;
    EXPECT_NE(words.find(engine().localization().Text("WhistleG")), std::string::npos);
    EXPECT_NE(words.find("Tabla de digitaciones"), std::string::npos);
    const std::string said = GameObject::Find("txtPrintChart")->GetComponent<Text>()->text();
    EXPECT_NE(said.find(pdf.string()), std::string::npos) << said;
    // Stops the test here if nothing was opened, since back() on an empty list is undefined.
    ASSERT_FALSE(platform_.openedUrls.empty());
    EXPECT_EQ(platform_.openedUrls.back(), "file://" + pdf.string());

    page->chartTool = (folder.Path() / "no-such-tool").string();
    // The chart from the first print is removed, so that its absence afterwards proves the failed
    // run wrote nothing.
    std::filesystem::remove(pdf);
    // A failed print returns an empty path and puts the reason on the page, naming the tool that
    // could not be run.
    EXPECT_EQ(page->PrintCurrentChart(), "");
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_NE(GameObject::Find("txtPrintChart")->GetComponent<Text>()->text().find("no-such-tool"), std::string::npos);
}

}  // namespace

namespace {

// Escape closes the page that is open, whichever it is, and leaves the application only when
// none is.
TEST_F(AccessibilityScreen, EscapeClosesAnOpenPageBeforeItQuits) {
    Start();
    // Releasing the key between calls makes each one a new press, so a single Escape cannot both
    // close a page and quit.
    auto escape = [this] {
        input().KeyDown(KeyCode::Escape);
        Frames(1);
        input().KeyUp(KeyCode::Escape);
        Frames(1);
    };
    page->Open();
    Frames(1);
    escape();
    EXPECT_FALSE(page->IsOpen());
    EXPECT_FALSE(engine().quitRequested());

    // Repeats the check with a page held by OutputController rather than SettingsPage, as Escape
    // must treat both alike.
    main->GetComponent<InputController>()->OnBtnFingeringClick();
    Frames(1);
    auto* output = main->GetComponent<OutputController>();
    ASSERT_TRUE(output->fingeringPage->activeSelf());
    escape();
    EXPECT_FALSE(output->fingeringPage->activeSelf());
    EXPECT_FALSE(engine().quitRequested());

    // The same key with both pages now closed must ask to quit, which shows that the earlier
    // presses were used up by the pages.
    escape();
    EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
