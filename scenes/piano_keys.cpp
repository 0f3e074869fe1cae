#include "scenes/piano_keys.h"

#include "engine/physics2d/box_collider_2d.h"
#include "frame/constants.h"
#include "keyboard/keyboard_controller.h"
#include "scenes/ui_kit.h"

namespace scenes {
using namespace engine;

namespace {

/// The white label hangs from a line this far above the key's bottom edge: the top of the taller
/// keys that the label heights of the tablet shapes (−510 on 2:3, −495 on 3:4) are measured
/// from. Every shape thus puts the label in the strip below the black keys.
constexpr float kLabelLine = 560;
constexpr float kWhiteLabelY = -500;  // the 9:16 layout's
constexpr glm::vec4 kEdge{0.72f, 0.75f, 0.77f, 1};

KeyProperty& MakeKey(GameObject& root, KeyType type, glm::vec2 size, glm::vec2 pivot) {
    auto& rect = root.AddComponent<RectTransform>();
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    auto& image = root.AddComponent<engine::Image>();
    image.SetColor(type == KeyType::White ? KeyProperty::WHITE_RELEASED : KeyProperty::BLACK_RELEASED);
    auto& collider = root.AddComponent<BoxCollider2D>();
    collider.size = size;
    collider.offset = (glm::vec2(0.5f) - pivot) * size;
    root.SetTag("PianoKey");
    auto& key = root.AddComponent<KeyProperty>();
    key.type = type;
    return key;
}

/// A label stretched across the key, `inset` narrower, its pivot `y` above or below a line at
/// `anchorY` (0…1 of the key's height; beyond 1 above its top).
engine::Text& KeyLabel(GameObject& key, float anchorY, float pivotY, float inset, float height, float y, float fontSize,
                       glm::vec4 colour) {
    auto& label = ui::Label(key, "Label", {0, height}, {0, y}, "", fontSize, colour, TextAnchor::MiddleCenter, true);
    auto* rect = label.GetComponent<RectTransform>();
    rect->SetAnchors({0, anchorY}, {1, anchorY});
    rect->SetPivot({0.5f, pivotY});
    rect->SetSizeDelta({-inset, height});
    rect->SetAnchoredPosition({0, y});
    return label;
}

Button& SizeTab(GameObject& strip, const std::string& name, const std::string& icon, float x) {
    auto& b = ui::Button(strip, name, {0, 1}, {140, 130}, {x, -10}, ui::kTeal);
    b.GetComponent<RectTransform>()->SetPivot({0, 0});
    ui::Icon(b.gameObject(), icon, 48, {0, 5});
    return b;
}

}  // namespace

ObjectTemplate WhiteKeyTemplate(float height) {
    return {"WhiteKey", [height](GameObject& root) {
                MakeKey(root, KeyType::White, {kWhiteKeyWidth, height}, {0.5f, 0.5f});
                KeyLabel(root, kLabelLine / height, 0.5f, 12, 70, kWhiteLabelY, 40, ui::kInk);
                auto& edge = ui::Image(root, "Edge", {1, 0}, {3, 0}, {0, 0}, kEdge);
                edge.raycastTarget = false;
                auto* rect = edge.GetComponent<RectTransform>();
                rect->SetAnchors({1, 0}, {1, 1});
                rect->SetPivot({1, 0.5f});
            }};
}

ObjectTemplate BlackKeyTemplate(float whiteKeyHeight) {
    const float height = whiteKeyHeight - Constants::BLACKKEY_SPAWN_POSITION.y;
    return {"BlackKey", [height](GameObject& root) {
                // Anchored at the white key's lower left corner: its anchored position is the
                // offset from the white key's left edge and the height of its bottom edge.
                auto& key = MakeKey(root, KeyType::Black, {kBlackKeyWidth, height}, {0.5f, 0.0f});
                auto* rect = key.GetComponent<RectTransform>();
                rect->SetAnchors({0, 0}, {0, 0});
                rect->SetAnchoredPosition(Constants::BLACKKEY_SPAWN_POSITION);
                KeyLabel(root, 0, 0, 8, 80, 14, 26, ui::kWhite).wrap = true;
            }};
}

void BuildPianoKeys(KeyboardController& keyboard, GameObject& strip, RectTransform& keysParent) {
    const float height = keysParent.size().y;
    keyboard.whiteKey = WhiteKeyTemplate(height);
    keyboard.blackKey = BlackKeyTemplate(height);
    keyboard.keysParent = &keysParent;
    keyboard.octaveDot = ui::Sprite("Circle");
    keyboard.btnMinus = &SizeTab(strip, "btnMinus", "Minus", 20);
    keyboard.btnPlus = &SizeTab(strip, "btnPlus", "Plus", 180);
}

}  // namespace scenes
