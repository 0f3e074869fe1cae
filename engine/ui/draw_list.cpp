#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {

Rect Bounds(const std::array<glm::vec2, 4>& c) {
    glm::vec2 lo = c[0], hi = c[0];
    for (auto& p : c) {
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

struct Walker {
    Canvas* canvas;
    std::vector<DrawItem>& out;

    void Visit(GameObject& go, float alpha, bool raycasts, std::optional<Rect> clip) {
        if (!go.activeSelf()) return;
        if (auto* group = go.GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled()) {
            alpha *= group->alpha();
            raycasts = raycasts && group->blocksRaycasts;
        }
        RectTransform* rt = go.GetComponent<RectTransform>();
        if (rt && go.GetComponent<RectMask2D>()) {
            const Rect mine = Bounds(rt->CanvasCorners());
            clip = clip ? Intersect(*clip, mine) : mine;
        }
        if (rt)
            for (Graphic* g : go.GetComponents<Graphic>()) {
                if (!g->isActiveAndEnabled()) continue;
                out.push_back({canvas, g, rt->CanvasMatrix(), rt->rect(), alpha, raycasts && g->raycastTarget, clip});
            }
        for (auto& child : go.children()) Visit(*child, alpha, raycasts, clip);
    }
};

}  // namespace

std::vector<DrawItem> BuildDrawList() {
    Canvas::ForceUpdateCanvases();
    std::vector<DrawItem> out;
    for (Canvas* c : Canvas::AllCanvases()) Walker{c, out}.Visit(c->gameObject(), 1.0f, true, std::nullopt);
    return out;
}

}  // namespace engine
