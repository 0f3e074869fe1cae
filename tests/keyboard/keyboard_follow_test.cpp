// The keyboards of the shipped instruments: one key for every note, the top one included, each
// end key whole; the current note's key highlighted and scrolled into view by every road that
// changes the note.
#include <gmock/gmock.h>

#include <cstdlib>

#include "catalogue/edata.h"
#include "piano_fixture.h"

namespace {
using namespace engine;
using testing_support::PianoTest;

// Reads one shipped JSON document as text. VENTAGE_RESOURCES picks the folder when it is set and
// not empty; an empty value counts as unset and the compiled-in default is used. The null test
// must come first, since getenv returns null for an unset variable.
std::string ShippedDocument(const std::string& file) {
    const char* env = std::getenv("VENTAGE_RESOURCES");
    const std::string resources = env && *env ? env : VENTAGE_DEFAULT_RESOURCES;
    auto bytes = EData::Load(resources + "/Json/" + file);
    return std::string(bytes.bytes.begin(), bytes.bytes.end());
}

class ShippedKeyboardTest : public PianoTest {
protected:
    // The catalogue is replaced in the constructor, so it is in place before a test body calls
    // BuildPiano.
    ShippedKeyboardTest() {
        UseCatalogue(ShippedDocument("flutes_settings.json"), ShippedDocument("naming_conventions.json"));
    }

    /// Exactly the current note's key is highlighted, in its type's highlight, and lies whole
    /// inside the keyboard's viewport.
    void ExpectCurrentKeyShown(const std::string& road) {
        SCOPED_TRACE(road);
        Canvas::ForceUpdateCanvases();
        const std::string current = controller->currentNote->name;
        // Both lists are counted to the end, so a highlight left on the previous key is found as
        // well as a missing one.
        int highlighted = 0;
        for (auto* list : {&keyboard->whiteKeysList, &keyboard->blackKeysList})
            for (auto& k : *list)
                if (k->isCurrent) {
                    ++highlighted;
                    EXPECT_EQ(k->noteName, current);
                }
        EXPECT_EQ(highlighted, 1);
        KeyProperty* key = keyboard->CurrentKey();
        ASSERT_NE(key, nullptr);
        // A held key wears its pressed colour, so the highlight colour is compared only when the
        // key is up; the flag is checked either way.
        if (!key->isPressed) {
            EXPECT_EQ(key->image->color(),
                      key->type == KeyType::White ? KeyProperty::WHITE_CURRENT : KeyProperty::BLACK_CURRENT);
        }
        const auto k = key->rectTransform->CanvasCorners(), v = viewport->CanvasCorners();
        EXPECT_GE(k[0].x, v[0].x - 0.01f) << current;
        EXPECT_LE(k[3].x, v[3].x + 0.01f) << current;
    }
};

TEST_F(ShippedKeyboardTest, EveryInstrumentHasOneKeyPerNoteTheTopOneIncludedAndWholeEndKeys) {
    BuildPiano();
    ASSERT_TRUE(controller->ready());
    for (const Flute& flute : controller->flutes) {
        SCOPED_TRACE(flute.name);
        log_.Clear();
        controller->SetFluteByName(flute.name, true);
        Frames(1);
        Canvas::ForceUpdateCanvases();
        // The two lists together must be as long as the note list: a note that was rejected or
        // lost would make the sum smaller.
        EXPECT_EQ(keyboard->whiteKeysList.size() + keyboard->blackKeysList.size(), flute.notes.size());
        EXPECT_EQ(log_.Count(LogLevel::Error, "There is no position for black key!"), 0);
        const auto strip = keysParent->CanvasCorners();
        for (const Note& note : flute.notes) {
            KeyProperty* key = Key(note.name);
            ASSERT_NE(key, nullptr) << note.name;
            EXPECT_TRUE(key->gameObject().ActiveInHierarchy()) << note.name;
            EXPECT_EQ(std::to_string(key->midiKey), note.midiNumber);
            const auto c = key->rectTransform->CanvasCorners();
            EXPECT_GE(c[0].x, strip[0].x - 0.01f) << note.name << ": not cut at the left end";
            EXPECT_LE(c[3].x, strip[3].x + 0.01f) << note.name << ": not cut at the right end";
        }
        // Keys in note order: their centres rise from left to right.
        float previous = -1e9f;
        for (const Note& note : flute.notes) {
            const auto c = Key(note.name)->rectTransform->CanvasCorners();
            // A black key overlaps its white neighbours, so order is judged by centres. Starting
            // at -1e9, far to the left of the keys, lets the first note pass.
            const float centre = (c[0].x + c[3].x) * 0.5f;
            EXPECT_GT(centre, previous) << note.name;
            previous = centre;
        }
    }
}

TEST_F(ShippedKeyboardTest, TheCurrentNotesKeyIsHighlightedAndScrolledIntoViewByEveryRoad) {
    BuildPiano();
    ASSERT_TRUE(controller->ready());
    ExpectCurrentKeyShown("start");
    controller->PrevNote(false);  // wraps to the top note, at the far right
    Frames(1);
    // Both sides are addresses: the current note has to be the element inside the flute's own
    // list, not an equal copy.
    EXPECT_EQ(controller->currentNote, &controller->currentFlute->notes.back());
    ExpectCurrentKeyShown("step down past the lowest");
    controller->NextNote(false);
    Frames(1);
    ExpectCurrentKeyShown("step up past the top");
    // This index needs an instrument of at least 16 notes; the one at 14 further down needs 15.
    controller->SetNoteByName(controller->currentFlute->notes[15].name);
    Frames(1);
    ExpectCurrentKeyShown("by name (a list)");
    controller->SetFluteByName("WhistleBb", true);
    Frames(1);
    ExpectCurrentKeyShown("another instrument");
    // A key of the view pressed: it becomes the current note and stays highlighted.
    Canvas::ForceUpdateCanvases();
    KeyProperty* target = Key(controller->currentFlute->notes[14].name);
    ASSERT_NE(target, nullptr);
    // The point is taken after the scroll to the new instrument's note, and the release uses the
    // same point so that the keyboard is not dragged in between.
    const glm::vec2 at = OnKey(*target, 40);
    PointerDown(at);
    Frames(1);
    EXPECT_EQ(controller->currentNote->name, target->noteName);
    ExpectCurrentKeyShown("a key pressed");
    PointerUp(at);
    Frames(1);
    EXPECT_EQ(target->image->color(), target->type == KeyType::White ? KeyProperty::WHITE_CURRENT
                                                                     : KeyProperty::BLACK_CURRENT)
        << "released, it keeps the highlight";
    // Moving on by one note must take the highlight off the old key: the flag is cleared and the
    // colour goes back to that of a released key.
    controller->NextNote(false);
    Frames(1);
    EXPECT_FALSE(target->isCurrent);
    EXPECT_EQ(target->image->color(), target->type == KeyType::White ? KeyProperty::WHITE_RELEASED
                                                                     : KeyProperty::BLACK_RELEASED);
}

}  // namespace
