// One key: the resize steps and their limits in single precision, the stored size of a later
// keyboard, and what pressing and releasing do to the note, the sound and the play icon.
#include <gmock/gmock.h>

#include "frame/constants.h"
#include "keyboard/piano_fixture.h"

namespace {
using namespace engine;
using testing_support::PianoTest;

// One row gives a starting size and the width expected after every press. The length of widths
// decides how many presses are made, and a repeated last value proves that a press at the limit
// changes nothing.
struct ResizeCase {
    const char* what;
    KeyType type;
    float width;
    float offset;  // black keys only
    bool increasing;
    std::vector<float> widths;  // after each press
};

TEST_F(PianoTest, EachResizeStepMovesTheWidthByOneStepUpToTheLimit) {
    BuildPiano();
    // White keys move by 20 and black keys by 13.901, and a step that would pass the limit is cut
    // to it: 272.65 + 20 = 292.65 becomes 280, 152.65 - 20 = 132.65 becomes 138.34, and 189.505 +
    // 13.901 = 203.406 becomes 194.614.
    const ResizeCase cases[] = {
        {"white up", KeyType::White, 172.65f, 0, true, {192.65f, 212.65f, 232.65f, 252.65f, 272.65f, 280, 280}},
        {"white down", KeyType::White, 172.65f, 0, false, {152.65f, 138.34f, 138.34f}},
        {"white down from 158.34", KeyType::White, 158.34f, 0, false, {138.34f, 138.34f}},
        {"black up", KeyType::Black, 120, 13, true, {133.901f, 147.802f, 161.703f, 175.604f, 189.505f, 194.614f, 194.614f}},
        {"black down", KeyType::Black, 120, 13, false, {106.099f, 92.198f, 89.23621f, 89.23621f}},
    };
    for (const ResizeCase& c : cases) {
        KeyProperty* key = c.type == KeyType::White ? Key("N0") : Key("N1");
        ASSERT_NE(key, nullptr);
        // Rows of the same type reuse one key, so both width and offset are put back before the
        // presses. Without this, "black down" would begin at the 194.614 that "black up" left
        // behind.
        key->rectTransform->SetSizeDelta({c.width, key->rectTransform->sizeDelta().y});
        key->rectTransform->SetAnchoredPosition({c.offset, key->rectTransform->anchoredPosition().y});
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            key->Resize(c.increasing);
            const float w = key->rectTransform->sizeDelta().x;
            // The expected widths are decimal literals and the key adds its steps in float, so a
            // little rounding is allowed here. The next two checks are exact because the field and
            // the collider must hold the very same float as the rectangle.
            EXPECT_FLOAT_EQ(w, c.widths[i]) << c.what << ", press " << i + 1;
            EXPECT_EQ(key->newWidthX, w) << c.what;
            EXPECT_EQ(key->boxCollider->size.x, w) << c.what;
        }
    }
}

TEST_F(PianoTest, WidthsAtALimitAreTheLimitExactly) {
    BuildPiano();
    struct Case {
        KeyType type;
        float width;
        bool increasing;
        float limit;
    };
    const Case cases[] = {
        {KeyType::White, 272.65f, true, Constants::MAX_WHITEKEY_WIDTH},
        {KeyType::White, 158.34f, false, Constants::MIN_WHITEKEY_WIDTH},
        {KeyType::White, Constants::MIN_WHITEKEY_WIDTH, false, Constants::MIN_WHITEKEY_WIDTH},
        {KeyType::White, Constants::MAX_WHITEKEY_WIDTH, true, Constants::MAX_WHITEKEY_WIDTH},
        {KeyType::Black, Constants::MAX_BLACKKEY_WIDTH, true, Constants::MAX_BLACKKEY_WIDTH},
        {KeyType::Black, Constants::MIN_BLACKKEY_WIDTH, false, Constants::MIN_BLACKKEY_WIDTH},
    };
    for (const Case& c : cases) {
        KeyProperty* key = c.type == KeyType::White ? Key("N0") : Key("N1");
        key->rectTransform->SetSizeDelta({c.width, key->rectTransform->sizeDelta().y});
        key->Resize(c.increasing);
        EXPECT_EQ(key->rectTransform->sizeDelta().x, c.limit) << c.width;
    }
}

// The range from 13 to 23 is crossed in steps of 10/7, about 1.4286. Six presses up give about
// 21.571, still short of 23, and the seventh must give the constant itself rather than a rounded
// sum.
TEST_F(PianoTest, ABlackKeysOffsetCrossesItsRangeInSevenPressesEachWay) {
    BuildPiano();
    KeyProperty* key = Key("N1");
    ASSERT_EQ(key->rectTransform->anchoredPosition().x, 13);
    const float y = key->rectTransform->anchoredPosition().y;
    for (int i = 1; i <= 7; ++i) {
        key->Resize(true);
        if (i < 7) {
            EXPECT_LT(key->rectTransform->anchoredPosition().x, 23) << i;
        }
    }
    EXPECT_EQ(key->rectTransform->anchoredPosition().x, Constants::MAX_BLACKKEY_POSITION_X);
    EXPECT_EQ(key->newPositionX, 23);
    for (int i = 1; i <= 7; ++i) {
        key->Resize(false);
        if (i < 7) {
            EXPECT_GT(key->rectTransform->anchoredPosition().x, 13) << i;
        }
    }
    EXPECT_EQ(key->rectTransform->anchoredPosition().x, Constants::MIN_BLACKKEY_POSITION_X);
    EXPECT_EQ(key->rectTransform->anchoredPosition().y, y) << "the height never changes";
}

