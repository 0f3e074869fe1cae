// The fingering display on small marker objects: the holes string (good and malformed), the
// variant panel and label, the two-line name, ResetHoles, staff notes, photographs by name,
// and the piano and rotation switches with the positions they give.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "catalogue/resources_loader.h"
#include "display/instrument_pictures.h"
#include "display/objects_aligner.h"
#include "display/output_controller.h"
#include "engine/ui/text.h"
#include "frame/constants.h"
#include "mode3d/manager_3d_version.h"
#include "scenes/staff.h"
#include "support/main_scene_fixture.h"
#include "support/ui_fixture.h"

namespace {
using namespace engine;
using testing_support::RecordingAnalytics;
using ::testing::ElementsAre;

/// A hole marker: child 0 "Open", child 1 "Closed" with "Half" and "Full".
GameObject& MakeMarker(const std::string& name, GameObject& parent) {
    // The order of creation is the contract: Mark and the tests reach these children by index, so
    // Open must stay child 0, Closed child 1, and Half must come before Full. The parts start out
    // active, so a new marker has both covers on until something sets it.
    auto& hole = GameObject::Create(name, parent);
    hole.AddComponent<RectTransform>();
    GameObject::Create("Open", hole);
    auto& closed = GameObject::Create("Closed", hole);
    GameObject::Create("Half", closed);
    GameObject::Create("Full", closed);
    return hole;
}

/// 'o' open, 'h' half closed, 'f' fully closed, '?' anything else.
char Mark(const GameObject& hole) {
    // A hidden Closed object means open whatever its two covers say. With Closed shown, exactly
    // one cover must be on; both or neither gives '?', which matches no expected string and so
    // fails the test.
    const GameObject* closed = hole.Child(1);
    if (!closed->activeSelf()) return 'o';
    const bool half = closed->Child(0)->activeSelf(), full = closed->Child(1)->activeSelf();
    return half && !full ? 'h' : full && !half ? 'f' : '?';
}

// The variants get the photo names "Photo0", "Photo1" and so on in the order of the strings. The
// default staff name "S" fits the first staff child made by Build.
Note MakeNote(const std::string& name, std::vector<std::string> holesStrings, const std::string& staff = "S") {
    Note n{name, staff, {}, name + "_clip", "60"};
    for (std::size_t i = 0; i < holesStrings.size(); ++i)
        n.noteVariants.push_back({"Photo" + std::to_string(i), holesStrings[i]});
    return n;
}

// The sprite carries nothing but its name, which is enough to tell which picture was chosen. The
// function also serves as the loader handed to LoadInstrumentPictures.
std::shared_ptr<Sprite> Picture(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}

class OutputControllerTest : public testing_support::UiTest {
protected:
    // The phrase "VariantOf" is left out on purpose of these tests: without it the label takes the
    // "Fingering #2" form. The test of the counted form adds that phrase itself.
    OutputControllerTest() {
        engine().localization().AddLanguage({"English", "en", {{"Variant", "Fingering #"}}});
        engine().localization().SetLanguage("English");
    }

    /// The display with six markers (and a seventh outside `holes`), its texts, pages, staff
    /// notes "S", "T", "S" and the photograph image; the screen's size as it is now.
    void Build() {
        // The note text is placed while the display is created, so a test that wants another
        // screen shape has to set the size before calling Build.
        Engine::BuildScope scope(engine());
        GameObject::Create("Version").AddComponent<Version3D::Manager3dVersion>();
        auto& main = GameObject::Create("Main");
        out = &main.AddComponent<OutputController>();
        GameObject& c = canvas->gameObject();
        for (int i = 0; i < 6; ++i) {
            // The marker goes into two lists: the test's own pointers, read by Marks, and the
            // display's references. The position in the list is the hole number used in the holes
            // strings.
            holes.push_back(&MakeMarker("Hole" + std::to_string(i), c));
            out->holes.emplace_back(holes.back());
        }
        // It sits beside the other markers under the same canvas but is not in the display's list,
        // so it reveals a display that reaches markers by any way other than that list.
        spare = &MakeMarker("Spare", c);
        noteText = &MakeRect("Name", {400, 100}, {-200, -400}).gameObject().AddComponent<Text>();
        out->txtCurrentNote = noteText;
        out->rectCurrentNote = noteText->GetComponent<RectTransform>();
        panel = &MakeRect("Variants", {400, 100}).gameObject();
        out->variantsPanel = panel;
        variantText = &MakeRect("Label", {400, 100}, {}, panel).gameObject().AddComponent<Text>();
        out->txtVariant = variantText;
        out->namingPage = &MakeRect("NamingPage", {600, 600}).gameObject();
        out->fingeringPage = &MakeRect("FingeringPage", {600, 600}).gameObject();
        auto& staff = GameObject::Create("Staff", c);
        // Two children share the name "S" so that a test can tell the first match from a later
        // one, and they start hidden so that a shown one was switched on by the display.
        for (const char* name : {"S", "T", "S"}) GameObject::Create(name, staff).SetActive(false);
        out->staffNotesParent = &staff;
        photo = &MakeImage("Photo", {300, 500}, {235, Constants::PHOTO_POS_Y});
        out->imgPhoto = photo;
        out->rectBtnImgPhoto = photo->GetComponent<RectTransform>();
        out->rectFlute = &MakeRect("Flute", {200, 900}, {-235, Constants::FLUTE_POS_Y_NOT_ROTATED});
        piano = &MakeRect("Piano", {1080, 400}).gameObject();
        piano->SetActive(false);
        out->piano = piano;
        hiddenWithPiano = &MakeRect("Logo", {100, 100}).gameObject();
        out->toDisablePianoObjects = {hiddenWithPiano};
        // The start position equals the entry in objectsPianoPositions, the place used while the
        // piano is hidden; newObjectsPianoPositions holds the place while it is shown. The entries
        // of these lists belong together by index.
        moved = &MakeRect("Moved", {100, 100}, {10, 20});
        out->toRepositionPianoObjects = {moved};
        out->objectsPianoPositions = {{10, 20}};
        out->newObjectsPianoPositions = {{30, 40}};
    }
    // One character per marker in hole order, so "fffooh" reads as holes 0 to 2 closed, 3 and 4
    // open, 5 half closed. It reads the markers made by Build, not whatever out->holes holds
    // later.
    std::string Marks() const {
        std::string s;
        for (GameObject* h : holes) s += Mark(*h);
        return s;
    }
    // One digit per staff child in child order: "010" means that just the middle one, "T", is
    // shown.
    std::string Staff() const {
        std::string s;
        for (auto& child : out->staffNotesParent->children()) s += child->activeSelf() ? '1' : '0';
        return s;
    }
    float PhotoY() const { return out->rectBtnImgPhoto->anchoredPosition().y; }
    float FluteY() const { return out->rectFlute->anchoredPosition().y; }

