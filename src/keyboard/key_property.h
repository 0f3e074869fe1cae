#pragma once
// KeyProperty: one key of the on-screen piano, made from the white or the black key template
// by the KeyboardController.
//
//   OnEnable          finds the key's own rectangle, image, collider and label, and the three
//                     managers it talks to
//   Down / Up         held: pressed colour, the note selected and sounding; released: own
//                     colour back and, if a sound still plays, the sound stopped and the play
//                     icon back (a sound that ended by itself is left alone)
//   Resize            one plus or minus step within the layout limits, reported to the keyboard
//   SetResizedValues  a stored size for a key of a later keyboard
//   SetCurrent        marks the key of the current note: its released colour becomes the
//                     highlight of its type
//   SetNoteLabel      the label's name, with the octave dots of a movable naming
//
// Sizes: the rectangle's horizontal anchors coincide, so its horizontal size delta is the key's
// width; a black key's anchored x is its offset within its white key, from the white key's
// left edge, or from its right edge (negative x) for a black key that hangs on the white key
// below it (the top note of an instrument whose highest note is black). Arithmetic is single
// precision throughout, as the limits are.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "catalogue/note_naming.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "keyboard/key_type.h"

class MainSceneController;
class OutputController;
class KeyboardController;

class KeyProperty : public engine::Component {
public:
    /// Colours of the two states, 8-bit channels over 255.
    static constexpr glm::vec4 WHITE_PRESSED{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    static constexpr glm::vec4 WHITE_RELEASED{1, 1, 1, 1};
    static constexpr glm::vec4 BLACK_PRESSED{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1};
    static constexpr glm::vec4 BLACK_RELEASED{0, 0, 0, 1};
    /// Released colours of the current note's key: light and deep teal.
    static constexpr glm::vec4 WHITE_CURRENT{0xB8 / 255.0f, 0xDD / 255.0f, 0xE4 / 255.0f, 1};
    static constexpr glm::vec4 BLACK_CURRENT{0x1F / 255.0f, 0x6F / 255.0f, 0x80 / 255.0f, 1};

    // Set by the template ------------------------------------------------------------------
    KeyType type = KeyType::White;

    // Set by the keyboard ------------------------------------------------------------------
    std::int32_t midiKey = 0;
    std::string noteName;  ///< the note's catalogue name
    bool hangsRight = false;  ///< a black key on the white key below it, at that key's right edge

    // Found when enabled, and state --------------------------------------------------------
    engine::Ref<engine::Text> txtNoteName;
    bool isPressed = false;
    bool isCurrent = false;  ///< the key of the current note
    engine::Ref<MainSceneController> sceneController;
    engine::Ref<OutputController> outputController;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<KeyboardController> keyboardController;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    float newWidthX = 0;     ///< width of the latest resize step
    float newPositionX = 0;  ///< offset of the latest resize step (black keys)
    engine::Ref<engine::Image> image;

    /// Presses the key: pressed colour, its note made current and played. Pressed already:
    /// nothing.
    void Down();
    /// Releases a pressed key (see the index above); a released key ignores it.
    void Up();
    void SetNoteNameTxt(const std::string& text);
    void SetNoteLabel(const NoteLabel& name, const std::shared_ptr<engine::Sprite>& dot);
    /// Highlights the key as the current note's, or takes the highlight away.
    void SetCurrent(bool current);
    /// The colour the key shows while not held.
    glm::vec4 ReleasedColor() const;
    /// One size step (see the index above); the collider takes the new width.
    void Resize(bool isIncreasing);
    /// Gives the key this width (and a black key this offset); the collider follows the width.
    void SetResizedValues(float newWidthX, float newPositionX = 0);

protected:
    void OnEnable() override;

private:
    void SetColliderWidth(float width);
};
