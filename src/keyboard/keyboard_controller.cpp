/*
 * Builds the piano keys for a list of notes, and in each Update follows the current note and turns
 * the primary pointer into presses and releases of keys. GenerateKeyboard makes the keys, hangs
 * the black ones on white ones, restores an earlier size and then scrolls to the current note.
 * Size steps go out to the keys, which report their new sizes back through SetResizedValues for
 * the next keyboard to take over. generations_ counts the keyboards, so that highlight and scroll
 * are renewed for new keys even when the note is the same.
 */
#include "keyboard/keyboard_controller.h"

#include <charconv>
#include <cmath>

#include "display/objects_aligner.h"
#include "engine/core/engine.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "frame/constants.h"
#include "scene/main_scene_controller.h"

namespace {

/// The primary pointer in this frame: mouse button 0, or else the first touch.
struct PrimaryPointer {
    bool wentDown = false;
    bool wentUp = false;
    bool held = false;
    glm::vec2 position{0};
    int finger = -1;  ///< the first touch's finger id; -1 for the mouse or no touch
};

PrimaryPointer ReadPrimaryPointer(const engine::Input& in, int lastFinger) {
    PrimaryPointer p;
    // All three are asked, so that a frame reporting nothing but a release still takes the mouse
    // path.
    if (in.GetMouseButtonDown(0) || in.GetMouseButtonUp(0) || in.GetMouseButton(0)) {
        p.wentDown = in.GetMouseButtonDown(0);
        p.wentUp = in.GetMouseButtonUp(0);
        p.held = in.GetMouseButton(0);
        p.position = in.mousePosition();
        return p;
    }
    // With touches reported as the mouse, the mouse has already said it all.
    if (in.simulateMouseWithTouches || in.touchCount() == 0) return p;
    const engine::Touch t = in.GetTouch(0);
    // A cancelled touch counts as a release; otherwise its key would stay held with no finger on
    // it.
    const bool ended = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
    p.finger = t.fingerId;
    p.position = t.position;
    // A finger that went down and up within the frame is reported only as ended: it is new
    // when the last frame had another first finger, or none.
    p.wentDown = t.phase == engine::TouchPhase::Began || (ended && t.fingerId != lastFinger);
    p.wentUp = ended;
    p.held = !ended;
    return p;
}

}  // namespace

void KeyboardController::Awake() {
    sceneController = GetComponent<MainSceneController>();
    // The buttons may outlive this component. A Ref can be tested for that when the click comes,
    // which a captured this could not.
    engine::Ref<KeyboardController> self(this);
    if (engine::Button* plus = btnPlus.get())
        plus->onClick.Add([self] {
            if (KeyboardController* k = self.get()) k->ResizeKeyboard(true);
        });
    if (engine::Button* minus = btnMinus.get())
        minus->onClick.Add([self] {
            if (KeyboardController* k = self.get()) k->ResizeKeyboard(false);
        });
}

void KeyboardController::Update() {
    // Comes before the pointer is read, so a note chosen by a press below is highlighted by the
    // next Update at the latest.
    FollowCurrentNote(true);
    const engine::Input& in = engine::Engine::Current().input();
    const PrimaryPointer p = ReadPrimaryPointer(in, lastPrimaryFinger_);
    // Forgotten at the release, because finger ids can be reused. Finger 0 ends and leaves -1
    // here; a later tap with id 0 that starts and ends within one frame then differs from -1 and
    // counts as new.
    lastPrimaryFinger_ = p.wentUp ? -1 : p.finger;
    if (p.wentDown) {
        // PressAt has to stand first: with held in front, a tap that is already over in this frame
        // would never reach its key.
        pressHeld_ = PressAt(p.position) && p.held;
        pressPosition_ = p.position;
    } else if (p.wentUp) {
        pressHeld_ = false;
        ReleaseKeys();
    } else if (pressHeld_) {
        const engine::EventSystem* events = engine::EventSystem::current();
        // A pointer that wanders off is dragging the keyboard, not holding a key. With a threshold
        // of 10, a press at (100, 50) survives a move to (106, 58), exactly 10 away, but not one
        // to (107, 58). Clearing pressHeld_ makes this happen once per press.
        if (events && glm::length(p.position - pressPosition_) > events->dragThreshold) {
            pressHeld_ = false;
            ReleaseKeys();
        }
    }
}

