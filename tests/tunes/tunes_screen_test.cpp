// The tunes on the main screen: the button opens the page, a row opens the tune view, the
// options rebuild the tab, a dropped file opens (or says why it cannot), Escape closes the page.
#include <gmock/gmock.h>

#include <fstream>

#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scene/main_scene_controller.h"
#include "scenes/scenes.h"
#include "support/engine_fixture.h"
#include "tunes/tune_book.h"
#include "tunes/tune_player.h"

namespace {
using namespace engine;
using testing_support::EngineTest;
using testing_support::TempDir;

// Runs the real main screen and drives it through input events, finding objects by name. Tests
// read the outcome from the player, the book and the objects on screen.
class TunesScreenTest : public EngineTest {
protected:
    void SetUp() override {
        scenes::RegisterScenes(engine(), {});
        engine().LoadScene(scenes::FirstScene());
        // The frames must run before the lookups below, which need the main screen's player and
        // book to exist.
        Frames(130);
        player = engine().FindObjectOfType<tunes::TunePlayer>();
        book = engine().FindObjectOfType<tunes::TuneBook>();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(book, nullptr);
    }
    GameObject* Object(const std::string& name) { return GameObject::Find(name); }
    /// A tap through the real pointer path at the centre of the named (active) object.
    void Tap(const std::string& name) {
        GameObject* go = Object(name);
        ASSERT_NE(go, nullptr) << name;
        TapAt(*go);
    }
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the centre. Press and release
    // get a frame each, so the interface sees them as two separate steps.
    void TapAt(GameObject& go) {
        const auto c = go.GetComponent<RectTransform>()->CanvasCorners();
        const glm::vec2 at = Canvas::AllCanvases().front()->CanvasToScreen((c[0] + c[2]) * 0.5f);
        input().MouseDown(0, at);
        Frames(1);
        input().MouseUp(0, at);
        Frames(1);
    }
    // False both for an object that does not exist and for one that is hidden, itself or through a
    // parent.
    bool Shown(const std::string& name) {
        GameObject* go = Object(name);
        return go && go->ActiveInHierarchy();
    }
    // Counts the active objects of that name under TuneNotes, at any depth, and gives 0 when there
    // is no TuneNotes. The walk is a std::function because it has to call itself.
    int Count(const std::string& name) {
        int n = 0;
        std::function<void(const GameObject&)> walk = [&](const GameObject& g) {
            if (g.name() == name && g.ActiveInHierarchy()) ++n;
            for (auto& c : g.children()) walk(*c);
        };
        if (GameObject* notes = Object("TuneNotes")) walk(*notes);
        return n;
    }
    /// Turns an option of the page over (opening the page for it).
    void Option(const std::string& name) {
        // The page is left open afterwards; the extra frame gives the view time to follow the new
        // option before a test counts its marks.
        Tap("btnTunes");
        Tap(name);
        Frames(1);
    }
    std::string Info() { return Object("txtTuneInfo")->GetComponent<engine::Text>()->text(); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string file = (files_.path() / name).string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before its path is handed out. Writing the same name again overwrites
        // it.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    TempDir files_;
    tunes::TunePlayer* player = nullptr;
    tunes::TuneBook* book = nullptr;
};

TEST_F(TunesScreenTest, TheButtonOpensTheBookAndARowOpensTheTuneToPlay) {
    EXPECT_FALSE(Shown("TunesPage"));
    Tap("btnTunes");
    ASSERT_TRUE(Shown("TunesPage"));
    GameObject* list = Object("TunesPage")->FindChild("Card")->FindChild("Viewport")->FindChild("List");
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->children().size(), 18u);
    EXPECT_EQ(list->children().size(), book->tunes.size());
    // Rows stand in the order of the book, so the first row must open the book's first tune.
    TapAt(*list->Child(0));
    EXPECT_FALSE(Shown("TunesPage"));
    ASSERT_TRUE(Shown("TuneView"));
    ASSERT_NE(player->tune(), nullptr);
    EXPECT_EQ(player->tune()->title, book->tunes[0]->title);
    Tap("btnTunePlay");
    EXPECT_EQ(player->state(), tunes::TunePlayer::State::CountIn);
    Tap("btnTempoDown");
    EXPECT_EQ(player->tempoPercent(), 95);
    EXPECT_EQ(Object("txtTempo")->GetComponent<engine::Text>()->text(), "95 %");
    // The play button is a toggle: its second tap, a few frames after the first, pauses instead of
    // starting again.
    Tap("btnTunePlay");
    EXPECT_EQ(player->state(), tunes::TunePlayer::State::Paused);
    Tap("btnTuneClose");
    EXPECT_FALSE(Shown("TuneView"));
    EXPECT_EQ(player->state(), tunes::TunePlayer::State::Stopped);
}

TEST_F(TunesScreenTest, TheBooksListScrollsNoFurtherThanItsEnds) {
    Tap("btnTunes");
    GameObject* viewport = Object("TunesPage")->FindChild("Card")->FindChild("Viewport");
    auto* scroll = viewport->GetComponent<ScrollRect>();
    auto* list = viewport->FindChild("List")->GetComponent<RectTransform>();
    const float view = viewport->GetComponent<RectTransform>()->rect().height;
    const float height = list->rect().height;
    ASSERT_GT(height, view) << "twenty tunes are more than the card shows";
    // The resting position is the reference for both limits: the list may move from here up by
    // height - view and no further.
    const float top = list->anchoredPosition().y;
    PointerEventData drag;
    // The handler is called directly with a drag far longer than the list, so it is the limit that
    // stops the movement and not the length of the drag.
    drag.delta = {0, -5000};  // down past the top
    scroll->OnDrag(drag);
    EXPECT_FLOAT_EQ(list->anchoredPosition().y, top);
    drag.delta = {0, 50000};  // up past the bottom: the last row ends at the view's bottom
    scroll->OnDrag(drag);
    EXPECT_NEAR(list->anchoredPosition().y, top + height - view, 0.5f);
}

TEST_F(TunesScreenTest, EscapeAndATapOnTheShadeCloseThePageWithoutLeaving) {
    Tap("btnTunes");
    ASSERT_TRUE(Shown("TunesPage"));
    // The quit flag is checked as well as the page, because Escape must be used up by closing the
    // page and not go on to leave the application.
    input().KeyDown(KeyCode::Escape);
    Frames(1);
    input().KeyUp(KeyCode::Escape);
    Frames(1);
    EXPECT_FALSE(Shown("TunesPage"));
    EXPECT_FALSE(engine().quitRequested());
    Tap("btnTunes");
    // The point is given in canvas units and converted, since the mouse events take screen
    // positions.
    const glm::vec2 corner = Canvas::AllCanvases().front()->CanvasToScreen({0, 935});  // above the card
    input().MouseDown(0, corner);
    Frames(1);
    input().MouseUp(0, corner);
    Frames(1);
    EXPECT_FALSE(Shown("TunesPage"));
}

TEST_F(TunesScreenTest, ADroppedFileOpensAndABadOneSaysWhyOnThePage) {
    input().DropFile(Write("mine.abc", "X:7\nT:My own tune\nM:4/4\nL:1/4\nK:G\nG A B c|d4|]\n"));
    Frames(1);
    ASSERT_NE(player->tune(), nullptr);
    EXPECT_EQ(player->tune()->title, "My own tune");
    EXPECT_TRUE(Shown("TuneView"));
    EXPECT_EQ(book->tunes.back()->title, "My own tune");
    const std::size_t before = book->tunes.size();
    // Same name and same text, hence the same path: the tune count must not grow.
    input().DropFile(Write("mine.abc", "X:7\nT:My own tune\nM:4/4\nL:1/4\nK:G\nG A B c|d4|]\n"));
    Frames(1);
    EXPECT_EQ(book->tunes.size(), before) << "a file opened again replaces its tunes";

    // The stray # is the fifth character of the fourth line, which is where the :4:5 expected in
    // the message comes from. The tune opened before has to stay both in the book and in the
    // player.
    const std::string bad = Write("broken.abc", "X:1\nT:Broken\nK:D\nAB c#d|\n");
    input().DropFile(bad);
    Frames(1);
    EXPECT_EQ(book->tunes.size(), before);
    EXPECT_EQ(player->tune()->title, "My own tune") << "a tune that cannot be read is not played";
    Tap("btnTunes");
    const std::string message = Object("TunesPage")->FindChild("Card")->FindChild("Message")->GetComponent<engine::Text>()->text();
    EXPECT_THAT(message, testing::HasSubstr(bad + ":4:5"));
    EXPECT_THAT(message, testing::HasSubstr("expected"));
}

// Eight notes with six holes each give 48 marks. The runs are D D D, E E and F F F, so three tabs
// or 18 holes remain with the option on. The two E's stand on either side of a bar line and still
// count as one run. The note heads stay at eight, because the option thins out the tab and not the
// notes.
TEST_F(TunesScreenTest, TheTabCanStandOnlyUnderTheFirstOfRepeatedNotes) {
    input().DropFile(Write("runs.abc", "X:1\nT:Runs\nM:4/4\nL:1/4\nK:D\nD D D E|E F F F|]\n"));
    Frames(2);
    EXPECT_EQ(Count("TabHole"), 8 * 6);
    Option("togTabFirstOnly");
    EXPECT_EQ(Count("TabHole"), 3 * 6);
    EXPECT_EQ(Count("Head"), 8);
}

// A, and B, are MIDI 57 and 59. Fingered the same, the low whistle takes the D tune unshifted from
// its bottom note 62, so both fall below it and two of the four notes have a tab. An octave up
// they are 69 and 71, within its range, and all four get one.
TEST_F(TunesScreenTest, NotesOutOfTheInstrumentsRangeAreMarkedInTheView) {
    input().DropFile(Write("low.abc", "X:1\nT:Low\nM:4/4\nL:1/4\nK:D\nA, B, D E|]\n"));
    Frames(2);
    EXPECT_EQ(Count("TabHole"), 2 * 6);
    EXPECT_THAT(Info(), testing::HasSubstr("2 out of range"));
    // Fingered the same they stay below every instrument's bottom note; at pitch the low
    // whistle plays them an octave up.
    engine().FindObjectOfType<MainSceneController>()->SetFluteByName("LowWhistleD");
    Frames(2);
    EXPECT_EQ(Count("TabHole"), 2 * 6);
    Option("togAtPitch");
    EXPECT_EQ(Count("TabHole"), 4 * 6);
    EXPECT_THAT(Info(), testing::Not(testing::HasSubstr("out of range")));
}

}  // namespace
