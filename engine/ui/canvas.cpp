/*
 * Fits canvases to the screen and lays out their objects. Layout sizes the root rectangle, places
 * it at the local origin or centred on an orthographic camera, then walks down the tree, handing
 * each rectangle to the children that depend on it. Conversions between screen and canvas space
 * share one scale factor, and ScreenRectOf forces a layout before it measures a canvas object.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/layout.h"

namespace engine {

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

float Canvas::scaleFactor() const {
    const glm::vec2 screen(Engine::Current().screenSize());
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // The smaller ratio lets the whole reference area fit: 1080 × 1920 on a 1536 × 2048 screen
    // gives min(1.42, 1.07), so canvasSize is 1440 × 1920.
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

glm::vec2 Canvas::canvasSize() const { return glm::vec2(Engine::Current().screenSize()) / scaleFactor(); }

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const {
    return (screen - glm::vec2(Engine::Current().screenSize()) * 0.5f) / scaleFactor();
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 p) const {
    return p * scaleFactor() + glm::vec2(Engine::Current().screenSize()) * 0.5f;
}

namespace {

// `parent` is the rectangle of go's parent (nullptr at the canvas, or when the parent has none):
// each rectangle is worked out once, from its parent's, instead of walking up from every object.
void LayoutSubtree(GameObject& go, const Rect* parent) {
    if (!go.activeSelf()) return;
    if (auto* group = go.GetComponent<HorizontalLayoutGroup>()) group->Arrange();
    if (auto* group = go.GetComponent<VerticalLayoutGroup>()) group->Arrange();
    // After the groups: they may size this object (a fitted row).
    Rect mine;
    const Rect* known = nullptr;
    if (const auto* rt = go.GetComponent<RectTransform>()) {
        mine = parent ? rt->RectWithin({parent->width, parent->height}) : rt->rect();
        known = &mine;
    }
    for (auto& child : go.children()) {
        // A child is placed before its own subtree is visited; without a rectangle on this object,
        // no layout is applied to it.
        if (auto* rt = child->GetComponent<RectTransform>(); rt && known) rt->ApplyLayout(*known);
        LayoutSubtree(*child, known);
    }
    // After the subtree: the content's size is known now.
    if (auto* scroll = go.GetComponent<ScrollRect>()) scroll->Clamp();
}

// The search starts at the parent so that a canvas does not find itself; nested canvases are
// reached by their root's walk.
bool IsRootCanvas(const Canvas& c) {
    const GameObject* p = c.gameObject().parent();
    return !p || !p->GetComponentInParent<Canvas>();
}

}  // namespace

void Canvas::Layout() {
    auto* rt = GetComponent<RectTransform>();
    if (rt) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetSizeDelta(canvasSize());
    }
    Transform& t = transform();
    const Camera* cam = worldCamera.get();
    // The view is twice orthographicSize high, so a size of 5 and a canvas height of 1920 give k =
    // 10 / 1920 world units per canvas unit.
    if (renderMode == RenderMode::ScreenSpaceCamera && cam && cam->orthographic) {
        // Fill the camera's view: canvas units scaled to world units, centred on the camera.
        const float k = 2.0f * cam->orthographicSize / canvasSize().y;
        const glm::vec3 cp = cam->transform().position();
        t.SetPosition({cp.x, cp.y, cp.z + 10.0f});
        t.SetLocalScale({k, k, k});
    } else {
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalScale({1, 1, 1});
    }
    LayoutSubtree(gameObject(), nullptr);
}

std::vector<Canvas*> Canvas::AllCanvases() {
    std::vector<Canvas*> all = Engine::Current().FindObjectsOfType<Canvas>();
    std::erase_if(all, [](Canvas* c) { return !c->isActiveAndEnabled() || !IsRootCanvas(*c); });
    // Stable, so canvases of equal order keep the order in which they were found.
    std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return all;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : AllCanvases()) c->Layout();
}

std::optional<Rect> ScreenRectOf(const GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>())
        if (Canvas* canvas = rt->canvas()) {
            Canvas::ForceUpdateCanvases();
            glm::vec2 lo{0}, hi{0};
            // The first corner sets both bounds; starting from zero would stretch the rectangle to
            // the screen's origin.
            bool first = true;
            for (glm::vec2 corner : rt->CanvasCorners()) {
                const glm::vec2 p = canvas->CanvasToScreen(corner);
                lo = first ? p : glm::min(lo, p);
                hi = first ? p : glm::max(hi, p);
                first = false;
            }
            return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        }
    if (Camera* camera = Camera::main()) {
        const glm::vec2 p(camera->WorldToScreenPoint(go.transform().position()));
        return Rect{p.x, p.y, 0, 0};
    }
    return std::nullopt;
}

}  // namespace engine
