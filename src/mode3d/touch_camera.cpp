/*
 * Turns touches into camera moves by comparing them with those stored in the frame before. The
 * touch count and which stored positions are set choose the case in Update. The stored vector and
 * distance count only while the second position is set.
 */
#include "mode3d/touch_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace {
constexpr float kDegreesPerRadian = 0.017453292f;  // pi / 180, as the turn divides by it
}

void TouchCamera::Awake() {
    myCamera = GetComponent<engine::Camera>();
    if (!myCamera) engine::Log::Error("TouchCamera on '" + gameObject().name() + "' has no camera on its object");
}

void TouchCamera::Update() {
    engine::Camera* cam = myCamera.get();
    if (!cam) return;
    const engine::Input& input = engine::Engine::Current().input();
    engine::Transform& t = transform();
    // Reads the rotation at each call: the second move of a pinch needs the one the turn has just
    // set.
    auto worldDirection = [&t](glm::vec2 v) { return t.rotation() * glm::vec3(v, 0.0f); };
    const int n = input.touchCount();

    if (n == 0) {
        oldTouchPositions = {};
        return;
    }
    if (n == 1) {
        if (!oldTouchPositions[0] || oldTouchPositions[1]) {
            oldTouchPositions[0] = input.GetTouch(0).position;
            oldTouchPositions[1].reset();
            return;
        }
        const glm::vec2 p = input.GetTouch(0).position;
        // With size 5 and a height of 1000 pixels, a finger moving 100 pixels right gives -100 * 5
        // / 1000 * 2 = -1: the camera goes left, so the picture follows.
        const glm::vec2 d = (*oldTouchPositions[0] - p) * cam->orthographicSize / static_cast<float>(cam->pixelHeight()) * 2.0f;
        if (d != glm::vec2(0.0f)) t.SetPosition(t.position() + worldDirection(d));  // a resting finger asks for no redraw
        oldTouchPositions[0] = p;
        return;
    }
    if (!oldTouchPositions[1]) {
        oldTouchPositions[0] = input.GetTouch(0).position;
        oldTouchPositions[1] = input.GetTouch(1).position;
        oldTouchVector = *oldTouchPositions[0] - *oldTouchPositions[1];
        oldTouchDistance = glm::length(oldTouchVector);
        return;
    }
    const glm::vec2 screen(static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight()));
    const glm::vec2 a = input.GetTouch(0).position, b = input.GetTouch(1).position;
    const glm::vec2 v = a - b;
    const float r = glm::length(v);

    // Centres the camera on the point between the old fingers, so that turn and zoom act about it.
    // The last move, at the new size and rotation, puts that point under the new middle.
    t.SetPosition(t.position() + worldDirection((*oldTouchPositions[0] + *oldTouchPositions[1] - screen) *
                                                cam->orthographicSize / screen.y));
    // Fingers on one pixel, now or in the last frame, give no angle and no ratio: no turn, no zoom.
    if (oldTouchDistance > 0 && r > 0) {
        // From (100, 0) to (0, 100) this is -1, or -90 degrees: the camera turns against the
        // fingers, so the picture turns with them. Rounding could pass 1, where asin gives NaN,
        // hence the clamp.
        const float s = std::clamp((oldTouchVector.y * v.x - oldTouchVector.x * v.y) / oldTouchDistance / r, -1.0f, 1.0f);
        const float angle = std::asin(s) / kDegreesPerRadian;
        t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
        cam->orthographicSize *= oldTouchDistance / r;
        engine::Engine::Current().MarkVisualChange();
    }
    t.SetPosition(t.position() - worldDirection((a + b - screen) * cam->orthographicSize / screen.y));

    oldTouchPositions[0] = a;
    oldTouchPositions[1] = b;
    oldTouchVector = v;
    oldTouchDistance = r;
}
