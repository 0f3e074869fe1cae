/*
 * Turns presses, releases and size steps of one piano key into changes of its image, rectangle and
 * collider, and passes the note to the scene controller and new sizes to the keyboard controller.
 * OnEnable has to run first, because it fills the references the other methods use; each is
 * tested, so a missing part is skipped. isPressed pairs Down with Up, and isCurrent decides which
 * colour a key returns to.
 */
#include "keyboard/key_property.h"

#include <cmath>

#include "audio/audio_controller.h"
#include "display/note_label_view.h"
#include "display/output_controller.h"
#include "frame/constants.h"
#include "keyboard/keyboard_controller.h"
#include "scene/main_scene_controller.h"

namespace {
/// A new width about the pivot; the anchors stay.
void SetWidth(engine::RectTransform& rect, float width) { rect.SetSizeDelta({width, rect.sizeDelta().y}); }
}  // namespace

void KeyProperty::OnEnable() {
    txtNoteName = gameObject().GetComponentInChildren<engine::Text>(true);
    // Instance() makes a missing manager but gives null while the application quits, hence the
    // tests at each use.
    sceneController = Singleton<MainSceneController>::Instance();
    outputController = Singleton<OutputController>::Instance();
    keyboardController = Singleton<KeyboardController>::Instance();
    rectTransform = GetComponent<engine::RectTransform>();
    image = GetComponent<engine::Image>();
    boxCollider = GetComponent<engine::BoxCollider2D>();
}

void KeyProperty::Down() {
    if (isPressed) return;
    isPressed = true;
    if (engine::Image* i = image.get()) i->SetColor(type == KeyType::White ? WHITE_PRESSED : BLACK_PRESSED);
    if (MainSceneController* scene = sceneController.get()) {
        // PlayCurrentNote takes no note, so this key's note must be made current first.
        scene->SetNoteByName(noteName);
        scene->PlayCurrentNote();
    }
}

void KeyProperty::Up() {
    // The keyboard calls Up on all its keys at a release; this test lets only a held one go on to
    // stop the sound.
    if (!isPressed) return;
    isPressed = false;
    if (engine::Image* i = image.get()) i->SetColor(ReleasedColor());
    AudioController* audio = Singleton<AudioController>::Instance();
    if (!audio || !audio->IsPlaying()) return;
    if (MainSceneController* scene = sceneController.get()) scene->StopTempCoroutine();
    if (OutputController* out = outputController.get()) out->SetPlayButtonState(false);
    audio->Stop();
}

void KeyProperty::SetNoteNameTxt(const std::string& text) {
    if (engine::Text* t = txtNoteName.get()) t->SetText(text);
}

void KeyProperty::SetNoteLabel(const NoteLabel& name, const std::shared_ptr<engine::Sprite>& dot) {
    if (engine::Text* t = txtNoteName.get()) ShowNoteLabel(*t, name, dot);
}

glm::vec4 KeyProperty::ReleasedColor() const {
    if (type == KeyType::White) return isCurrent ? WHITE_CURRENT : WHITE_RELEASED;
    return isCurrent ? BLACK_CURRENT : BLACK_RELEASED;
}

void KeyProperty::SetCurrent(bool current) {
    isCurrent = current;
    // A held key keeps its pressed colour; isCurrent is stored already, so Up picks the right
    // colour later.
    if (engine::Image* i = image.get(); i && !isPressed) i->SetColor(ReleasedColor());
}

void KeyProperty::Resize(bool isIncreasing) {
    engine::RectTransform* rect = rectTransform.get();
    if (!rect) return;
    using C = Constants;
    const float width = rect->sizeDelta().x;
    if (type == KeyType::Black) {
        // The offset crosses its range in as many presses as the white width does (7).
        const float presses = std::round((C::MAX_WHITEKEY_WIDTH - C::MIN_WHITEKEY_WIDTH) / C::KEYSIZE_CHANGING_STEP);
        const float offsetStep = (C::MAX_BLACKKEY_POSITION_X - C::MIN_BLACKKEY_POSITION_X) / presses;
        const float widthStep = C::KEYSIZE_CHANGING_STEP * C::KEYSIZE_RELATION;
        // Mirrors a right-hanging key so that one set of limits serves both sides: x = -20 is read
        // as offset 20, a step of 2 makes it 22, and x is written back as -22.
        const float side = hangsRight ? -1.0f : 1.0f;
        const float offset = rect->anchoredPosition().x * side;
        if (isIncreasing) {
            newWidthX = width + widthStep;
            newPositionX = offset + offsetStep;
            // Limits are applied after the step, so the last step may be shorter and further
            // presses change nothing.
            if (newWidthX > C::MAX_BLACKKEY_WIDTH) newWidthX = C::MAX_BLACKKEY_WIDTH;
            if (newPositionX > C::MAX_BLACKKEY_POSITION_X) newPositionX = C::MAX_BLACKKEY_POSITION_X;
        } else {
            newWidthX = width - widthStep;
            newPositionX = offset - offsetStep;
            if (newWidthX < C::MIN_BLACKKEY_WIDTH) newWidthX = C::MIN_BLACKKEY_WIDTH;
            if (newPositionX < C::MIN_BLACKKEY_POSITION_X) newPositionX = C::MIN_BLACKKEY_POSITION_X;
        }
        SetWidth(*rect, newWidthX);
        rect->SetAnchoredPosition({newPositionX * side, rect->anchoredPosition().y});
        // A 0 means "no value" to the keyboard, so the stored white width stays. The offset goes
        // out unmirrored, to fit keys on either side.
        if (KeyboardController* keyboard = keyboardController.get()) keyboard->SetResizedValues(0, newWidthX, newPositionX);
    } else {
        if (isIncreasing) {
            newWidthX = width + C::KEYSIZE_CHANGING_STEP;
            if (newWidthX > C::MAX_WHITEKEY_WIDTH) newWidthX = C::MAX_WHITEKEY_WIDTH;
        } else {
            newWidthX = width - C::KEYSIZE_CHANGING_STEP;
            if (newWidthX < C::MIN_WHITEKEY_WIDTH) newWidthX = C::MIN_WHITEKEY_WIDTH;
        }
        SetWidth(*rect, newWidthX);
        if (KeyboardController* keyboard = keyboardController.get()) keyboard->SetResizedValues(newWidthX, 0, 0);
    }
    SetColliderWidth(newWidthX);
}

// Takes the values as they are, without limits or a report to the keyboard. The next Resize reads
// the width from the rectangle and so continues from this size.
void KeyProperty::SetResizedValues(float width, float positionX) {
    engine::RectTransform* rect = rectTransform.get();
    if (!rect) return;
    if (type == KeyType::Black)
        rect->SetAnchoredPosition({hangsRight ? -positionX : positionX, rect->anchoredPosition().y});
    SetWidth(*rect, width);
    // The collider must match the key a new keyboard shows, or a narrowed key's neighbour
    // (whose wider collider overlaps it) would take presses near its edge.
    SetColliderWidth(width);
}

void KeyProperty::SetColliderWidth(float width) {
    if (engine::BoxCollider2D* c = boxCollider.get()) c->size = {width, c->size.y};
}
