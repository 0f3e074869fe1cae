#pragma once
// KeyboardController: the on-screen piano of the main scene, built from the current flute's
// notes: one key per note, white or black by its MIDI number, labelled in the current naming
// convention.
//
//   GenerateKeyboard   replaces the keyboard: white keys under keysParent in the order of the
//                      notes (its layout lines them up), each black key on the white key one
//                      semitone above it, in front; later keyboards keep a chosen size
//   Update             the primary pointer (mouse button 0 or the first touch): going down on
//                      a key presses it, going up anywhere releases every key
//   UpdateNaming       relabels the keys without rebuilding them
//   ResizeKeyboard     plus / minus: every key one step larger or smaller, within the limits
//   Update (also)      follows the current note: its key is highlighted and, while the
//                      keyboard is shown, scrolled into view whenever the note changes, by
//                      whatever road (steps, lists, keys, a new keyboard)
//
// Pointer rules that keep the keyboard usable inside its scroll area:
//   - a press counts only where the keyboard is what the pointer is on: the front-most
//     user-interface target under it lies inside the keyboard's viewport (the scroll area
//     around keysParent). Keys scrolled out of view keep their colliders, as the mask only
//     clips drawing, and a page drawn over the keyboard takes its own taps.
//   - once the pointer that pressed a key moves beyond the event system's drag threshold, the
//     press has become a scroll: every key is released (its sound stops) and nothing more is
//     pressed until the pointer next goes down.
//   - when the pointer goes down and up within one frame, only the press is handled: the key
//     stays pressed until the pointer is next released.
//
// Every note has its key and there are no others: a black key hangs on the white key one
// semitone above it, or, for a top note that is black, on the white key below it at its right
// edge. The layout's padding keeps a black key at either end of the keyboard whole. A black
// key with neither neighbour is left unplaced with an error; it is hidden, so that its
// collider catches nothing, and goes with the keyboard.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "catalogue/note.h"
#include "engine/core/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "frame/singleton.h"
#include "keyboard/key_property.h"

class MainSceneController;

class KeyboardController : public Singleton<KeyboardController> {
public:
    // Scene configuration -------------------------------------------------------------------
    engine::ObjectTemplate whiteKey;  ///< carries a KeyProperty of type White
    engine::ObjectTemplate blackKey;  ///< carries a KeyProperty of type Black
    /// Holds the white keys side by side, and nothing else: every child goes with the keyboard.
    engine::Ref<engine::RectTransform> keysParent;
    engine::Ref<engine::Button> btnPlus;
    engine::Ref<engine::Button> btnMinus;
    /// Picture of the octave dots of jianpu labels (a square without one).
    std::shared_ptr<engine::Sprite> octaveDot;

    // State ---------------------------------------------------------------------------------
    engine::Ref<MainSceneController> sceneController;
    bool wasGenerated = false;
    bool wasResized = false;  ///< set by the first plus or minus press, never cleared
    std::vector<engine::Ref<KeyProperty>> whiteKeysList;  ///< in the order of the notes
    std::vector<engine::Ref<KeyProperty>> blackKeysList;  ///< in the order of the notes
    float resizedWhiteKeyWidth = 0;  ///< 0 while no white key was resized
    float resizedBlackKeyWidth = 0;  ///< 0 while no black key was resized
    float resizedBlackKeyPositionX = 0;

    // Operations ----------------------------------------------------------------------------
    /// Destroys the keyboard there is, then makes one key per note. A note whose midiNumber is
    /// not decimal integer text gets no key (an error names it); the others are built.
    void GenerateKeyboard(const std::vector<Note>& notes);
    /// Empties both lists and destroys the keys (at the end of the frame).
    void DestroyKeyboard();
    void UpdateNaming();
    void ResizeKeyboard(bool isIncreasing);
    /// Up() on every key, white ones first.
    void ReleaseKeys();
    /// Keeps each argument that is not 0 as the size later keyboards get.
    void SetResizedValues(float resizedWhiteKeyWidth = 0, float resizedBlackKeyWidth = 0,
                          float resizedBlackKeyPositionX = 0);
    /// Gives every key the kept size of its colour; a colour never resized keeps its template's.
    void ReturnResizedKeyboard();
    /// Keyboards built so far.
    int generations() const { return generations_; }
    /// The key of the current note, highlighted; nullptr when there is none.
    KeyProperty* CurrentKey() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetBlackKeyPosition(KeyProperty& item);
    static bool IsBlackKey(int midiNumber);
    /// The key a template makes, or nullptr (logged, the object destroyed) when it has none.
    KeyProperty* MakeKey(const engine::ObjectTemplate& keyTemplate);
    /// Presses the key under the screen point, if the pointer is on the keyboard there.
    bool PressAt(glm::vec2 screenPoint);
    bool OnKeyboard(glm::vec2 screenPoint) const;
    /// The key of a note name, or nullptr.
    KeyProperty* KeyOf(const std::string& noteName) const;
    /// Highlights the current note's key and, with `scroll`, scrolls it into view when the
    /// keyboard is shown.
    void FollowCurrentNote(bool scroll);
    void ScrollIntoView(const KeyProperty& key);
    /// Room at either end of the keys for a black key that sticks out past its white key.
    void UpdateEdgePadding();

    int generations_ = 0;
    bool pressHeld_ = false;  ///< a key was pressed and its pointer is still down
    glm::vec2 pressPosition_{0};
    int lastPrimaryFinger_ = -1;  ///< the first touch's finger in the last frame; -1 none
    std::string highlighted_;     ///< note name of the highlighted key
    int highlightedGeneration_ = 0;
    std::string scrolledTo_;      ///< note name of the key last scrolled into view
    int scrolledGeneration_ = 0;
};