    RecordingAnalytics analytics;
    OutputController* out = nullptr;
    std::vector<GameObject*> holes;
    GameObject* spare = nullptr;
    Text* noteText = nullptr;
    Text* variantText = nullptr;
    GameObject* panel = nullptr;
    Image* photo = nullptr;
    GameObject* piano = nullptr;
    GameObject* hiddenWithPiano = nullptr;
    RectTransform* moved = nullptr;
};

// The order of tokens in the string does not matter, apart from closed ones being applied last: "1
// 2 5h 0" half closes 5 and fully closes 0, 1 and 2. An empty string is a good value that opens
// every hole.
TEST_F(OutputControllerTest, HolesStringMarksClosedAndHalfClosedHoles) {
    Build();
    struct Case {
        std::string holes;
        std::string marks;  // holes 0 … 5
    };
    const Case cases[] = {
        {"1 2 5h 0", "fffooh"},
        {"3h", "ooohoo"},
        {"10", "ohoooo"},   // a half hole named by its first character; there is no hole 10
        {"4 4h", "oooofo"},  // closed holes are applied after half-closed ones
        {"4h 4h", "ooooho"},
        {"", "oooooo"},
        {"0 1 2 3 4 5", "ffffff"},
    };
    for (const Case& c : cases) {
        // This closes five holes and half closes the last, so a case that forgets to reopen a hole
        // shows a leftover mark. The empty string depends on it most.
        out->SetCurrentNote(MakeNote("D5", {"0 1 2 3 4 5h"}), "D5");  // something closed first
        out->SetCurrentNote(MakeNote("D5", {c.holes}), "D5");
        EXPECT_EQ(Marks(), c.marks) << '"' << c.holes << '"';
        for (GameObject* h : holes) EXPECT_TRUE(h->Child(0)->activeSelf()) << "child 0 is never touched";
    }
    EXPECT_FALSE(log_.Contains(LogLevel::Warning, "Holes of")) << "good strings are not complained about";
}

// The string is split at single spaces, so a doubled, leading or trailing space yields an empty
// token. That earns a warning although a wholly empty string does not. A bad token costs only
// itself: "0 x 1" still closes holes 0 and 1.
TEST_F(OutputControllerTest, MalformedTokensAreSkippedWithAWarningAndNoOtherMarkerIsTouched) {
    Build();
    // A new marker has both covers on, which Mark reads as '?'. Hiding Half gives it a definite
    // 'f' that any stray change would disturb.
    spare->Child(1)->Child(0)->SetActive(false);  // the marker outside `holes` shows "full" throughout
    struct Case {
        std::string holes;
        std::string marks;
        std::string warning;
    };
    const Case cases[] = {
        {"0  1", "ffoooo", "Holes of C5 variant 1: token '' is skipped"},
        {" 2", "oofooo", "Holes of C5 variant 1: token '' is skipped"},
        {"2 ", "oofooo", "Holes of C5 variant 1: token '' is skipped"},
        {"0 x 1", "ffoooo", "Holes of C5 variant 1: token 'x' is skipped"},
        {"xh 3h", "ooohoo", "Holes of C5 variant 1: token 'xh' is skipped"},
        {"0 6", "fooooo", "Holes of C5 variant 1: token '6' is skipped: there is no hole 6"},
        {"9h 1", "ofoooo", "Holes of C5 variant 1: token '9h' is skipped: there is no hole 9"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since several of them expect the same message and the count must
        // be exactly one.
        log_.Clear();
        // The string under test is variant 1, behind an empty variant 0, so the message also
        // proves which variant was read. Log messages count variants from 0, while the label on
        // the screen counts from 1.
        out->SetCurrentNote(MakeNote("C5", {"", c.holes}), "C5", 1);
        EXPECT_EQ(Marks(), c.marks) << '"' << c.holes << '"';
        EXPECT_EQ(log_.Count(LogLevel::Warning, c.warning), 1) << '"' << c.holes << '"';
        EXPECT_EQ(Mark(*spare), 'f');
        // The kept lists hold only the good tokens: ResetHoles draws the same marks.
        out->ResetHoles();
        EXPECT_EQ(Marks(), c.marks) << '"' << c.holes << '"';
    }
}

// The panel depends on the number of variants, not on their holes: one variant hides it and two or
// more show it. The label adds one to the index, so variant 2 reads "Fingering #3".
TEST_F(OutputControllerTest, VariantPanelAndLabel) {
    Build();
    struct Case {
        Note note;
        int variant;
        bool panelShown;
        std::string label;
    };
    const Case cases[] = {
        {MakeNote("A4", {"0 1"}), 0, false, ""},
        {MakeNote("B4", {"0", "1", "2"}), 2, true, "Fingering #3"},
        {MakeNote("C5", {"0", "1"}), 0, true, "Fingering #1"},
        {MakeNote("D5", {"0", ""}), 1, true, "Fingering #2"},  // every hole open: the panel still follows
    };
    for (const Case& c : cases) {
        // Emptied first so that the text found afterwards comes from this call; for the note with
        // a single variant it must stay empty.
        variantText->SetText("");
        out->SetCurrentNote(c.note, c.note.name, c.variant);
        EXPECT_EQ(panel->activeSelf(), c.panelShown) << c.note.name;
        EXPECT_EQ(variantText->text(), c.label) << c.note.name;
    }
    out->SetCurrentNote(MakeNote("B4", {"0", "1", "2"}), "B4", 1);
    EXPECT_EQ(Marks(), "ofoooo") << "the variant's own holes";
}

// With "VariantOf" available, {0} becomes the index plus one and {1} the number of variants, so
// index 1 of two gives "Fingering 2 of 2". The reason follows on a second line when the variant
// has one.
TEST_F(OutputControllerTest, VariantLabelCountsAndGivesTheReasonInTheCurrentLanguage) {
    engine().localization().AddLanguage({"English", "en",
                                         {{"VariantOf", "Fingering {0} of {1}"},
                                          {"ReasonLazyD", "all fingers down: easier, slightly flat"}}});
    engine().localization().AddLanguage(
        {"German", "de", {{"VariantOf", "Griff {0} von {1}"}, {"ReasonLazyD", "alle Finger unten"}}});
    engine().localization().SetLanguage("English");
    Build();
    Note one = MakeNote("A5", {"0 1"});
    Note two = MakeNote("D6", {"1 2 3 4 5", "0 1 2 3 4 5"});
    // The reason is the key of a phrase, not the text itself, which is what lets the same note
    // show an English and later a German explanation.
    two.noteVariants[1].reason = "ReasonLazyD";
    Note three = MakeNote("C6", {"1 2", "0h", "0 2"});
    three.noteVariants[2].reason = "NoSuchPhrase";
    struct Case {
        const Note* note;
        int variant;
        bool panelShown;
        std::string label;
    };
    const Case cases[] = {
        {&one, 0, false, ""},
        {&two, 0, true, "Fingering 1 of 2"},
        {&two, 1, true, "Fingering 2 of 2\nall fingers down: easier, slightly flat"},
        {&three, 1, true, "Fingering 2 of 3"},
        {&three, 2, true, "Fingering 3 of 3"},  // a reason without its phrase shows none
    };
    for (const Case& c : cases) {
        variantText->SetText("");
        out->SetCurrentNote(*c.note, c.note->name, c.variant);
        EXPECT_EQ(panel->activeSelf(), c.panelShown) << c.note->name << " " << c.variant;
        EXPECT_EQ(variantText->text(), c.label) << c.note->name << " " << c.variant;
    }
    // An unknown key leaves the label at its first line and is reported in the log, again with the
    // index counted from 0.
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "No phrase \"NoSuchPhrase\" for the reason of C6 variant 2"));
    // The label is put together at each SetCurrentNote, so the note is shown again after the
    // switch and is expected in German.
    engine().localization().SetLanguage("German");
    out->SetCurrentNote(two, "D6", 1);
    EXPECT_EQ(variantText->text(), "Griff 2 von 2\nalle Finger unten");
}