// True only when a key received Down. The UI is asked first, then physics finds the key, since the
// keys are told apart by their colliders.
bool KeyboardController::PressAt(glm::vec2 screenPoint) {
    if (!OnKeyboard(screenPoint)) return false;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const glm::vec3 world = camera->ScreenToWorldPoint({screenPoint, 0});
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast({world.x, world.y}, {0, 0}, 0);
    // Only this one hit is considered: if it is no key, nothing behind it is tried.
    if (!hit || !hit.collider->gameObject().CompareTag("PianoKey")) return false;
    KeyProperty* key = hit.collider->GetComponent<KeyProperty>();
    if (!key) return false;
    key->Down();
    return true;
}

// Colliders are neither clipped by the scroll view nor covered by panels, so the topmost UI object
// at the point decides: it must be the visible area or lie inside it. This keeps presses off keys
// that are scrolled out of view or behind something else.
bool KeyboardController::OnKeyboard(glm::vec2 screenPoint) const {
    const engine::RectTransform* parent = keysParent.get();
    if (!parent || !parent->gameObject().ActiveInHierarchy()) return false;
    const engine::GameObject* area = &parent->gameObject();
    if (const auto* scroll = parent->gameObject().GetComponentInParent<engine::ScrollRect>()) {
        const engine::RectTransform* view = scroll->viewport.get();
        area = view ? &view->gameObject() : &scroll->gameObject();
    }
    // With no UI object at the point the loop does not run and the answer is false.
    for (const engine::GameObject* g = engine::EventSystem::RaycastAt(screenPoint); g; g = g->parent())
        if (g == area) return true;
    return false;
}

