/*
 * Moves a focus through the controls on screen, presses the focused one and draws a ring around
 * it. Move collects the controls afresh at each step, so the order follows the present layout and
 * any open page. `focused_` is the state shared by Move, Press and Follow; Follow runs after each
 * move and on every update, dropping a focus that is no longer valid before it places the ring.
 */
#include "accessibility/focus_ring.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"

namespace {

struct Box {
    glm::vec2 min, max;
};

Box CanvasBox(const engine::RectTransform& rect) {
    const auto corners = rect.CanvasCorners();
    Box box{corners[0], corners[0]};
    // Taking the extremes of the corners keeps min below max for a mirrored rectangle too, whose
    // corners come in another order.
    for (const glm::vec2& c : corners) box.min = glm::min(box.min, c), box.max = glm::max(box.max, c);
    return box;
}

}  // namespace

// Looks only at direct children, by the ending of their names. When several pages are active the
// last sibling wins, so a new page must be named "…Page" to confine the focus.
engine::GameObject* FindOpenPage(engine::GameObject& root) {
    engine::GameObject* page = nullptr;
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        engine::GameObject* child = root.Child(i);
        const std::string& name = child ? child->name() : std::string{};
        if (child && child->activeSelf() && name.size() >= 4 && name.ends_with("Page")) page = child;
    }
    return page;
}

std::vector<engine::Selectable*> FocusRing::Controls() const {
    std::vector<engine::Selectable*> controls;
    engine::GameObject* r = root.get();
    if (!r) return controls;
    engine::GameObject* scope = FindOpenPage(*r);
    const auto* screen = r->GetComponent<engine::RectTransform>();
    // A root without a rectangle gets practically endless bounds, so no control is dropped as off
    // screen.
    const Box bounds = screen ? CanvasBox(*screen) : Box{glm::vec2(-1e9f), glm::vec2(1e9f)};
    std::vector<std::pair<Box, engine::Selectable*>> found;
    for (engine::Selectable* s : (scope ? scope : r)->GetComponentsInChildren<engine::Selectable>()) {
        const auto* rect = s->GetComponent<engine::RectTransform>();
        if (!rect || !s->enabled() || !s->IsInteractable()) continue;
        if (s->gameObject().name() == "Outside" || s->gameObject().name() == "Shade") continue;  // a page's backdrop
        const Box box = CanvasBox(*rect);
        // A control partly inside the bounds counts; one that merely touches the edge, or is no
        // more than one unit wide or high, does not.
        const bool onScreen = box.max.x > bounds.min.x && box.min.x < bounds.max.x && box.max.y > bounds.min.y &&
                              box.min.y < bounds.max.y && box.max.x - box.min.x > 1 && box.max.y - box.min.y > 1;
        if (onScreen) found.push_back({box, s});
    }
    // Reading order: rows from the top (canvas y grows upwards), a row being controls whose
    // tops lie within a small band, then left to right.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (std::abs(a.first.max.y - b.first.max.y) > 40) return a.first.max.y > b.first.max.y;
        return a.first.min.x < b.first.min.x;
    });
    for (const auto& [box, s] : found) controls.push_back(s);
    return controls;
}

void FocusRing::Move(int step) {
    const std::vector<engine::Selectable*> controls = Controls();
    if (controls.empty()) {
        focused_ = {};
        Follow();
        return;
    }
    const auto at = std::find(controls.begin(), controls.end(), focused_.get());
    const auto count = static_cast<long>(controls.size());
    // With no focus in the list, a forward step starts at the first control and a backward one at
    // the last.
    long index = at == controls.end() ? (step >= 0 ? 0 : count - 1) : (at - controls.begin()) + step;
    // Wraps both ways. With five controls, 5 becomes 0; -1 leaves -1 from the remainder, and
    // adding the count gives 4. The count is signed for this.
    index = ((index % count) + count) % count;
    focused_ = engine::Ref<engine::Selectable>(controls[static_cast<std::size_t>(index)]);
    Follow();
}

bool FocusRing::Press() {
    engine::Selectable* s = focused_.get();
    // Checked again here, as the control may have been hidden or disabled since the last Follow.
    if (!s || !s->gameObject().ActiveInHierarchy() || !s->IsInteractable()) return false;
    if (auto* button = dynamic_cast<engine::Button*>(s)) {
        button->Press();
    } else if (auto* toggle = dynamic_cast<engine::Toggle*>(s)) {
        toggle->SetIsOn(!toggle->isOn());
    }
    return true;
}

void FocusRing::Update() { Follow(); }

// The ring sits around the focused control, or is hidden when none has the focus.
void FocusRing::Follow() {
    engine::RectTransform* r = ring.get();
    if (!r) return;
    engine::Selectable* s = focused_.get();
    // A control that went away, or that a page opened since now covers, loses the focus.
    engine::GameObject* canvas = root.get();
    engine::GameObject* page = canvas ? FindOpenPage(*canvas) : nullptr;
    bool covered = page != nullptr;
    // Climbs from the control towards the root and stops once it meets the page: a control inside
    // the page is not covered, one outside it is. With no page open `covered` starts false and the
    // loop does not run.
    for (engine::GameObject* o = s ? &s->gameObject() : nullptr; o && covered; o = o->parent()) covered = o != page;
    if (s && (!s->gameObject().ActiveInHierarchy() || !s->IsInteractable() || covered)) {
        focused_ = {};
        s = nullptr;
    }
    const auto* rect = s ? s->GetComponent<engine::RectTransform>() : nullptr;
    // Hidden before the early return, or the ring would stay around a control that has lost the
    // focus.
    r->gameObject().SetActive(rect != nullptr);
    if (!rect) return;
    const Box box = CanvasBox(*rect);
    // The box centre is used directly as the anchored position, so the ring needs a centred pivot
    // and an anchor at the origin of the canvas coordinates.
    r->SetAnchoredPosition((box.min + box.max) * 0.5f);
    // The margin counts on both sides: with a margin of 6, a 100 by 60 control gets a ring of 112
    // by 72.
    r->SetSizeDelta(box.max - box.min + glm::vec2(2 * margin));
    // Drawn last, over a page opened since; moved only when something else was put above it.
    if (engine::GameObject* parent = r->gameObject().parent();
        parent && r->gameObject().SiblingIndex() + 1 != static_cast<int>(parent->ChildCount()))
        r->gameObject().SetAsLastSibling();
}