TEST_F(OutputControllerTest, OctaveDotsAreDrawnAboveOrBelowTheNumeral) {
    Build();
    // Hidden dots are not counted, so the display may keep them for reuse. The height is that of
    // the first shown dot and is reset to 0, so a name without dots does not report the previous
    // one's height.
    auto dots = [this](float& firstY) {
        int shown = 0;
        firstY = 0;
        for (auto& child : noteText->gameObject().children())
            if (child->name().starts_with("OctaveDot") && child->activeSelf()) {
                if (shown++ == 0) firstY = child->GetComponent<RectTransform>()->anchoredPosition().y;
            }
        return shown;
    };
    float y = 0;
    const Note note = MakeNote("D6", {"0"});
    // The second value of the label sets the dots: its size is their number and its sign their
    // side. Here 1 gives one dot above the numeral, and the -2 below gives two dots under it.
    out->SetCurrentNote(note, NoteLabel{"1", 1});
    EXPECT_EQ(noteText->text(), "1") << "the dot is drawn, not written";
    EXPECT_EQ(dots(y), 1);
    EXPECT_GT(y, 0);
    // Going straight from one dot above to two below checks that the earlier dot does not stay
    // behind: a leftover would make three.
    out->SetCurrentNote(note, NoteLabel{"\u266d7", -2});
    EXPECT_EQ(dots(y), 2);
    EXPECT_LT(y, 0);
    out->SetCurrentNote(note, NoteLabel{"C#5 / Db5", 0});
    EXPECT_EQ(dots(y), 0) << "the dots of the last name go";
}

