#pragma once
// A screen of exactly the reference resolution (1080 × 1920 pixels, so canvas units are
// pixels), an orthographic main camera, a canvas in its world and an event system; helpers to
// make rectangles and to tap at canvas points.

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "support/engine_fixture.h"

namespace testing_support {

class UiTest : public EngineTest {
protected:
    UiTest();

    /// A child of `parent` (the canvas when null) with a rectangle placed at the parent's centre.
    engine::RectTransform& MakeRect(const std::string& name, glm::vec2 size, glm::vec2 position = {0, 0},
                                    engine::GameObject* parent = nullptr);
    /// The same with an Image, so that it takes pointer hits.
    engine::Image& MakeImage(const std::string& name, glm::vec2 size, glm::vec2 position = {0, 0},
                             engine::GameObject* parent = nullptr);
    /// Canvas point → screen pixel (origin lower left).
    glm::vec2 Screen(glm::vec2 canvasPoint) const;
    void PointerDown(glm::vec2 canvasPoint);
    void PointerUp(glm::vec2 canvasPoint);
    /// Down in one frame, up in the next.
    void Tap(glm::vec2 canvasPoint);

    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace testing_support
