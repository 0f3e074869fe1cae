/*
 * SetActive walks the tree under `root` and colours each graphic from the colour it had when first
 * met, which originals_ keeps from then on. Because swaps are looked up by that first colour,
 * turning the theme on twice does not swap a swapped colour again. Whether a graphic lies on an
 * accent is passed down from parent to child during the walk.
 */
#include "accessibility/high_contrast_theme.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace {

// The tolerance is about half a step of an 8-bit channel (1/255 is about 0.0039), so rounding
// passes but neighbouring shades stay apart.
bool SameRgb(glm::vec4 a, glm::vec4 b) {
    return std::abs(a.r - b.r) < 0.002f && std::abs(a.g - b.g) < 0.002f && std::abs(a.b - b.b) < 0.002f;
}

glm::vec4 WithAlpha(glm::vec4 colour, float alpha) { return {colour.r, colour.g, colour.b, alpha}; }

}  // namespace

const HighContrastTheme::Swap* HighContrastTheme::Find(glm::vec4 colour) const {
    for (const Swap& s : swaps)
        if (SameRgb(s.from, colour)) return &s;
    return nullptr;
}

glm::vec4 HighContrastTheme::OriginalOf(engine::Graphic& graphic) {
    for (const Original& o : originals_)
        if (o.graphic.get() == &graphic) return o.colour;
    originals_.push_back({engine::Ref<engine::Graphic>(&graphic), graphic.color()});
    return graphic.color();
}

void HighContrastTheme::Recolour(engine::GameObject& object, bool onAccent) {
    bool childrenOnAccent = onAccent;
    for (engine::Graphic* graphic : object.GetComponents<engine::Graphic>()) {
        const glm::vec4 original = OriginalOf(*graphic);
        const Swap* swap = Find(original);
        if (!swap) continue;
        graphic->SetColor(WithAlpha(active_ ? (onAccent ? swap->onAccent : swap->to) : original, original.a));
        childrenOnAccent = swap->accent;  // what lies on this graphic: an accent, or a plain surface
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (engine::GameObject* child = object.Child(i)) Recolour(*child, childrenOnAccent);
}

void HighContrastTheme::SetActive(bool on) {
    active_ = on;
    // Forget graphics that are gone, so a later one at the same address is not taken for them.
    std::erase_if(originals_, [](const Original& o) { return !o.graphic; });
    if (engine::GameObject* r = root.get()) Recolour(*r, false);
    if (engine::Camera* c = camera.get()) {
        // Saved only once: on a later call the camera may already show the swapped colour.
        if (!cameraSaved_) cameraOriginal_ = c->backgroundColor, cameraSaved_ = true;
        const Swap* swap = Find(cameraOriginal_);
        c->backgroundColor = on && swap ? WithAlpha(swap->to, cameraOriginal_.a) : cameraOriginal_;
    }
}