TEST_F(OutputControllerTest, TheStaffShowsFlatsAndTheOctaveClefForInstrumentsWrittenBelowTheirSound) {
    Build();
    GameObject& staff = *out->staffNotesParent;
    // The three plain children of Build make way for the staff notes that BuildStaffNotes creates.
    // The frame in between lets the destroyed ones leave the staff before new ones join it.
    for (auto& child : staff.children()) Object::Destroy(*child);
    Frames(1);
    scenes::BuildStaffNotes(staff, 620, 300);
    // The list must be emptied before it is loaded again, or it would still refer to the children
    // just destroyed.
    out->staffNotes.clear();
    out->LoadStaffNotes();
    // Gives the first active child, or null when the staff is empty; the null checks below stop
    // the test before a missing note is used.
    auto shown = [&staff]() -> GameObject* {
        for (auto& child : staff.children())
            if (child->activeSelf()) return child.get();
        return nullptr;
    };
    // The B♭ whistle's key note sounds B♭4, written B♭3 with a flat, under an 8 clef.
    out->SetCurrentNote(Note{"A#4", "Bb3", {{"P", ""}}, "c", "70"}, "B\u266d4");
    GameObject* bb = shown();
    ASSERT_NE(bb, nullptr);
    EXPECT_EQ(bb->name(), "Bb3");
    ASSERT_NE(bb->FindChild("Accidental"), nullptr);
    EXPECT_EQ(bb->FindChild("Accidental")->GetComponent<Text>()->text(), "\u266d");
    // The mark depends on the sounding name against the written one: A#4 written as Bb3 lies an
    // octave lower and shows it, D4 written as D4 does not. The mark is a child in both cases and
    // is switched on or off, so hidden is not the same as absent.
    EXPECT_TRUE(bb->FindChild(OutputController::OCTAVE_ABOVE_MARK)->activeSelf());
    // The wooden flute is written at pitch: no 8.
    out->SetCurrentNote(Note{"D4", "D4", {{"P", ""}}, "c", "62"}, "D4");
    GameObject* d = shown();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name(), "D4");
    EXPECT_FALSE(d->FindChild(OutputController::OCTAVE_ABOVE_MARK)->activeSelf());
    // The sharp spelling is there too, for sharp keys.
    out->SetCurrentNote(Note{"A#5", "A#4", {{"P", ""}}, "c", "82"}, "A\u266f5");
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->name(), "A#4");
    EXPECT_EQ(shown()->FindChild("Accidental")->GetComponent<Text>()->text(), "\u266f");
}

// With three variants the valid indexes are 0 to 2, so 3 is the first one past the end and -1 lies
// before the start. Both fall back to variant 0, whose "2h" gives "oohooo", and the label follows
// the variant shown, not the one asked for.
TEST_F(OutputControllerTest, VariantOutsideTheNotesVariantsShowsVariantZeroWithAWarning) {
    Build();
    for (int variant : {3, -1}) {
        log_.Clear();
        out->SetCurrentNote(MakeNote("E5", {"2h", "0", "1"}), "E5", variant);
        EXPECT_EQ(Marks(), "oohooo") << variant;
        EXPECT_EQ(variantText->text(), "Fingering #1") << variant;
        EXPECT_EQ(log_.Count(LogLevel::Warning,
                             "Note E5 has no variant " + std::to_string(variant) + "; variant 0 is shown"),
                  1);
    }
}

// The separator is a slash with a space on each side, and it becomes a line break. A bare slash is
// ordinary text, so "C#5/Db5" stays on one line.
TEST_F(OutputControllerTest, NameTextWithSpacedSlashesShowsTwoLines) {
    Build();
    struct Case {
        std::string name, shown;
    };
    const Case cases[] = {
        {"C#5 / Db5", "C#5\nDb5"},
        {"Do / Ut / C", "Do\nUt"},  // only the first two names are shown
        {"D5", "D5"},
        {"/", "/"},              // a slash without spaces is shown as it is
        {"C#5/Db5", "C#5/Db5"},
        {"", ""},
    };
    for (const Case& c : cases) {
        out->SetCurrentNote(MakeNote("C#5", {"0"}), c.name);
        EXPECT_EQ(noteText->text(), c.shown) << c.name;
    }
}

TEST_F(OutputControllerTest, ShowingANoteHidesTheNamingPageAndKeepsItsFlag) {
    Build();
    out->SetIsNamingPageActive(true);
    // The page is switched on by hand, so the test does not rest on the setter doing it. The flag
    // and the visible state are separate things: showing a note changes the second and keeps the
    // first.
    out->namingPage->SetActive(true);
    out->SetCurrentNote(MakeNote("D5", {"0"}), "D5");
    EXPECT_FALSE(out->namingPage->activeSelf());
    EXPECT_TRUE(out->IsNamingPageActive());
    out->namingPage->SetActive(true);
    // The same rule has to hold for UpdateNaming, which is why the page is shown again before this
    // call.
    out->UpdateNaming(MakeNote("D5", {"0"}), "Re");
    EXPECT_FALSE(out->namingPage->activeSelf());
    EXPECT_TRUE(out->IsNamingPageActive());
}

