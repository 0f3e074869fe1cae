/*
 * Adjusts a fixed set of widgets to the shape of the screen. Awake applies the iPhone X values if
 * that flag is set, then Align classifies the camera's aspect ratio and applies the values of that
 * class. Start enlarges or shrinks two labels for Chinese, and RepositionTxtCurrentNote relies on
 * the class that Align stored. Widgets whose reference is empty are skipped.
 */
#include "display/objects_aligner.h"

#include <algorithm>

#include "display/output_controller.h"
#include "engine/ui/text.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "frame/constants.h"

namespace {
using engine::Ref;
using engine::RectTransform;

// Only y is replaced; x stays as the scene has it. The values are absolute, so applying them twice
// gives the same layout.
void SetY(const Ref<RectTransform>& r, float y) {
    if (auto* rt = r.get()) rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
}
void SetScale(const Ref<RectTransform>& r, float s) {
    if (auto* rt = r.get()) rt->transform().SetLocalScale({s, s, s});
}
void SetScaleY(const Ref<RectTransform>& r, float y) {
    if (auto* rt = r.get()) rt->transform().SetLocalScale({rt->transform().localScale().x, y, 0});
}
void SetOffsetMaxY(const Ref<RectTransform>& r, float y) {
    if (auto* rt = r.get()) rt->SetOffsetMax({rt->offsetMax().x, y});
}
// Changes an entry of the output controller's list and moves no object itself. The list is not
// grown: an index beyond its end is logged and ignored.
void SetPianoPosition(std::size_t entry, glm::vec2 p) {
    auto* out = engine::Engine::Current().FindObjectOfType<OutputController>();
    // A scene without piano position lists has its screen laid out for every shape already.
    if (!out || out->newObjectsPianoPositions.empty()) return;
    if (entry >= out->newObjectsPianoPositions.size()) {
        engine::Log::Error("The screen shape needs piano position " + std::to_string(entry) + ", which the scene lacks");
        return;
    }
    out->newObjectsPianoPositions[entry] = p;
}
}  // namespace

// The ratio is width over height. The narrow band around 0.5 is tested first, since such a screen
// would otherwise drop through to 9:16. That last class takes all that is left: 0.5625, but also
// 0.46, which is narrower than the band.
AspectRatios ObjectsAligner::Classify(float a) {
    const double wide = a;
    if (wide > 0.49 && wide < 0.51) return AspectRatios::ASPECT_9_18;
    if (a >= Constants::ASPECT_3_4) return AspectRatios::ASPECT_3_4;
    if (a >= 0.66f) return AspectRatios::ASPECT_2_3;
    return AspectRatios::ASPECT_9_16;
}

void ObjectsAligner::Awake() {
    if (isIphoneX) IPhoneXAlign();
    // Align comes second, so where both set a widget the value of the aspect class wins. In the
    // 9:18 class namingPage ends at -38, not -150; in the 9:16 class, which sets nothing, the
    // iPhone X values stay.
    Align();
}

void ObjectsAligner::IPhoneXAlign() {
    SetY(topBar2D, -109);
    SetY(topBar3D, -109);
    SetY(txtCurrentNote, -525);
    SetY(textPositionCamera3D, -418);
    SetY(namingPage, -150);
    SetY(fingeringPage, -110);
    SetScale(namingPage, 0.5f);
    SetScale(fingeringPage, 0.5f);
    SetScaleY(flute, 0.62f);
    SetOffsetMaxY(piano, -90);
}

void ObjectsAligner::Align() {
    const engine::Camera* cam = engine::Camera::main();
    // Without a main camera the ratio is 0.5625, which falls in the 9:16 class and leaves the
    // layout as it is.
    const float a = cam ? cam->aspect() : 9.0f / 16.0f;
    aspectRatio = Classify(a);
    switch (aspectRatio) {
        case AspectRatios::ASPECT_9_18:
            SetY(namingPage, -38);
            SetY(fingeringPage, 0);
            SetScale(namingPage, 0.5f);
            SetScale(fingeringPage, 0.5f);
            SetScaleY(flute, 0.6f);
            SetOffsetMaxY(piano, -48);
            break;
        case AspectRatios::ASPECT_3_4:
            SetY(namingPage, -8);
            SetY(fingeringPage, 40);
            SetScale(namingPage, 0.6f);
            SetScale(fingeringPage, 0.6f);
            SetOffsetMaxY(piano, 39);
            // Entries 3, 2 and 0 are replaced; entry 1 keeps the scene's value.
            SetPianoPosition(3, {784, -223});
            SetPianoPosition(2, {373.9426f, 1062});
            SetPianoPosition(0, {-241.9424f, 356});
            break;
        case AspectRatios::ASPECT_2_3:
            SetScale(txtCurrentNote, 0.5f);
            SetY(txtCurrentNote, -368);
            SetScale(tavrelundaLogo, 0.5442744f);
            SetY(tavrelundaLogo, -1335);
            SetPianoPosition(2, {373.9426f, 1103});
            break;
        default: break;
    }
}

namespace {
/// `scale`, or the larger one at which the biggest text under `rect` stays readable.
float ReadableScale(const engine::Ref<engine::RectTransform>& rect, float scale) {
    const engine::RectTransform* rt = rect.get();
    if (!rt) return scale;
    float size = 0;
    // The largest font decides, so smaller texts under the same widget may still end below the
    // minimum.
    for (const engine::Text* t : rt->gameObject().GetComponentsInChildren<engine::Text>(true))
        size = std::max(size, t->fontSize());
    // Compares the size as scaled. For a font of 40 at scale 0.5 the result is 20; were the
    // minimum 24, the scale would become 24 / 40 = 0.6. The test for a positive size keeps a
    // widget without text from a division by zero.
    if (size > 0 && size * scale < Constants::MIN_READABLE_FONT_SIZE) return Constants::MIN_READABLE_FONT_SIZE / size;
    return scale;
}
}  // namespace

void ObjectsAligner::Start() {
    if (engine::Engine::Current().localization().languageName() == "Chinese") {
        SetScale(txtVariant, ReadableScale(txtVariant, 0.6881534f));
        SetScale(btnNotesType, ReadableScale(btnNotesType, 0.5436874f));
    }
}

void ObjectsAligner::RepositionTxtCurrentNote(bool isKeyboardActive) {
    // Align must have run before, as the class is not worked out again here. In the other classes
    // the text has one place, whether the keyboard is shown or not.
    if (aspectRatio != AspectRatios::ASPECT_3_4) return;
    if (auto* rt = txtCurrentNote.get())
        rt->SetAnchoredPosition(isKeyboardActive ? glm::vec2(415, -367) : Constants::CURRENT_NOTE_IPAD_POS);
}
