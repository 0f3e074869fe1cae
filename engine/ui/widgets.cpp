// The small widgets' setters: every visible change marks the frame as changed.
#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {
void Changed() { Engine::Current().MarkVisualChange(); }
}  // namespace

glm::vec4 Rgb(unsigned rgb, float alpha) {
    // 0x336699 gives 0.2, 0.4 and 0.6. Bits above the lowest 24 are masked away, and alpha passes
    // through unclamped.
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

void Graphic::SetColor(glm::vec4 c) {
    // Setting an equal value leaves the frame unmarked; the setters below keep the same rule.
    if (c == color_) return;
    color_ = c;
    Changed();
}

void Graphic::SetTint(glm::vec4 t) {
    if (t == tint_) return;
    tint_ = t;
    Changed();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    // Compares pointers, not contents: passing the same sprite object again marks nothing, even if
    // its contents have changed.
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    Changed();
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

void Text::SetFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    Changed();
}

void CanvasGroup::SetAlpha(float a) {
    if (a == alpha_) return;
    alpha_ = a;
    Changed();
}

}  // namespace engine