TEST_F(OutputControllerTest, ResetHolesRedrawsTheLastNonEmptyHolesString) {
    Build();
    // Closed by hand so that the reset has a mark to remove even though no note has been shown.
    holes[3]->Child(1)->SetActive(true);
    out->ResetHoles();  // nothing shown yet: every hole opens
    EXPECT_EQ(Marks(), "oooooo");

    out->SetCurrentNote(MakeNote("D5", {"1 2 5h 0"}), "D5");
    out->ResetHoles();
    EXPECT_EQ(Marks(), "fffooh");
    // The empty string opens the holes on the screen but does not replace the kept lists. A reset
    // after it therefore brings back the marks of D5, not the open holes of E5.
    out->SetCurrentNote(MakeNote("E5", {""}), "E5");  // every hole open; the kept lists stay
    EXPECT_EQ(Marks(), "oooooo");
    out->ResetHoles();
    EXPECT_EQ(Marks(), "fffooh");
}

TEST_F(OutputControllerTest, StaffNotesAreFoundByExactNameAndTheFirstMatchIsShown) {
    Build();
    // The staff notes are looked up in a list that this call fills, so it has to come before the
    // first lookup.
    out->LoadStaffNotes();
    out->SetStaffNoteState("T", false);  // the flag is not consulted
    EXPECT_EQ(Staff(), "010");
    // Showing "S" also hides "T", which the call before had shown, and leaves the second "S"
    // alone. A name that matches nothing, as below, leaves the staff empty.
    out->SetCurrentNote(MakeNote("D5", {"0"}, "S"), "D5");
    EXPECT_EQ(Staff(), "100");
    out->SetCurrentNote(MakeNote("D5", {"0"}, "s"), "D5");  // letter case counts
    EXPECT_EQ(Staff(), "000");
}

TEST_F(OutputControllerTest, PhotographsAreFoundByExactNameAndTheFirstMatchIsUsed) {
    Build();
    // The first and last pictures share a name, so the checks compare the pointers; comparing
    // names could not tell which of the two was returned.
    auto first = Picture("Fingering_0"), lower = Picture("fingering_0"), second = Picture("Fingering_0");
    out->flutePhotos = {first, lower, second};
    EXPECT_EQ(out->GetPhotoByName("Fingering_0"), first);
    EXPECT_EQ(out->GetPhotoByName("fingering_0"), lower);
    EXPECT_EQ(out->GetPhotoByName("Fingering_1"), nullptr);

    Note note = MakeNote("D5", {"0", "1"});
    note.noteVariants[0].photoName = "fingering_0";
    out->SetCurrentNote(note, "D5");
    EXPECT_EQ(photo->sprite(), lower);
    // The picture of variant 0 must not remain on the screen: a failed lookup sets the image to
    // null and does not keep the last sprite.
    out->SetCurrentNote(note, "D5", 1);  // "Photo1": no such picture, the image is left without one
    EXPECT_EQ(photo->sprite(), nullptr);
}

// Piano and rotation ------------------------------------------------------------------------

bool TurnedHalfway(const RectTransform& rt) {
    // A half turn takes the x axis from (1, 0, 0) to (-1, 0, 0), so x plus 1 is zero apart from
    // rounding. The local rotation is read, so a turn inherited from a parent does not show here.
    const glm::vec3 x = rt.transform().localRotation() * glm::vec3(1, 0, 0);
    return std::abs(x.x + 1) < 1e-5f;
}
bool Upright(const RectTransform& rt) {
    // The x axis has to stay where it was. This too looks at the local rotation, so a marker
    // inside a turned instrument still counts as upright.
    const glm::vec3 x = rt.transform().localRotation() * glm::vec3(1, 0, 0);
    return std::abs(x.x - 1) < 1e-5f;
}

// The positions depend on the two switches and not on the order of the presses. The photograph
// moves to 735 and the flute to 625 only with both on; rotation alone puts the flute at -104.
// "RPP" takes the flute to -104, then 625, then back to -104.
TEST_F(OutputControllerTest, RotationAndPianoGiveTheirPositionsForEveryOrderOfPresses) {
    Build();
    struct Case {
        std::string presses;  // R: RotateFlute, P: ShowHidePiano
        float photoY, fluteY;
    };
    const float photo = Constants::PHOTO_POS_Y;  // 20.0029
    const Case cases[] = {
        {"", photo, 115},      {"R", photo, -104},   {"P", photo, 115},     {"RP", 735, 625},
        {"PR", 735, 625},      {"RPP", photo, -104}, {"PRR", photo, 115},   {"RR", photo, 115},
        {"PRP", photo, -104},  {"RPR", photo, 115},  {"PP", photo, 115},
    };
    for (const Case& c : cases) {
        for (char p : c.presses) p == 'R' ? out->RotateFlute() : out->ShowHidePiano();
        EXPECT_FLOAT_EQ(PhotoY(), c.photoY) << c.presses;
        EXPECT_FLOAT_EQ(FluteY(), c.fluteY) << c.presses;
        EXPECT_FLOAT_EQ(out->rectBtnImgPhoto->anchoredPosition().x, 235) << c.presses;
        EXPECT_FLOAT_EQ(out->rectFlute->anchoredPosition().x, -235) << c.presses;
        // Back to the start: undo the presses in any order that flips each switch back.
        if (out->isRotated) out->RotateFlute();
        // The rows share one display, so each has to leave it as it found it. One press per switch
        // that is still on is enough, because a press flips just its own switch.
        if (out->isPianoShown) out->ShowHidePiano();
        // Asserted, not merely expected: a wrong start would spoil the rows that follow.
        ASSERT_FLOAT_EQ(FluteY(), 115);
        ASSERT_FLOAT_EQ(PhotoY(), photo);
    }
}

