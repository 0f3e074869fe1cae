// The keyboard: keys made from a flute's notes (white or black by MIDI number, black ones on
// the white key a semitone above), rebuilt without leaving anything behind; the primary
// pointer pressing and releasing inside the scroll area; relabelling; sizes kept for later
// keyboards; the label height of each screen shape.
#include <gmock/gmock.h>

#include "frame/constants.h"
#include "keyboard/piano_fixture.h"

namespace {
using namespace engine;
using testing_support::PianoTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A null entry becomes -999, a number no test here uses, so a missing key shows up as a mismatch
// in the list instead of a crash.
std::vector<int> Midis(const std::vector<Ref<KeyProperty>>& keys) {
    std::vector<int> out;
    for (auto& k : keys) out.push_back(k ? k->midiKey : -999);
    return out;
}

// A missing key or label reads as "?" and keeps its place, so the labels after it still line up
// with their keys.
std::vector<std::string> Labels(const std::vector<Ref<KeyProperty>>& keys) {
    std::vector<std::string> out;
    for (auto& k : keys) out.push_back(k && k->txtNoteName ? k->txtNoteName->text() : "?");
    return out;
}

TEST_F(PianoTest, MidiNumbersMakeWhiteOrBlackKeys) {
    BuildPiano();
    // The colour follows from the remainder by 12: 1, 3, 6, 8 and 10 are black, so 13 is black as
    // 61 is. In C++ -1 % 12 is -1, not 11, but neither is a black remainder and the key is white.
    // Black and white numbers come in mixed order to show that each list keeps the order of the
    // notes.
    keyboard->GenerateKeyboard(Notes({"61", "63", "66", "68", "70", "60", "62", "64", "65", "67", "69", "71", "1", "13", "-1"}));
    EXPECT_THAT(Midis(keyboard->whiteKeysList), ElementsAre(60, 62, 64, 65, 67, 69, 71, -1));
    EXPECT_THAT(Midis(keyboard->blackKeysList), ElementsAre(61, 63, 66, 68, 70, 1, 13));
    for (auto& k : keyboard->whiteKeysList) EXPECT_EQ(k->type, KeyType::White);
    for (auto& k : keyboard->blackKeysList) EXPECT_EQ(k->type, KeyType::Black);
}

TEST_F(PianoTest, AnOctaveHasEightWhiteKeysInNoteOrderAndFiveBlackKeysOnTheKeyAbove) {
    BuildPiano();
    std::vector<std::string> midis;
    for (int m = 60; m <= 72; ++m) midis.push_back(std::to_string(m));
    log_.Clear();
    keyboard->GenerateKeyboard(Notes(midis));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log_.Messages().empty()) << log_.Messages().front().text;
    EXPECT_THAT(Midis(keyboard->whiteKeysList), ElementsAre(60, 62, 64, 65, 67, 69, 71, 72));
    EXPECT_THAT(Midis(keyboard->blackKeysList), ElementsAre(61, 63, 66, 68, 70));
    Frames(1);  // the old keyboard goes at the end of the frame
    ASSERT_EQ(keysParent->gameObject().ChildCount(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        GameObject& white = keyboard->whiteKeysList[i]->gameObject();
        EXPECT_EQ(keysParent->gameObject().Child(i), &white);
        EXPECT_EQ(white.transform().localPosition().z, -7);
    }
    for (auto& black : keyboard->blackKeysList) {
        GameObject* white = black->gameObject().parent();
        ASSERT_NE(white, nullptr);
        EXPECT_EQ(white->GetComponent<KeyProperty>()->midiKey, black->midiKey + 1);
        EXPECT_GE(black->gameObject().SiblingIndex(), 1) << "after the white key's label";
        EXPECT_EQ(black->rectTransform->anchoredPosition(), Constants::BLACKKEY_SPAWN_POSITION);
        EXPECT_EQ(black->transform().localPosition().z, -1);
    }
    EXPECT_EQ(Key("N1")->gameObject().parent(), &Key("N2")->gameObject()) << "61 on 62";
    EXPECT_EQ(Key("N10")->gameObject().parent(), &Key("N11")->gameObject()) << "70 on 71";
    // Labels in the current naming convention, both colours.
    EXPECT_THAT(Labels(keyboard->whiteKeysList), ElementsAre("L0", "L2", "L4", "L5", "L7", "L9", "L11", "L12"));
    EXPECT_THAT(Labels(keyboard->blackKeysList), ElementsAre("L1", "C#4 / Db4", "L6", "L8", "L10"));
}

// 70 finds 71 above it. 73 has no 74 to hang on, so it falls back to 72 below and is flagged with
// hangsRight.
TEST_F(PianoTest, ATopBlackKeyHangsOnTheWhiteKeyBelowAndAnEndBlackKeyStaysWhole) {
    BuildPiano();
    log_.Clear();
    // B♭ whistle shapes: the key note black at the left end, the top note black at the right.
    keyboard->GenerateKeyboard(Notes({"70", "71", "72", "73"}));
    EXPECT_EQ(log_.Count(LogLevel::Error, "There is no position for black key!"), 0);
    EXPECT_EQ(Key("N0")->gameObject().parent(), &Key("N1")->gameObject()) << "70 on 71, the key above";
    EXPECT_EQ(Key("N3")->gameObject().parent(), &Key("N2")->gameObject()) << "73 on 72, the key below";
    EXPECT_FALSE(Key("N0")->hangsRight);
    EXPECT_TRUE(Key("N3")->hangsRight);
    Frames(1);
    Canvas::ForceUpdateCanvases();
    // Both end keys lie whole inside the keys' strip, so neither is cut by the viewport's edge.
    const auto strip = keysParent->CanvasCorners();
    for (const char* name : {"N0", "N3"}) {
        // Corners run clockwise from the bottom left: 0 is bottom left, 1 top left, 2 top right
        // and 3 bottom right. The 0.01 allows for float rounding in the layout.
        const auto c = Key(name)->rectTransform->CanvasCorners();
        EXPECT_GE(c[0].x, strip[0].x - 0.01f) << name;
        EXPECT_LE(c[3].x, strip[3].x + 0.01f) << name;
        PointerDown(OnKey(*Key(name), 200));
        EXPECT_TRUE(Key(name)->isPressed) << name;
        PointerUp({0, 0});
    }
}

TEST_F(PianoTest, ABlackKeyWithNoWhiteNeighbourStaysUnplacedAndCatchesNoPress) {
    // The keyboard high on the screen, where an unplaced key made at the scene's root would
    // lie over it.
    BuildPiano();
    strip->GetComponent<RectTransform>()->SetAnchoredPosition({0, 1200});
    log_.Clear();
    // 66 could hang on 67 or on 65, and neither is in the list; 64 is two semitones away and does
    // not count.
    keyboard->GenerateKeyboard(Notes({"64", "66"}));
    EXPECT_EQ(log_.Count(LogLevel::Error, "There is no position for black key!"), 1);
    KeyProperty* unplaced = Key("N1");
    ASSERT_NE(unplaced, nullptr);
    EXPECT_EQ(unplaced->gameObject().parent(), nullptr);
    EXPECT_FALSE(unplaced->gameObject().activeSelf());
    EXPECT_EQ(Key("N0")->gameObject().parent(), &keysParent->gameObject());
    Frames(1);
    // Three heights along the same white key are probed, because a stray key lying over it might
    // cover only part of its length.
    for (float up : {40.0f, 200.0f, 340.0f}) {
        PointerDown(OnKey(*Key("N0"), up));
        EXPECT_TRUE(Key("N0")->isPressed) << up;
        EXPECT_FALSE(unplaced->isPressed) << up;
        PointerUp({0, 0});
    }
}

TEST_F(PianoTest, RebuildingReplacesEveryKeyAndLeavesNothingBehind) {
    BuildPiano();  // flute C: 60 … 73, whose top key 73 hangs on 72
    Frames(1);
    // The count is taken one frame after building, when the replaced objects are gone, and serves
    // as the baseline. It can stay equal across flutes because each flute used here makes 8 white
    // and 6 black keys.
    const std::size_t components = engine().ComponentCount();
    // These references do not keep their keys alive: they turn false once the object is destroyed,
    // which the checks after the loop rely on.
    const Ref<KeyProperty> oldWhite = keyboard->whiteKeysList.front();
    const Ref<KeyProperty> oldTop = keyboard->blackKeysList.back();
    ASSERT_EQ(oldTop->midiKey, 73);
    for (const char* flute : {"A", "B", "C", "A"}) {
        controller->SetFluteByName(flute, true);
        Frames(1);
        EXPECT_EQ(engine().ComponentCount(), components) << flute;
        EXPECT_EQ(keysParent->gameObject().ChildCount(), 8u) << flute;
        EXPECT_EQ(keyboard->blackKeysList.size(), 6u);
    }
    EXPECT_FALSE(oldWhite);
    EXPECT_FALSE(oldTop) << "a black key on the key below goes with its keyboard";
    EXPECT_EQ(keyboard->generations(), 2 + 4);
}

TEST_F(PianoTest, ANoteWhoseMidiNumberIsNotADecimalIntegerGetsNoKey) {
    BuildPiano();
    // Reading a leading number would not be enough: std::stoi takes "6a" as 6, " 60", "60.0" and
    // "+60" as 60, and "0x3C" as 0. The last entry is a plain integer but too large for a 32-bit
    // int.
    for (const char* bad : {"", "6a", " 60", "60 ", "60.0", "0x3C", "+60", "C4", "99999999999"}) {
        log_.Clear();
        keyboard->GenerateKeyboard(Notes({"60", bad, "62", "61"}));
        EXPECT_TRUE(log_.Contains(LogLevel::Error, "Note 'N1' has the MIDI number \"" + std::string(bad) + "\""))
            << "[" << bad << "]";
        EXPECT_THAT(Midis(keyboard->whiteKeysList), ElementsAre(60, 62)) << bad;
        EXPECT_THAT(Midis(keyboard->blackKeysList), ElementsAre(61)) << bad;
        // A rejected note does not stop the build or shift the names: 61 is still N3 and finds 62,
        // which is N2.
        EXPECT_EQ(Key("N3")->gameObject().parent(), &Key("N2")->gameObject());
    }
}

TEST_F(PianoTest, APressOnAKeySelectsAndSoundsItsNoteUntilThePointerIsLifted) {
    BuildPiano();
    AudioController* audio = Singleton<AudioController>::Instance();
    for (const char* note : {"N4", "N1"}) {
        KeyProperty* key = Key(note);
        PointerDown(OnKey(*key, key->type == KeyType::White ? 40.0f : 150.0f));
        EXPECT_TRUE(key->isPressed) << note;
        EXPECT_EQ(controller->currentNote->name, note);
        EXPECT_TRUE(audio->IsPlaying());
        EXPECT_EQ(output->btnPlayImage->sprite(), output->stopButtonImage);
        PointerUp({0, 900});  // anywhere
        EXPECT_FALSE(key->isPressed) << note;
        EXPECT_FALSE(audio->IsPlaying());
        EXPECT_EQ(output->btnPlayImage->sprite(), output->playButtonImage);
    }
}

TEST_F(PianoTest, APressAndAReleaseInOneFrameOnlyPress) {
    BuildPiano();
    AudioController* audio = Singleton<AudioController>::Instance();
    KeyProperty* key = Key("N4");
    const glm::vec2 at = OnKey(*key);
    struct Case {
        const char* pointer;
        std::function<void()> down, up;
    };
    // Finger 3 is used for the touch case to show that the first finger down is the primary one,
    // whatever its number.
    const Case cases[] = {
        {"mouse", [&] { input().MouseDown(0, Screen(at)); }, [&] { input().MouseUp(0, Screen(at)); }},
        {"touch", [&] { TouchDown(3, at); }, [&] { TouchUp(3, at); }},
    };
    for (const Case& c : cases) {
        // Both events arrive before the frame runs. The press is handled and the release that
        // shared its frame is lost, so the key stays down.
        c.down();
        c.up();
        Frames(1);
        EXPECT_TRUE(key->isPressed) << c.pointer;
        Frames(10);
        EXPECT_TRUE(key->isPressed) << c.pointer << ": until the next release";
        EXPECT_TRUE(audio->IsPlaying());
        // This second press finds the key already held. The release needs a frame of its own,
        // otherwise it would be dropped like the first one.
        c.down();
        Frames(1);
        c.up();
        Frames(1);
        EXPECT_FALSE(key->isPressed) << c.pointer;
        EXPECT_FALSE(audio->IsPlaying());
    }
}

TEST_F(PianoTest, OnlyTheFirstFingerPressesAndReleases) {
    BuildPiano();
    KeyProperty* first = Key("N4");
    KeyProperty* second = Key("N7");
    TouchDown(0, OnKey(*first));
    Frames(1);
    // The second finger lands while the first is still down, so it is not the primary pointer and
    // neither its press nor its release may reach a key.
    TouchDown(1, OnKey(*second));
    Frames(1);
    EXPECT_TRUE(first->isPressed);
    EXPECT_FALSE(second->isPressed);
    TouchUp(1, OnKey(*second));
    Frames(1);
    EXPECT_TRUE(first->isPressed) << "lifting the second finger releases nothing";
    TouchUp(0, OnKey(*first));
    Frames(1);
    EXPECT_FALSE(first->isPressed);
}

TEST_F(PianoTest, ABlackKeyTakesThePressesWhereItLiesOverItsNeighbours) {
    BuildPiano();
    const Rect black = [&] {
        Canvas::ForceUpdateCanvases();
        const auto c = Key("N1")->rectTransform->CanvasCorners();
        return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }();
    const float boundary = Key("N2")->rectTransform->CanvasCorners()[0].x;  // between 60 and 62
    // The cases make sense only if the black key spans the edge between the two white keys, so
    // this is checked before points 20 to either side are pressed.
    ASSERT_LT(black.x, boundary);
    ASSERT_GT(black.x + black.width, boundary);
    struct Case {
        glm::vec2 at;
        const char* note;
    };
    const Case cases[] = {
        {{boundary + 20, black.center().y}, "N1"},  // over the key it hangs on (62)
        {{boundary - 20, black.center().y}, "N1"},  // over the key below (60)
        {{boundary + 20, black.y - 30}, "N2"},      // below it: 62
        {{boundary - 20, black.y - 30}, "N0"},      // below it: 60
    };
    for (const Case& c : cases) {
        PointerDown(c.at);
        EXPECT_EQ(controller->currentNote->name, c.note) << c.at.x << ", " << c.at.y;
        PointerUp(c.at);
    }
}

TEST_F(PianoTest, AScrollingDragReleasesTheKeyItPressed) {
    BuildPiano();
    AudioController* audio = Singleton<AudioController>::Instance();
    KeyProperty* key = Key("N7");
    const glm::vec2 at = OnKey(*key);
    const float left = keysParent->anchoredPosition().x;
    PointerDown(at);
    ASSERT_TRUE(key->isPressed);
    input().MouseMove(Screen(at + glm::vec2(-6, 0)));  // within the drag threshold
    Frames(1);
    EXPECT_TRUE(key->isPressed);
    // Once the movement passes the drag threshold the scroll takes over, and the key is released
    // while the pointer is still down.
    input().MouseMove(Screen(at + glm::vec2(-120, 0)));
    Frames(1);
    EXPECT_FALSE(key->isPressed);
    EXPECT_FALSE(audio->IsPlaying());
    EXPECT_LT(keysParent->anchoredPosition().x, left) << "the keyboard scrolled";
    input().MouseMove(Screen(at + glm::vec2(-300, 0)));  // sliding on presses nothing new
    Frames(1);
    PointerUp(at + glm::vec2(-300, 0));
    for (auto& k : keyboard->whiteKeysList) EXPECT_FALSE(k->isPressed);
    // Releasing through the drag stops the sound but does not undo the selection the press made.
    EXPECT_EQ(controller->currentNote->name, "N7");
}

TEST_F(PianoTest, OnlyAPointerOnTheVisibleKeyboardPresses) {
    BuildPiano();
    // The 7th white key runs past the viewport's right edge, into the strip's margin,
    // where the mask hides it.
    KeyProperty* clipped = keyboard->whiteKeysList[6].get();
    const auto corners = clipped->rectTransform->CanvasCorners();
    const float viewRight = viewport->CanvasCorners()[2].x;
    // The key has to reach more than 5 past the viewport, so that the point 4 beyond the edge lies
    // on the key and only the mask can be the reason for no press.
    ASSERT_GT(corners[2].x, viewRight + 5);
    PointerDown({viewRight + 4, OnKey(*clipped).y});
    EXPECT_FALSE(clipped->isPressed) << "hidden by the mask";
    PointerUp({0, 0});
    PointerDown({viewRight - 4, OnKey(*clipped).y});
    EXPECT_TRUE(clipped->isPressed);
    PointerUp({0, 0});
    // A page over the keyboard takes the tap.
    MakeImage("Page", {1080, 1920});
    PointerDown(OnKey(*Key("N0")));
    EXPECT_FALSE(Key("N0")->isPressed);
    EXPECT_EQ(controller->currentNote->name, clipped->noteName);
}

TEST_F(PianoTest, RenamingRelabelsTheKeysWithoutRebuildingThem) {
    BuildPiano();
    KeyProperty* held = Key("N3");
    PointerDown(OnKey(*held, 150));
    ASSERT_TRUE(held->isPressed);
    // The list is copied so that the same references can be compared afterwards. A rebuild would
    // put new keys in it, and the held key would lose its state.
    const auto whites = keyboard->whiteKeysList;
    const int built = keyboard->generations();
    controller->SetNamingByName("Numbers");
    EXPECT_EQ(keyboard->generations(), built);
    EXPECT_EQ(keyboard->whiteKeysList, whites);
    EXPECT_THAT(Labels(keyboard->whiteKeysList), ElementsAre("0", "2", "4", "5", "7", "9", "11", "12"));
    EXPECT_THAT(Labels(keyboard->blackKeysList), ElementsAre("1", "3", "6", "8", "10", "13"));
    EXPECT_TRUE(held->isPressed);
}

TEST_F(PianoTest, PlusAndMinusResizeEveryKeyAndLaterKeyboardsKeepTheSize) {
    BuildPiano();
    // Two presses give 172.65 + 2 * 20 = 212.65 for the white keys and 120 + 2 * 13.901 = 147.802
    // for the black ones.
    keyboard->btnPlus->Press();
    keyboard->btnPlus->Press();
    for (auto& k : keyboard->whiteKeysList) EXPECT_FLOAT_EQ(k->rectTransform->sizeDelta().x, 212.65f);
    controller->SetFluteByName("A", true);
    Frames(1);
    // Two presses move the offset by 10/7 each, from 13 to about 15.857; a key with hangsRight
    // stores it negated, so the check below turns the sign back.
    const float offset = 13 + 10.0f / 7 + 10.0f / 7;
    for (auto& k : keyboard->whiteKeysList) {
        EXPECT_FLOAT_EQ(k->rectTransform->sizeDelta().x, 212.65f);
        EXPECT_EQ(k->boxCollider->size.x, k->rectTransform->sizeDelta().x) << "the collider fits the key";
    }
    for (auto& k : keyboard->blackKeysList) {
        EXPECT_FLOAT_EQ(k->rectTransform->sizeDelta().x, 147.802f);
        // From its white key's right edge for the top key, which hangs on the key below.
        EXPECT_FLOAT_EQ(k->rectTransform->anchoredPosition().x * (k->hangsRight ? -1 : 1), offset);
        EXPECT_EQ(k->boxCollider->size.x, k->rectTransform->sizeDelta().x);
    }
    keyboard->btnMinus->Press();
    EXPECT_FLOAT_EQ(Key("N0")->rectTransform->sizeDelta().x, 192.65f);
    EXPECT_TRUE(keyboard->wasResized);
}

TEST_F(PianoTest, BlackKeysKeepTheirTemplateSizeWhenOnlyWhiteKeysWereResized) {
    BuildPiano();
    // This keyboard has no black key, so the resize reports a white width only. The stored black
    // width stays 0, and applying that to the next keyboard would leave its black key without any
    // width; the template size must be kept instead.
    keyboard->GenerateKeyboard(Notes({"60", "62"}));
    keyboard->ResizeKeyboard(true);
    keyboard->GenerateKeyboard(Notes({"60", "61", "62"}));
    EXPECT_FLOAT_EQ(Key("N0")->rectTransform->sizeDelta().x, 192.65f);
    EXPECT_EQ(Key("N1")->rectTransform->sizeDelta().x, scenes::kBlackKeyWidth);
    EXPECT_EQ(Key("N1")->rectTransform->anchoredPosition().x, 13);
}

TEST_F(PianoTest, ANarrowedKeyOfALaterKeyboardTakesPressesUpToItsEdges) {
    BuildPiano();
    keyboard->ResizeKeyboard(false);
    keyboard->ResizeKeyboard(false);  // 138.34
    controller->SetFluteByName("B", true);
    Frames(1);
    Canvas::ForceUpdateCanvases();
    // E and F (64, 65) touch with no black key between them.
    KeyProperty* e = Key("N4");
    const float edge = e->rectTransform->CanvasCorners()[2].x;
    const float y = OnKey(*e).y;
    // Released where pressed: a release elsewhere would drag the scrolled keyboard.
    PointerDown({edge - 5, y});
    // Five units from the shared edge is close enough to notice a collider left at the template's
    // 172.65, which is 34.31 wider than the key now drawn.
    EXPECT_EQ(controller->currentNote->name, "N4");
    PointerUp({edge - 5, y});
    PointerDown({edge + 5, y});
    EXPECT_EQ(controller->currentNote->name, "N5");
    PointerUp({edge + 5, y});
}

TEST_F(PianoTest, WhiteKeyLabelsSitBelowTheBlackKeysOnEveryScreenShape) {
    struct Case {
        glm::ivec2 screen;
        float labelY;
    };
    // Width over height is 0.5625, about 0.667 and 0.75; each shape has its own label height.
    const Case cases[] = {{{1080, 1920}, -500}, {{1280, 1920}, -510}, {{1440, 1920}, Constants::IPAD_KEY_TEXT_YPOS}};
    for (const Case& c : cases) {
        UseCatalogue(FlutesJson(), NamingJson());
        BuildPiano(c.screen);
        const float blackBottom = Key("N1")->rectTransform->CanvasCorners()[0].y;
        for (auto& k : keyboard->whiteKeysList) {
            // The label is the first child of its white key; black keys hanging on the key come
            // after it.
            auto* label = k->gameObject().Child(0)->GetComponent<RectTransform>();
            EXPECT_EQ(label->anchoredPosition().y, c.labelY) << c.screen.x;
            const auto box = label->CanvasCorners();
            // The label must fit between two edges: its bottom not below the key's, its top not
            // above the lowest point of the black key.
            EXPECT_GE(box[0].y, k->rectTransform->CanvasCorners()[0].y) << c.screen.x;
            EXPECT_LE(box[1].y, blackBottom) << c.screen.x;
        }
    }
}

}  // namespace
