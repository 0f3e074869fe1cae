#pragma once
// SpriteRenderer: a flat picture in the 3D view at its object's place, tinted by a colour.
// The mesh pass draws it with the meshes, its two triangles sorted by depth among theirs; it
// takes no light and is seen from both sides.
//
//   sprite         the picture: its rectangle of the texture, divided by its pixels per unit,
//                  is its size in world units, placed about its pivot on the object's x-y plane
//   color          multiplies the picture; its alpha fades it
//   sortBias       as for meshes: positive sorts it as if farther away
//   WorldCorners   where its corners are this frame
// Only live renderers (enabled, on an active object, with a sprite) are drawn; turning one on
// or off redraws the frame. A change of `color` from code is drawn at the next redraw, so a
// fade (FunctionsLibrary::Fade) asks for one each step.

#include <array>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

struct Sprite;

class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    glm::vec4 color{1.0f};
    float sortBias = 0.0f;

    /// The corners in world space, counter-clockwise from the lower left (as seen from −z),
    /// with their texture coordinates (0…1, v down); false when there is nothing to draw.
    bool WorldCorners(std::array<glm::vec3, 4>& positions, std::array<glm::vec2, 4>& uvs) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