TEST_F(OutputControllerTest, TwoRotationsRestoreEveryTurnedRectangleAndLogTwoFlips) {
    Build();
    // In this layout the markers are children of the canvas and not of the flute, so each has to
    // be turned by itself, like the photograph and the flute.
    std::vector<RectTransform*> turned{out->rectBtnImgPhoto.get(), out->rectFlute.get()};
    for (GameObject* h : holes) turned.push_back(h->GetComponent<RectTransform>());
    out->RotateFlute();
    for (RectTransform* rt : turned) EXPECT_TRUE(TurnedHalfway(*rt)) << rt->gameObject().name();
    EXPECT_TRUE(out->isRotated);
    out->RotateFlute();
    for (RectTransform* rt : turned) EXPECT_TRUE(Upright(*rt)) << rt->gameObject().name();
    EXPECT_FALSE(out->isRotated);
    EXPECT_FLOAT_EQ(FluteY(), 115);
    // The event is logged once per call, for turning back as well as for turning.
    EXPECT_THAT(analytics.Names(), ElementsAre("Flip_click", "Flip_click"));
}

TEST_F(OutputControllerTest, MarkersOnTheInstrumentTurnWithItOnce) {
    Build();
    // Markers drawn on the instrument's picture, as the main scene has them.
    for (GameObject* h : holes) h->SetParent(&out->rectFlute->gameObject(), false);
    // The flute's turn already carries its children along. Turning the markers too would add up to
    // a full turn and leave them upright on the screen.
    out->RotateFlute();
    EXPECT_TRUE(TurnedHalfway(*out->rectFlute));
    for (GameObject* h : holes) {
        // Upright in its parent, so turned halfway on the screen, half cover and all.
        EXPECT_TRUE(Upright(*h->GetComponent<RectTransform>())) << h->name();
        // These corners are measured on the canvas, so they include the parent's turn that the
        // local rotation leaves out. Corner 0 is at the bottom left and corner 1 at the top left
        // of an unturned rectangle, so a half turn puts 0 above 1.
        const auto c = h->GetComponent<RectTransform>()->CanvasCorners();
        EXPECT_GT(c[0].y, c[1].y) << h->name() << ": its lower edge is on top now";
    }
}

// One switch drives three things: the piano itself, the objects hidden while it shows, and the
// objects that move between their two positions. The second press must undo the first completely.
TEST_F(OutputControllerTest, PianoSwitchShowsHidesAndMovesItsObjects) {
    Build();
    out->ShowHidePiano();
    EXPECT_TRUE(piano->activeSelf());
    EXPECT_FALSE(hiddenWithPiano->activeSelf());
    EXPECT_EQ(moved->anchoredPosition(), glm::vec2(30, 40));
    out->ShowHidePiano();
    EXPECT_FALSE(piano->activeSelf());
    EXPECT_TRUE(hiddenWithPiano->activeSelf());
    EXPECT_EQ(moved->anchoredPosition(), glm::vec2(10, 20));
    EXPECT_TRUE(analytics.events.empty()) << "the piano button logs, not the display";
}

TEST_F(OutputControllerTest, PianoSwitchPlacesTheNoteTextOnA34Screen) {
    // Set before Build, because both the display and the aligner made below take the screen's
    // shape as they are created.
    engine().SetScreenSize({1080, 1440});
    Build();
    EXPECT_EQ(out->rectCurrentNote->anchoredPosition(), Constants::CURRENT_NOTE_IPAD_POS) << "placed at creation";
    {
        // The aligner is made after the display and shares its note text rectangle. The switch
        // then places the text through the aligner: (415, -367) with the piano, (46, -513) without
        // it. Its other fields stay empty, which its changes for this shape have to tolerate.
        Engine::BuildScope scope(engine());
        auto& aligner = GameObject::Create("Aligner").AddComponent<ObjectsAligner>();
        aligner.txtCurrentNote = out->rectCurrentNote;
    }
    out->ShowHidePiano();
    EXPECT_EQ(out->rectCurrentNote->anchoredPosition(), glm::vec2(415, -367));
    out->ShowHidePiano();
    EXPECT_EQ(out->rectCurrentNote->anchoredPosition(), glm::vec2(46, -513));
}

