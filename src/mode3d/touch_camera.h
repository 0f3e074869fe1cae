#pragma once
// TouchCamera: moves the camera of its own object with the fingers. One finger drags the view;
// two fingers drag, zoom (the orthographic size) and turn it (about the camera's own z axis)
// at once. Each frame applies only the change since the last one; a frame that begins a drag
// or a pinch only records where the fingers are. Touches beyond the first two are ignored.
//
//   idle  --1 touch--> drag  --2 touches--> pinch;  0 touches: back to idle;
//   pinch --1 touch--> drag begun anew (no movement in that frame)
// Two fingers on the same pixel neither turn nor zoom (there is no angle or ratio to take).

#include <array>
#include <optional>

#include "engine/core/component.h"
#include "engine/render/camera.h"

class TouchCamera : public engine::Component {
public:
    std::array<std::optional<glm::vec2>, 2> oldTouchPositions;
    glm::vec2 oldTouchVector{0};
    float oldTouchDistance = 0;
    engine::Ref<engine::Camera> myCamera;

protected:
    void Awake() override;
    void Update() override;
};
