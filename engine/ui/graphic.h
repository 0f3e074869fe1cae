#pragma once
// Graphic: the base of drawn widgets (Image, Text): a colour with alpha, and whether it takes
// pointer hits (raycastTarget).

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 c);
    bool raycastTarget = true;
    /// A multiplier on the colour that controls apply (a pressed button's darker tint).
    glm::vec4 tint() const { return tint_; }
    void SetTint(glm::vec4 t);
    RectTransform* rectTransform() const;

private:
    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
};

/// A colour from 0xRRGGBB and an alpha (0…1).
glm::vec4 Rgb(unsigned rgb, float alpha = 1.0f);

}  // namespace engine
