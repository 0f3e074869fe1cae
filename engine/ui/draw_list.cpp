#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {

/// The canvas-space bounds of a rectangle drawn through a matrix (its four corners').
Rect Bounds(const glm::mat4& m, const Rect& r) {
    const glm::vec2 corners[4] = {glm::vec2(m * glm::vec4(r.x, r.y, 0, 1)), glm::vec2(m * glm::vec4(r.x, r.y + r.height, 0, 1)),
                                  glm::vec2(m * glm::vec4(r.x + r.width, r.y + r.height, 0, 1)),
                                  glm::vec2(m * glm::vec4(r.x + r.width, r.y, 0, 1))};
    glm::vec2 lo = corners[0], hi = corners[0];
    for (auto& p : corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.min(), b.min());
    const glm::vec2 hi = glm::min(a.max(), b.max());
    return {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}

// Walks a canvas from its root down, carrying each object's matrix to canvas space and its
// rectangle to the children: the same as RectTransform::CanvasMatrix and rect() for every
// object, without walking up from each one.
struct Walker {
    Canvas* canvas;
    std::vector<DrawItem>& out;

    /// `parentMatrix` and `parentRect` are the parent's (identity and nullptr at the canvas).
    void Visit(GameObject& go, float alpha, bool raycasts, std::optional<Rect> clip, const glm::mat4& parentMatrix,
               const Rect* parentRect, bool isCanvas) {
        if (!go.activeSelf()) return;
        if (auto* group = go.GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled()) {
            alpha *= group->alpha();
            raycasts = raycasts && group->blocksRaycasts;
        }
        RectTransform* rt = go.GetComponent<RectTransform>();
        glm::mat4 matrix(1.0f);
        Rect rect;
        if (rt) rect = parentRect ? rt->RectWithin({parentRect->width, parentRect->height}) : rt->rect();
        if (!isCanvas) matrix = parentMatrix * (rt ? rt->MatrixWithin(parentRect) : go.transform().LocalMatrix());
        if (rt && go.GetComponent<RectMask2D>()) {
            const Rect mine = Bounds(matrix, rect);
            clip = clip ? Intersect(*clip, mine) : mine;
        }
        if (rt)
            for (Graphic* g : go.GetComponents<Graphic>()) {
                if (!g->isActiveAndEnabled()) continue;
                out.push_back({canvas, g, matrix, rect, alpha, raycasts && g->raycastTarget, clip});
            }
        for (auto& child : go.children()) Visit(*child, alpha, raycasts, clip, matrix, rt ? &rect : nullptr, false);
    }
};

}  // namespace

std::vector<DrawItem> BuildDrawList() {
    // Canvas::ForceUpdateCanvases, with the canvases found once for both walks.
    const std::vector<Canvas*> canvases = Canvas::AllCanvases();
    for (Canvas* c : canvases) c->Layout();
    std::vector<DrawItem> out;
    for (Canvas* c : canvases) Walker{c, out}.Visit(c->gameObject(), 1.0f, true, std::nullopt, glm::mat4(1.0f), nullptr, true);
    return out;
}

}  // namespace engine