bool KeyboardController::IsBlackKey(int midiNumber) {
    // The place within the octave: 61 gives 1, a black key; 60 gives 0 and 71 gives 11, both
    // white.
    const int pitchClass = midiNumber <= 11 ? midiNumber : midiNumber % 12;
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

// The new key has no parent yet; the caller places it. On nullptr the caller goes on with the next
// note, and the useless object is already marked for destruction.
KeyProperty* KeyboardController::MakeKey(const engine::ObjectTemplate& keyTemplate) {
    engine::GameObject& go = engine::Engine::Current().Instantiate(keyTemplate);
    KeyProperty* key = go.GetComponent<KeyProperty>();
    if (!key) {
        engine::Log::Error("The key template '" + keyTemplate.name + "' makes no KeyProperty; that key is left out");
        engine::Object::Destroy(go);
    }
    return key;
}

void KeyboardController::GenerateKeyboard(const std::vector<Note>& notes) {
    // Counted before the early return too, so that followers notice that the old keys are gone.
    ++generations_;
    if (wasGenerated) {
        wasGenerated = false;
        DestroyKeyboard();
    }
    wasGenerated = true;
    engine::RectTransform* parent = keysParent.get();
    if (!whiteKey || !blackKey || !parent) {
        engine::Log::Warning("The keyboard has no key templates or no keysParent: no keys are made");
        return;
    }
    const ObjectsAligner* aligner = engine::Engine::Current().FindObjectOfType<ObjectsAligner>();
    // Without an aligner the 9:16 shape is assumed, which leaves the label where the template put
    // it.
    const AspectRatios shape = aligner ? aligner->aspectRatio : AspectRatios::ASPECT_9_16;
    const MainSceneController* scene = sceneController.get();
    for (const Note& note : notes) {
        const std::optional<int> parsed = note.Midi();
        if (!parsed) {
            engine::Log::Error("Note '" + note.name + "' has the MIDI number \"" + note.midiNumber +
                               "\", which is not a decimal integer; it gets no piano key");
            // One unreadable number costs one key; the other notes still get theirs.
            continue;
        }
        const int midi = *parsed;
        KeyProperty* key = nullptr;
        if (IsBlackKey(midi)) {
            if (!(key = MakeKey(blackKey))) continue;
            blackKeysList.emplace_back(key);
        } else {
            if (!(key = MakeKey(whiteKey))) continue;
            engine::GameObject& go = key->gameObject();
            go.SetParent(&parent->gameObject(), false);
            go.transform().SetLocalScale({1, 1, 1});
            go.transform().SetLocalPosition({0, 0, -7});
            // The first child is taken as the label. Black keys become children of white ones only
            // in the later pass, so none can be mistaken for it here.
            engine::RectTransform* label = go.ChildCount() > 0 ? go.Child(0)->GetComponent<engine::RectTransform>() : nullptr;
            if (label && shape == AspectRatios::ASPECT_3_4)
                label->SetAnchoredPosition({label->anchoredPosition().x, Constants::IPAD_KEY_TEXT_YPOS});
            else if (label && shape == AspectRatios::ASPECT_2_3)
                label->SetAnchoredPosition({label->anchoredPosition().x, -510});
            whiteKeysList.emplace_back(key);
        }
        key->midiKey = midi;
        key->noteName = note.name;
        key->SetNoteLabel(scene ? scene->GetNoteLabel(note.name) : NoteLabel{}, octaveDot);
    }
    // A second pass, because a black key needs its white neighbour: in rising order 61 is made
    // before the 62 it hangs on.
    for (auto& black : blackKeysList)
        if (KeyProperty* key = black.get()) SetBlackKeyPosition(*key);
    // The order matters. Placing a black key writes its spawn offset and sets hangsRight, so
    // stored sizes must come after it; the padding is worked out from the final sizes, and the
    // scroll needs the final layout.
    if (wasResized) ReturnResizedKeyboard();
    UpdateEdgePadding();
    FollowCurrentNote(true);
}

// White keys are searched before black ones, and the first match wins if a name occurs twice.
// nullptr when no key carries the name.
KeyProperty* KeyboardController::KeyOf(const std::string& noteName) const {
    for (auto* list : {&whiteKeysList, &blackKeysList})
        for (auto& k : *list)
            if (KeyProperty* key = k.get(); key && key->noteName == noteName) return key;
    return nullptr;
}

// Goes by the note last highlighted, so a change of note shows here only after the next
// FollowCurrentNote.
KeyProperty* KeyboardController::CurrentKey() const { return highlighted_.empty() ? nullptr : KeyOf(highlighted_); }

// The keyboard looks at the current note itself rather than being told by each road that
// changes it: steps, lists, keys and whatever comes later all end up highlighted alike.
void KeyboardController::FollowCurrentNote(bool scroll) {
    const MainSceneController* scene = sceneController.get();
    const Note* note = scene ? scene->CurrentNote() : nullptr;
    const std::string current = note ? note->name : std::string();
    // The generation is compared as well: the keys of a new keyboard start unhighlighted, even if
    // the note has not changed.
    if (current != highlighted_ || generations_ != highlightedGeneration_) {
        for (auto* list : {&whiteKeysList, &blackKeysList})
            for (auto& k : *list)
                if (KeyProperty* key = k.get()) key->SetCurrent(!current.empty() && key->noteName == current);
        highlighted_ = current;
        highlightedGeneration_ = generations_;
    }
    // Scrolling needs the keys laid out, which a hidden keyboard is not: it waits to be shown.
    const engine::RectTransform* parent = keysParent.get();
    if (!scroll || !parent || !parent->gameObject().ActiveInHierarchy()) return;
    if (current == scrolledTo_ && generations_ == scrolledGeneration_) return;
    // Noted once per note or keyboard, even when no key matches. Without this the view would be
    // pulled back each frame while the user scrolls elsewhere.
    scrolledTo_ = current;
    scrolledGeneration_ = generations_;
    if (const KeyProperty* key = KeyOf(current)) ScrollIntoView(*key);
}

void KeyboardController::ScrollIntoView(const KeyProperty& key) {
    engine::RectTransform* content = keysParent.get();
    auto* scroll = content ? content->gameObject().GetComponentInParent<engine::ScrollRect>() : nullptr;
    const engine::RectTransform* rect = key.rectTransform.get();
    if (!scroll || !rect) return;
    const engine::RectTransform* view =
        scroll->viewport ? scroll->viewport.get() : scroll->GetComponent<engine::RectTransform>();
    if (!view) return;
    engine::Canvas::ForceUpdateCanvases();  // the keys of a new keyboard have no places before
    const auto k = rect->CanvasCorners(), v = view->CanvasCorners();  // [0] lower left, [3] lower right
    // A key wholly in view causes no movement; one cut off at either side does.
    if (k[0].x >= v[0].x && k[3].x <= v[3].x) return;
    // Centred in the view, as far as the keyboard's ends allow.
    const float shift = (v[0].x + v[3].x) * 0.5f - (k[0].x + k[3].x) * 0.5f;
    // With a view from 0 to 300 and a key from 400 to 440, the centres are 150 and 420, so the
    // content moves by -270.
    content->SetAnchoredPosition(content->anchoredPosition() + glm::vec2(shift, 0));
    // Takes back any overshoot: centring the first or last key would otherwise leave empty space
    // beside the keyboard.
    scroll->Clamp();
}

// Makes room at the two ends for black keys that stick out beyond the outermost white keys. Must
// run again whenever key widths or offsets change.
void KeyboardController::UpdateEdgePadding() {
    engine::RectTransform* parent = keysParent.get();
    auto* layout = parent ? parent->GetComponent<engine::HorizontalLayoutGroup>() : nullptr;
    if (!layout) return;
    // Cleared first, so padding from a former keyboard or size does not stay when no key sticks
    // out now.
    layout->paddingLeft = layout->paddingRight = 0;
    for (auto& k : blackKeysList) {
        const KeyProperty* key = k.get();
        const engine::RectTransform* rect = key ? key->rectTransform.get() : nullptr;
        const engine::GameObject* white = key ? key->gameObject().parent() : nullptr;
        if (!rect || !white) continue;
        // Half the key's width less its distance from the edge it hangs on: width 30 at x = -5
        // gives 15 - 5 = 10 beyond the edge. The absolute value covers right-hanging keys, whose x
        // is negative.
        const float overhang = rect->sizeDelta().x * 0.5f - std::abs(rect->anchoredPosition().x);
        if (overhang <= 0) continue;
        // The lists, not keysParent's children: the old keyboard's are there until the frame ends.
        const KeyProperty* first = whiteKeysList.empty() ? nullptr : whiteKeysList.front().get();
        const KeyProperty* last = whiteKeysList.empty() ? nullptr : whiteKeysList.back().get();
        // Only the outermost white keys count; elsewhere a black key merely reaches over the
        // neighbouring white one. The list keeps the order of the notes, so its front and back are
        // the ends.
        if (key->hangsRight && last && white == &last->gameObject())
            layout->paddingRight = overhang;
        else if (!key->hangsRight && first && white == &first->gameObject())
            layout->paddingLeft = overhang;
    }
}

void KeyboardController::SetBlackKeyPosition(KeyProperty& item) {
    // The white key above; for a top note that is black, the white key below.
    for (const int neighbour : {item.midiKey + 1, item.midiKey - 1}) {
        for (auto& white : whiteKeysList) {
            KeyProperty* w = white.get();
            if (!w || w->midiKey != neighbour) continue;
            engine::GameObject& go = item.gameObject();
            go.SetParent(&w->gameObject(), false);
            go.transform().SetLocalScale({1, 1, 1});
            go.transform().SetLocalPosition({0, 0, -1});  // in front of its white key
            // For a black 70 without a 71 the second try finds 69, and 69 < 70 sets this to true.
            item.hangsRight = neighbour < item.midiKey;
            if (engine::RectTransform* rect = item.rectTransform.get()) {
                const float x = Constants::BLACKKEY_SPAWN_POSITION.x;
                // Both anchors lie on the same edge, so x counts from there: to the right of the
                // left edge, or the same distance to the left of the right edge.
                rect->SetAnchors({item.hangsRight ? 1.0f : 0.0f, 0}, {item.hangsRight ? 1.0f : 0.0f, 0});
                rect->SetAnchoredPosition({item.hangsRight ? -x : x, Constants::BLACKKEY_SPAWN_POSITION.y});
            }
            // Stops at the first fit, so the key below is used only when the one above is absent.
            return;
        }
    }
    engine::Log::Error("There is no position for black key!");
    // Left where it was made, at the scene's root, its collider would lie over the whole view.
    item.gameObject().SetActive(false);
}

void KeyboardController::DestroyKeyboard() {
    // Unplaced black keys are not under keysParent: without this, every new keyboard would
    // leave them behind.
    for (auto& black : blackKeysList)
        if (KeyProperty* key = black.get(); key && key->gameObject().parent() == nullptr)
            engine::Object::Destroy(key->gameObject());
    // Emptied only after the loop above, which finds unplaced keys through them. From here on,
    // work on the lists no longer touches the old keys, though their objects last until the frame
    // ends.
    whiteKeysList.clear();
    blackKeysList.clear();
    // Hidden at once, so that the layout and the scroll to the current note see only the new
    // keys before the old ones go at the end of the frame.
    if (engine::RectTransform* parent = keysParent.get())
        for (auto& child : parent->gameObject().children()) {
            child->SetActive(false);
            // Destruction waits for the end of the frame, so the list of children does not change
            // under this loop.
            engine::Object::Destroy(*child);
        }
}

// Relabels the keys in place: noteName is the catalogue name and does not depend on the naming, so
// no key has to be rebuilt. Without a scene controller the labels become empty.
void KeyboardController::UpdateNaming() {
    const MainSceneController* scene = sceneController.get();
    for (auto* list : {&whiteKeysList, &blackKeysList})
        for (auto& k : *list)
            if (KeyProperty* key = k.get())
                key->SetNoteLabel(scene ? scene->GetNoteLabel(key->noteName) : NoteLabel{}, octaveDot);
}

void KeyboardController::ResizeKeyboard(bool isIncreasing) {
    // Tells the next GenerateKeyboard to apply the stored sizes instead of leaving the template's.
    wasResized = true;
    for (auto* list : {&whiteKeysList, &blackKeysList})
        for (auto& k : *list)
            if (KeyProperty* key = k.get()) key->Resize(isIncreasing);
    // Comes last, as the overhang depends on the widths and offsets just set.
    UpdateEdgePadding();
}

// Goes through all the keys instead of remembering the pressed one; Up ignores those not held.
void KeyboardController::ReleaseKeys() {
    for (auto* list : {&whiteKeysList, &blackKeysList})
        for (auto& k : *list)
            if (KeyProperty* key = k.get()) key->Up();
}

// Called by each key during a resize. White keys send (width, 0, 0) and black keys (0, width,
// offset), so after (80, 0, 0) a call with (0, 48, 20) leaves the 80 in place.
void KeyboardController::SetResizedValues(float white, float black, float positionX) {
    if (white != 0) resizedWhiteKeyWidth = white;
    if (black != 0) resizedBlackKeyWidth = black;
    if (positionX != 0) resizedBlackKeyPositionX = positionX;
}

void KeyboardController::ReturnResizedKeyboard() {
    // Each colour is tested by itself: resizing a keyboard without black keys stores only a white
    // width, and black keys made later then keep their template size.
    if (resizedWhiteKeyWidth != 0)
        for (auto& k : whiteKeysList)
            if (KeyProperty* key = k.get()) key->SetResizedValues(resizedWhiteKeyWidth);
    if (resizedBlackKeyWidth != 0)
        for (auto& k : blackKeysList)
            if (KeyProperty* key = k.get()) key->SetResizedValues(resizedBlackKeyWidth, resizedBlackKeyPositionX);
}