TEST_F(PianoTest, EachResizeIsReportedToTheKeyboardTheLastKeyWinning) {
    BuildPiano();
    Key("N0")->rectTransform->SetSizeDelta({200, 380});
    Key("N0")->Resize(true);
    EXPECT_EQ(keyboard->resizedWhiteKeyWidth, 220);
    // Zero here means that no black key has reported a width yet.
    EXPECT_EQ(keyboard->resizedBlackKeyWidth, 0);
    Key("N1")->Resize(true);
    EXPECT_FLOAT_EQ(keyboard->resizedBlackKeyWidth, 133.901f);
    EXPECT_FLOAT_EQ(keyboard->resizedBlackKeyPositionX, 13 + 10.0f / 7);
    EXPECT_EQ(keyboard->resizedWhiteKeyWidth, 220) << "a black key reports no white width";
}

TEST_F(PianoTest, AStoredSizeSetsTheRectangleAndTheCollider) {
    BuildPiano();
    KeyProperty* white = Key("N0");
    KeyProperty* black = Key("N1");
    const float blackY = black->rectTransform->anchoredPosition().y;
    // A white key takes a width alone, a black key a width and a horizontal offset; its vertical
    // position has to survive, which is why blackY is read beforehand.
    white->SetResizedValues(240);
    black->SetResizedValues(150, 20);
    EXPECT_EQ(white->rectTransform->sizeDelta().x, 240);
    EXPECT_EQ(black->rectTransform->sizeDelta().x, 150);
    EXPECT_EQ(black->rectTransform->anchoredPosition(), glm::vec2(20, blackY));
    EXPECT_EQ(white->boxCollider->size.x, 240);
    EXPECT_EQ(black->boxCollider->size.x, 150);
    EXPECT_EQ(white->newWidthX, 0) << "only a resize step sets the step's fields";
}

TEST_F(PianoTest, DownSelectsAndSoundsTheNoteOnceAndUpStopsIt) {
    BuildPiano();
    AudioController* audio = Singleton<AudioController>::Instance();
    struct Case {
        const char* note;
        glm::vec4 pressed, released;
    };
    const Case cases[] = {{"N4", KeyProperty::WHITE_PRESSED, KeyProperty::WHITE_RELEASED},
                          {"N1", KeyProperty::BLACK_PRESSED, KeyProperty::BLACK_RELEASED}};
    for (const Case& c : cases) {
        KeyProperty* key = Key(c.note);
        key->Down();
        EXPECT_TRUE(key->isPressed);
        EXPECT_EQ(key->image->color(), c.pressed) << c.note;
        EXPECT_EQ(controller->currentNote->name, c.note);
        EXPECT_TRUE(audio->IsPlaying());
        EXPECT_EQ(output->btnPlayImage->sprite(), output->stopButtonImage);
        // A second press of a held key neither reselects nor replays.
        controller->SetNoteByName("N0");
        // With another note selected and the sound stopped, a repeated Down that still acted would
        // show itself by bringing the note back or starting the sound.
        audio->Stop();
        key->Down();
        EXPECT_EQ(controller->currentNote->name, "N0");
        EXPECT_FALSE(audio->IsPlaying());
        // Up clears the held state, and only then does Down sound the note again.
        key->Up();
        key->Down();
        EXPECT_TRUE(audio->IsPlaying());
        key->Up();
        EXPECT_FALSE(key->isPressed);
        EXPECT_EQ(key->image->color(), c.released) << c.note;
        EXPECT_FALSE(audio->IsPlaying());
        EXPECT_EQ(output->btnPlayImage->sprite(), output->playButtonImage);
        Frames(70);  // past the cancelled reset: it must not fire
        EXPECT_EQ(output->btnPlayImage->sprite(), output->playButtonImage);
    }
}

TEST_F(PianoTest, ReleasingAfterTheSoundEndedOnlyRecolours) {
    BuildPiano();
    KeyProperty* key = Key("N2");
    key->Down();
    Frames(61);  // the 1 s clip ends and the play icon comes back by itself
    EXPECT_EQ(output->btnPlayImage->sprite(), output->playButtonImage);
    output->btnPlayImage->SetSprite(nullptr);  // to see that Up leaves the icon alone
    // The key is still held although its clip has ended, so Up has work to do: it changes the
    // colour but, with nothing playing, must not touch the icon.
    key->Up();
    EXPECT_EQ(key->image->color(), KeyProperty::WHITE_CURRENT) << "released, and the current note's key";
    EXPECT_EQ(output->btnPlayImage->sprite(), nullptr);
    key->Up();  // released already: nothing
    EXPECT_FALSE(key->isPressed);
}

}  // namespace