// The edge is inclusive and agrees with where the 3:4 band starts: 729 / 1000 = 0.729 leaves the
// text where it was, 730 / 1000 = 0.73 moves it.
TEST_F(OutputControllerTest, NoteTextMovesAtCreationOnlyFromAspectPoint73Up) {
    struct Case {
        glm::ivec2 screen;
        bool moved;
    };
    const Case cases[] = {{{1080, 1920}, false}, {{729, 1000}, false}, {{730, 1000}, true}, {{1080, 1440}, true}};
    for (const Case& c : cases) {
        Restart();
        // The size is set after Restart, because it belongs to the engine and the new one has to
        // have it before Build.
        engine().SetScreenSize(c.screen);
        // These pointers refer to markers of the engine just replaced, and Build appends to the
        // list, so without this the old ones would stay in front.
        holes.clear();
        camera = &GameObject::Create("Main Camera").AddComponent<Camera>();
        camera->gameObject().SetTag("MainCamera");
        canvas = &GameObject::Create("Canvas").AddComponent<Canvas>();
        Build();
        // Equality itself is compared with the flag, so the rows that must not move are checked as
        // strictly as those that must.
        EXPECT_EQ(out->rectCurrentNote->anchoredPosition() == Constants::CURRENT_NOTE_IPAD_POS, c.moved)
            << c.screen.x << "x" << c.screen.y;
    }
}

}  // namespace

// Instrument families ------------------------------------------------------------------------

/// The display over the shipped pictures: the instrument picture with the six markers as its
/// children (as the main scene builds them), the packaged fingering pictures and layout.
class InstrumentFamilyTest : public OutputControllerTest {
protected:
    void BuildWithInstrument() {
        Build();
        Engine::BuildScope scope(engine());
        // The size matters: the expected marker places and widths further down are fractions of
        // 280 and 780.
        flute = &MakeImage("Flute", {280, 780}, {-305, 115});
        out->imgFlute = flute;
        // The canvas markers of Build are replaced by children of the instrument picture. The
        // inherited `holes` still points to the old ones, so Marks does not describe the display
        // in these tests.
        out->holes.clear();
        for (int i = 0; i < 6; ++i) {
            GameObject& hole = MakeMarker("Marker" + std::to_string(i), flute->gameObject());
            // A known width of 56 lets the tests turn a marker's scale back into the width it
            // covers.
            hole.GetComponent<RectTransform>()->SetSizeDelta({56, 56});
            out->holes.emplace_back(&hole);
        }
        out->instrumentPictures = LoadInstrumentPictures(Picture);
        out->LoadFlutePhotos();
    }
    Image* flute = nullptr;
};

// ShowInstrument comes before the notes, since the family it sets decides which picture
// SetCurrentNote looks for. The last case returns to the tin whistle after two other families, so
// nothing of them may linger.
TEST_F(InstrumentFamilyTest, EachFamilysFluteShowsItsOwnInstrumentPhotographsAndMarkerPlaces) {
    BuildWithInstrument();
    std::vector<Flute> flutes = ResourcesLoader::LoadFlutes();
    struct Case {
        const char* flute;
        const char* family;
        const char* image;
    };
    const Case cases[] = {{"WhistleD", "tinWhistle", "Instrument"},
                          {"LowWhistleD", "lowWhistle", "Instrument_lowWhistle"},
                          {"FluteD", "woodenFlute", "Instrument_woodenFlute"},
                          {"WhistleG", "tinWhistle", "Instrument"}};
    // Equal layouts collapse in the set. WhistleD and WhistleG are of one family and must give
    // exactly the same heights, so four flutes leave three entries.
    std::set<std::vector<float>> markerLayouts;  // the markers' heights per family
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flute);
        const auto f = std::find_if(flutes.begin(), flutes.end(), [&](const Flute& x) { return x.name == c.flute; });
        ASSERT_NE(f, flutes.end());
        // Emptied per flute so that the check for picture warnings below speaks of this flute
        // alone.
        log_.Clear();
        out->ShowInstrument(*f);
        EXPECT_EQ(out->CurrentFamily(), c.family);
        ASSERT_NE(flute->sprite(), nullptr);
        EXPECT_EQ(flute->sprite()->name, c.image);
        // Every fingering of the flute shows its family's own picture of it.
        for (const Note& note : f->notes)
            for (std::size_t v = 0; v < note.noteVariants.size(); ++v) {
                out->SetCurrentNote(note, note.name, static_cast<int>(v));
                ASSERT_NE(photo->sprite(), nullptr) << note.name << " variant " << v;
                // The family is worked into the picture's name: for the low whistle
                // "Fingering_0_1" becomes "lowWhistle_Fingering_0_1", while the tin whistle uses
                // the plain name.
                EXPECT_EQ(photo->sprite()->name, FamilyPhotoName(c.family, note.noteVariants[v].photoName));
            }
        EXPECT_FALSE(log_.Contains(LogLevel::Warning, "picture")) << "no picture of this family is missing";
        // The markers sit on the holes of the family's picture, at its marker size.
        const InstrumentPicture* picture = PictureOf(out->instrumentPictures, c.family);
        ASSERT_NE(picture, nullptr);
        // PictureOf returns the first entry for a family it does not find, so a pointer that is
        // not null proves little; the name has to be checked as well.
        ASSERT_EQ(picture->family, c.family);
        std::vector<float> places;
        for (std::size_t h = 0; h < 6; ++h) {
            const auto* rt = out->holes[h]->GetComponent<RectTransform>();
            // The layout gives fractions from the top left corner with y downwards, while
            // positions in the parent run from its centre with y upwards. A hole at (0.5, 0.1)
            // therefore lies at x 0 and y (0.5 - 0.1) * 780 = 312.
            const glm::vec2 expected{(picture->holes[h].x - 0.5f) * 280, (0.5f - picture->holes[h].y) * 780};
            EXPECT_NEAR(glm::length(rt->PositionInParent() - expected), 0, 1e-3f) << "hole " << h;
            // The marker's diameter is a fraction of the picture's width: 0.15 would be 42 units,
            // which is a scale of 0.75 on the 56 unit marker.
            EXPECT_NEAR(rt->transform().localScale().x * 56, picture->markerFraction * 280, 1e-3f) << "hole " << h;
            places.push_back(rt->PositionInParent().y);
        }
        markerLayouts.insert(places);
    }
    EXPECT_EQ(markerLayouts.size(), 3u) << "three families, three hole layouts";
    // A screen shape that sizes the picture anew keeps the markers on its holes.
    flute->rectTransform()->SetSizeDelta({280, 600});
    const InstrumentPicture* tin = PictureOf(out->instrumentPictures, "tinWhistle");
    // ShowInstrument is not called again after the resize, so the markers must follow the
    // rectangle by themselves. A hole at 0.6 of the height would move from -78 to -60.
    EXPECT_NEAR(out->holes[5]->GetComponent<RectTransform>()->PositionInParent().y, (0.5f - tin->holes[5].y) * 600, 1e-3f);
}

