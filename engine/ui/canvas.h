#pragma once
// Canvas: the root of a user-interface tree. Its rectangle is the screen in canvas units: the
// reference resolution (1080 × 1920) scaled to fit the window, growing in the direction in
// which the window is relatively larger (a 3:4 tablet gets 1440 × 1920).
//
// Canvas-space coordinates have their origin at the screen's centre, y up, in canvas units.
// A canvas that renders for a camera is placed in that camera's world: centred on it and sized
// to its orthographic view, so a pointer's world point falls on the canvas's colliders.

#include <optional>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Camera;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;          ///< for ScreenSpaceCamera
    glm::vec2 referenceResolution{1080, 1920};
    int sortingOrder = 0;             ///< higher draws later (on top)

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    glm::vec2 canvasSize() const;
    /// Screen pixel (origin lower left) → canvas space, and back.
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;

    /// Runs the layout pass of every canvas (layout groups, then rectangles into transforms).
    static void ForceUpdateCanvases();
    /// Every active canvas, in drawing order (sorting order, then creation order).
    static std::vector<Canvas*> AllCanvases();

    void Layout();

protected:
    void Awake() override;
};

/// Where an object is on the screen, in screen pixels (origin lower left): the bounds of a
/// canvas object's rectangle after layout, else the main camera's view of the object's position
/// (an empty rectangle); nullopt when it is neither.
std::optional<Rect> ScreenRectOf(const GameObject& go);

}  // namespace engine
