#pragma once
// The user interface as the renderer and the event system see it: every visible graphic of
// every canvas, in drawing order (back to front), with its matrix to canvas space, its alpha
// (colour alpha × canvas groups) and the clip rectangle of the masks above it.

#include <glm/glm.hpp>

#include <optional>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class Graphic;

struct DrawItem {
    Canvas* canvas = nullptr;
    Graphic* graphic = nullptr;
    glm::mat4 matrix{1.0f};  ///< the graphic's rectangle space → canvas space
    Rect rect;               ///< in the graphic's own space
    float alpha = 1;         ///< canvas groups' alpha product (the colour's alpha not included)
    bool raycastable = true; ///< raycastTarget and no canvas group above blocks it
    std::optional<Rect> clip;  ///< canvas space
};

/// Runs the layout pass when needed and lists the canvases' graphics in drawing order.
std::vector<DrawItem> BuildDrawList();

}  // namespace engine