// The two fallbacks are separate. An unknown family turns the whole display into a tin whistle; a
// known family that lacks one picture borrows just that picture.
TEST_F(InstrumentFamilyTest, AnUnknownFamilyOrAMissingPictureFallsBackToTheTinWhistlesWithAWarning) {
    BuildWithInstrument();
    Flute odd{"Odd", "", {MakeNote("D5", {"0 1"})}, "", "bagpipe"};
    // MakeNote would name it "Photo0"; this is a name that the packaged pictures contain.
    odd.notes[0].noteVariants[0].photoName = "Fingering_0_1";
    out->ShowInstrument(odd);
    EXPECT_EQ(out->CurrentFamily(), "tinWhistle");
    EXPECT_EQ(flute->sprite()->name, "Instrument");
    EXPECT_EQ(log_.Count(LogLevel::Warning, "Flute Odd: family 'bagpipe' is unknown; it is shown as a tinWhistle"), 1);

    // A low whistle whose fingering has no picture of its own shows the tin whistle's.
    Flute low{"Low", "", {MakeNote("D5", {"0 1"})}, "", "lowWhistle"};
    low.notes[0].noteVariants[0].photoName = "Fingering_0_1";
    // Only the low whistle's own picture is taken out. The plain "Fingering_0_1" has to stay, as
    // it is the one the display falls back to.
    out->flutePhotos.erase(std::remove_if(out->flutePhotos.begin(), out->flutePhotos.end(),
                                          [](const auto& p) { return p->name == "lowWhistle_Fingering_0_1"; }),
                           out->flutePhotos.end());
    out->ShowInstrument(low);
    out->SetCurrentNote(low.notes[0], "D5");
    ASSERT_NE(photo->sprite(), nullptr);
    EXPECT_EQ(photo->sprite()->name, "Fingering_0_1");
    // The picture is missed when the note is shown, not when the instrument is chosen, so the
    // warning names the note and its variant.
    EXPECT_EQ(log_.Count(LogLevel::Warning, "There is no lowWhistle picture of D5 variant 0 (Fingering_0_1); the tin whistle's is shown"), 1);
}

TEST(InstrumentLayoutTest, ReadsTheFamiliesAndNamesTheFault) {
    std::string error;
    const auto pictures = ReadInstrumentLayout(
        R"({"families": [{"family": "lowWhistle", "image": "L", "markerDiameterFraction": 0.15,
            "holes": [{"xFraction": 0.5, "yFraction": 0.1}, {"xFraction": 0.5, "yFraction": 0.2}, {"xFraction": 0.5, "yFraction": 0.3},
                      {"xFraction": 0.5, "yFraction": 0.4}, {"xFraction": 0.5, "yFraction": 0.5}, {"xFraction": 0.5, "yFraction": 0.6}]}]})",
        "UI/instrument_layout", &error);
    // An empty error together with a filled list is the sign of success; the faults below give the
    // reverse, an empty list with a message.
    EXPECT_EQ(error, "");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].image, "L");
    EXPECT_FLOAT_EQ(pictures[0].holes[5].y, 0.6f);
    // The pointer leads into the vector itself and is good only while the vector lives and keeps
    // its elements in place.
    EXPECT_EQ(PictureOf(pictures, "woodenFlute"), &pictures[0]);  // a family it lacks: the first entry

    // These are broken JSON, a wrong number of holes and a field of the wrong type with the others
    // absent. The message begins with the source name passed in, so a reader of the log knows
    // which file to open.
    const std::pair<const char*, const char*> faults[] = {
        {"[", "UI/instrument_layout: "},
        {R"({"families": [{"family": "x", "image": "I", "markerDiameterFraction": 0.2, "holes": []}]})",
         "UI/instrument_layout: family x has 0 holes, not 6"},
        {R"({"families": [{"family": 3}]})", "UI/instrument_layout: "},
    };
    for (const auto& [text, message] : faults) {
        // The same error string is used throughout, so each failing call has to replace what the
        // one before left in it.
        EXPECT_TRUE(ReadInstrumentLayout(text, "UI/instrument_layout", &error).empty()) << text;
        // Only the start is compared, because in two of the cases the test fixes no wording after
        // the source name.
        EXPECT_THAT(error, ::testing::StartsWith(message)) << text;
    }
}
