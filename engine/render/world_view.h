#pragma once
// WorldView: where and through which camera the 3D view is drawn. The mesh pass draws every
// live WorldView (in rising camera depth), behind the user interface.
//
//   camera           the camera to look through; none = the camera on this object
//   viewport         the screen part it fills, as fractions (x, y of the lower-left corner,
//                    width, height; origin lower left), used when `followRect` is not set
//   followRect       a layout rectangle whose on-screen bounds the view fills, so the view
//                    moves and grows with the layout
//   background       filled behind the meshes first; alpha 0 leaves what is there
//   lightDirection   where the light goes (not where it comes from); in the camera's axes
//                    when lightFollowsCamera, else in world axes
//   lightColor, ambient
// The projection is the camera's (field of view or orthographic size, clip planes) with the
// viewport's own aspect, so a view that is not the whole screen is not stretched.

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class Camera;
class RectTransform;

class WorldView : public Component {
public:
    Ref<Camera> camera;
    glm::vec4 viewport{0, 0, 1, 1};
    Ref<RectTransform> followRect;
    glm::vec4 background{0, 0, 0, 0};
    glm::vec3 lightDirection{0.35f, -0.55f, 0.75f};
    bool lightFollowsCamera = true;
    glm::vec3 lightColor{1.0f};
    float ambient = 0.38f;

    /// The camera it looks through: `camera`, else the one on its object; nullptr when none.
    Camera* ViewCamera() const;
    /// The view's rectangle in screen pixels (origin lower left): x, y, width, height.
    glm::vec4 PixelRect(glm::ivec2 screenSize) const;
    /// Projection for this view: the camera's, with the view's aspect.
    glm::mat4 ProjectionMatrix(glm::ivec2 screenSize) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
