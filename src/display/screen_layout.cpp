#include "display/screen_layout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "display/output_controller.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"

namespace layout {
namespace {

constexpr float kGap = 20;         // between rows and between the items of a row
constexpr float kBarPad = 16;      // between top-bar buttons
constexpr float kBarRow = 150;     // one row of top-bar buttons
constexpr float kBarMinButton = 160;  // 48 dp, and room for a label of the longer languages
constexpr float kMaxPictureScale = 2.0f;
constexpr float kMinChart = 390;   // the chart's least height before the rows shrink
constexpr float kMaxRowScale = 1.4f;
constexpr float kLandscapeBarScale = 1.25f;

engine::Rect Box(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }

struct Column {
    float x0, x1;  // left and right edge
    float width() const { return x1 - x0; }
};

struct Stack {
    std::vector<Placement>& out;
    const ScreenState& state;
    float k = 1;  ///< scale of the rows' content when the column is too short for it

    bool Has(const Slot& s) const {
        if (!state.present || !(state.present(s.name) || (!s.alt.empty() && state.present(s.alt)))) return false;
        return !s.whenShown || (state.shown && state.shown(s.name));
    }
    std::vector<const Slot*> Present(Area area) const {
        std::vector<const Slot*> v;
        for (const Slot& s : kSlots)
            if (s.area == area && Has(s)) v.push_back(&s);
        return v;
    }
    void Put(const Slot& s, engine::Rect box, float scale, bool shown = true) {
        out.push_back({std::string(s.name), box, scale, shown});
        if (!s.alt.empty()) out.push_back({std::string(s.alt), box, scale, shown});
    }

    /// The lines of a row of slots in a column: slots flow left to right and wrap.
    std::vector<std::vector<const Slot*>> Lines(const std::vector<const Slot*>& slots, Column c) const {
        std::vector<std::vector<const Slot*>> lines;
        float used = 0;
        for (const Slot* s : slots) {
            const float w = s->size.x > 0 ? std::min(s->size.x * k, c.width()) : c.width();
            if (lines.empty() || used + kGap + w > c.width()) {
                lines.push_back({s});
                used = w;
            } else {
                lines.back().push_back(s);
                used += kGap + w;
            }
        }
        return lines;
    }
    float LineHeight(const std::vector<const Slot*>& line) const {
        float h = 0;
        for (const Slot* s : line) h = std::max(h, (s->size.y + s->above) * k);
        return h;
    }
    /// The rows' heights without their gaps, and the number of gaps, at the content scale 1.
    std::pair<float, int> Extent(std::initializer_list<Area> areas, Column c) {
        const float keep = k;
        k = 1;
        float h = 0;
        int gaps = 0;
        for (Area a : areas)
            for (auto& line : Lines(Present(a), c)) {
                h += LineHeight(line);
                ++gaps;
            }
        k = keep;
        return {h, gaps};
    }
    /// Shrinks the rows' content when they and `keep` do not fit `room`, no smaller than 0.6;
    /// with `grow`, enlarges it into a roomy column (a tablet or a desktop window held wide),
    /// as far as the widest row and the height allow.
    void FitRows(std::initializer_list<Area> areas, Column c, float room, float keep, bool grow = false) {
        const auto [h, gaps] = Extent(areas, c);
        const float spare = room - keep - kGap * static_cast<float>(gaps);
        k = h > 0 && spare < h ? std::clamp(spare / h, 0.6f, 1.0f) : 1.0f;
        if (!grow || h <= 0 || spare <= h) return;
        float widest = 0;
        for (Area a : areas)
            for (auto& line : Lines(Present(a), c)) {
                float w = kGap * static_cast<float>(line.size() - 1);
                for (const Slot* s : line) w += s->size.x;
                widest = std::max(widest, w);
            }
        if (widest > 0) k = std::clamp(std::min(spare / h, (c.width() - kGap * 4) / widest), 1.0f, kMaxRowScale);
    }
    float RowHeight(Area area, Column c) const {
        float h = 0;
        for (auto& line : Lines(Present(area), c)) h += (h > 0 ? kGap : 0) + LineHeight(line);
        return h;
    }

    /// Lays a row's lines out downwards from `top`; returns the row's bottom.
    float Row(Area area, Column c, float top) {
        float y = top;
        bool first = true;
        for (auto& line : Lines(Present(area), c)) {
            if (!first) y -= kGap;
            first = false;
            const float h = LineHeight(line);
            float fixed = kGap * static_cast<float>(line.size() - 1);
            float growable = 0;
            for (const Slot* s : line) {
                fixed += s->size.x > 0 ? std::min(s->size.x * k, c.width()) : c.width();
                if (s->maxWidth > s->size.x) growable += (s->maxWidth - s->size.x) * k;
            }
            const float spare = std::max(0.0f, c.width() - fixed);
            const float grow = growable > 0 ? std::min(1.0f, spare / growable) : 0;
            float width = fixed;
            for (const Slot* s : line)
                if (s->maxWidth > s->size.x) width += (s->maxWidth - s->size.x) * k * grow;
            float x = c.x0 + (c.width() - width) * 0.5f;
            for (const Slot* s : line) {
                // No wider than the column (a narrow screen with side insets).
                float w = s->size.x > 0 ? std::min(s->size.x * k, c.width()) : c.width();
                if (s->maxWidth > s->size.x) w = std::min(w + (s->maxWidth - s->size.x) * k * grow, c.width());
                // Centred in the line's height, below the room kept above it.
                const float above = s->above * k, height = s->size.y * k;
                const float cy = y - above - (h - above) * 0.5f;
                Put(*s, Box(x, cy - height * 0.5f, x + w, cy + height * 0.5f), k);
                x += w + kGap;
            }
            y -= h;
        }
        return y;
    }

    const Slot* Find(std::string_view name) const {
        for (const Slot& s : kSlots)
            if (s.name == name && Has(s)) return &s;
        return nullptr;
    }

    /// The chart: the instrument and its photograph side by side (with the wordmark above when
    /// there is room), or the 3D view with the station chip in its upper right corner.
    void Chart(engine::Rect c) {
        if (state.edition3d) {
            if (const Slot* v = Find("View3D")) Put(*v, c, 1);
            // The station chip in the view's upper right corner; the hands' switch is the view's
            // own child, in its upper left one.
            if (const Slot* chip = Find("StationChip"))
                Put(*chip, Box(c.x + c.width - kGap - chip->size.x, c.y + c.height - kGap - chip->size.y, c.x + c.width - kGap,
                               c.y + c.height - kGap), 1);
            if (const Slot* logo = Find("Logo")) Put(*logo, Box(0, 0, logo->size.x, logo->size.y), 1, false);
            return;
        }
        const Slot* flute = Find("Flute");
        const Slot* photo = Find("Photo");
        const float pictureHeight = std::max(flute ? flute->size.y : 0.0f, photo ? photo->size.y : 0.0f);
        if (const Slot* logo = Find("Logo")) {
            const bool room = pictureHeight > 0 && c.height >= pictureHeight + logo->size.y + 2 * kGap;
            const float top = c.y + c.height;
            const float cx = c.x + c.width * 0.5f;
            Put(*logo, Box(cx - logo->size.x * 0.5f, top - logo->size.y, cx + logo->size.x * 0.5f, top), 1, room);
            if (room) c.height -= logo->size.y + kGap;
        }
        if (pictureHeight <= 0) return;
        const float widest = std::max(flute ? flute->size.x : 0.0f, photo ? photo->size.x : 0.0f);
        const float scale = std::max(0.1f, std::min({kMaxPictureScale, c.height / pictureHeight,
                                                     (c.width * 0.5f - 2 * kGap) / widest}));
        const float cy = c.y + c.height * 0.5f;
        auto put = [&](const Slot* s, float fraction) {
            if (!s) return;
            const float cx = c.x + c.width * fraction;
            const glm::vec2 half = s->size * scale * 0.5f;
            Put(*s, Box(cx - half.x, cy - half.y, cx + half.x, cy + half.y), scale);
        };
        put(flute, 0.27f);
        put(photo, 0.73f);
    }
};

}  // namespace

bool IsLandscape(glm::vec2 canvas) { return canvas.x > canvas.y * 1.05f; }

std::vector<Placement> LayOut(const ScreenState& state) {
    std::vector<Placement> out;
    Stack st{out, state};
    const glm::vec2 half = state.canvas * 0.5f;
    const float left = -half.x + state.safe.left, right = half.x - state.safe.right;
    const float bottom = -half.y + state.safe.bottom, top = half.y - state.safe.top;
    const float width = right - left;

    // The top bar: as many rows as its entries need at a touchable width each.
    const auto entries = st.Present(Area::TopBar);
    const int n = static_cast<int>(entries.size());
    const int fit = std::max(1, static_cast<int>((width - kBarPad) / (kBarMinButton + kBarPad)));
    const int rows = std::max(1, (n + fit - 1) / fit);
    const int perRow = std::max(1, (n + rows - 1) / rows);
    // A wide screen has room for bigger buttons (a desktop window shows the canvas small).
    const float barScale = IsLandscape(state.canvas) ? kLandscapeBarScale : 1.0f;
    const float buttonWidth = std::min(196.0f * barScale, (width - kBarPad * static_cast<float>(perRow + 1)) / static_cast<float>(perRow));
    const float rowHeight = kBarRow * barScale;
    const float barBottom = top - kGap - rowHeight * static_cast<float>(rows);
    for (std::string_view bar : kTopBars) out.push_back({std::string(bar), Box(-half.x, barBottom, half.x, half.y)});
    for (int i = 0; i < n; ++i) {
        const int row = i / perRow, col = i % perRow;
        const int inRow = std::min(perRow, n - row * perRow);
        const float rowWidth = buttonWidth * static_cast<float>(inRow) + kBarPad * static_cast<float>(inRow - 1);
        const float x = (left + right) * 0.5f - rowWidth * 0.5f + static_cast<float>(col) * (buttonWidth + kBarPad);
        const float cy = top - kGap * 0.5f - rowHeight * (static_cast<float>(row) + 0.5f);
        const glm::vec2 size = entries[static_cast<std::size_t>(i)]->size * barScale;
        st.Put(*entries[static_cast<std::size_t>(i)], Box(x, cy - size.y * 0.5f, x + buttonWidth, cy + size.y * 0.5f), barScale);
    }

    const float below = barBottom - kGap;
    if (!IsLandscape(state.canvas)) {
        const Column col{left + kGap, right - kGap};
        float bannerTop = bottom;
        if (const Slot* banner = st.Find("AdBanner")) {
            bannerTop = bottom + banner->size.y;
            st.Put(*banner, Box(-half.x, bottom, half.x, bannerTop), 1);
        }
        // On a short screen the title row goes first (the top bar opens the same page), before
        // anything shrinks.
        const auto [rowsHeight, rowGaps] =
            st.Extent({Area::Title, Area::Tune, Area::Note, Area::Listen, Area::Controls, Area::Piano}, col);
        const float pianoHeight = state.piano ? 0.0f : st.Extent({Area::Piano}, col).first + kGap;
        const bool dropTitle =
            below - bannerTop - (rowsHeight + kGap * static_cast<float>(rowGaps + 2)) + pianoHeight < kMinChart;
        if (dropTitle)
            for (const Slot* t : st.Present(Area::Title)) st.Put(*t, Box(0, 0, t->size.x, t->size.y), 1, false);
        // Kept besides the rows: the chart and the gaps above and below it.
        const float keep = kMinChart + 2 * kGap;
        if (state.piano)
            st.FitRows({Area::Tune, Area::Note, Area::Listen, Area::Controls, Area::Piano}, col, below - bannerTop, keep);
        else
            st.FitRows({Area::Tune, Area::Note, Area::Listen, Area::Controls}, col, below - bannerTop, keep);
        const float titleBottom = dropTitle ? below : st.Row(Area::Title, col, below);
        // The rows under the chart, from the bottom up.
        const Area lower[] = {Area::Tune, Area::Note, Area::Listen, Area::Controls, Area::Piano};
        float height = 0;
        for (Area a : lower) {
            if (a == Area::Piano && !state.piano) continue;
            if (const float h = st.RowHeight(a, col); h > 0) height += h + kGap;
        }
        const float chartBottom = bannerTop + kGap + height;  // a gap above the banner too
        float y = chartBottom - kGap;
        for (Area a : lower) {
            if (a == Area::Piano && !state.piano) continue;
            if (st.RowHeight(a, col) > 0) y = st.Row(a, col, y) - kGap;
        }
        st.Chart(Box(col.x0, chartBottom, col.x1, titleBottom - kGap));
        return out;
    }

    // Landscape: the chart on the left, the rest in a column on the right.
    const float split = left + width * 0.42f;
    const Column col{split + kGap, right - kGap};
    float bannerTop = bottom;
    if (const Slot* banner = st.Find("AdBanner")) {
        bannerTop = bottom + banner->size.y;
        st.Put(*banner, Box(split, bottom, half.x, bannerTop), 1);
    }
    const Area rowsRight[] = {Area::Title, Area::Tune, Area::Note, Area::Listen, Area::Controls, Area::Piano};
    if (state.piano)
        st.FitRows({Area::Title, Area::Tune, Area::Note, Area::Listen, Area::Controls, Area::Piano}, col,
                   below - bannerTop - kGap, 0, true);
    else
        st.FitRows({Area::Title, Area::Tune, Area::Note, Area::Listen, Area::Controls}, col, below - bannerTop - kGap, 0, true);
    float height = 0;
    for (Area a : rowsRight) {
        if (a == Area::Piano && !state.piano) continue;
        if (const float h = st.RowHeight(a, col); h > 0) height += h + kGap;
    }
    const float room = below - (bannerTop + kGap);
    float y = below - std::max(0.0f, (room - height) * 0.5f);
    for (Area a : rowsRight) {
        if (a == Area::Piano && !state.piano) continue;
        if (st.RowHeight(a, col) > 0) y = st.Row(a, col, y) - kGap;
    }
    st.Chart(Box(left + kGap, bottom + kGap, split - kGap, below));
    return out;
}

}  // namespace layout

// The component ----------------------------------------------------------------------------------

namespace {

void FindAll(engine::GameObject& root, std::string_view name, std::vector<engine::GameObject*>& out) {
    for (auto& c : root.children()) {
        if (c->IsDestroyPending()) continue;
        if (c->name() == name) out.push_back(c.get());
        FindAll(*c, name, out);
    }
}

/// The anchored position and size that put `rt` (centre-anchored) on a canvas-space box.
void PlaceOn(engine::RectTransform& rt, const engine::Rect& box, float scale) {
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta({box.width / scale, box.height / scale});
    rt.transform().SetLocalScale({scale, scale, scale});
    const glm::vec2 pivot = rt.pivot();
    const glm::vec2 pivotOnCanvas{box.x + box.width * pivot.x, box.y + box.height * pivot.y};
    engine::RectTransform* parent = rt.parentRect();
    if (!parent) {
        rt.SetAnchoredPosition(pivotOnCanvas);
        return;
    }
    const glm::mat4 toParent = glm::inverse(parent->CanvasMatrix());
    const glm::vec2 local(toParent * glm::vec4(pivotOnCanvas, 0, 1));
    rt.SetAnchoredPosition(local - parent->rect().center());
}

}  // namespace

layout::ScreenState ScreenLayout::State() const {
    layout::ScreenState s;
    engine::GameObject* root = canvas.get();
    if (root)
        if (auto* c = root->GetComponent<engine::Canvas>()) s.canvas = c->canvasSize();
    s.safe = safeArea;
    s.edition3d = edition3d;
    if (const OutputController* o = output.get()) {
        s.piano = o->isPianoShown;
        s.rotated = o->isRotated;
    }
    s.present = [root](std::string_view name) {
        if (!root) return false;
        std::vector<engine::GameObject*> found;
        FindAll(*root, name, found);
        return !found.empty();
    };
    s.shown = [root](std::string_view name) {
        if (!root) return false;
        std::vector<engine::GameObject*> found;
        FindAll(*root, name, found);
        return std::any_of(found.begin(), found.end(), [](engine::GameObject* go) { return go->activeSelf(); });
    };
    return s;
}

std::uint64_t ScreenLayout::ShownSlots() const {
    std::uint64_t bits = 0;
    for (const auto& [bit, go] : comeAndGo_)
        if (const engine::GameObject* g = go.get(); g && g->activeSelf()) bits |= bit;
    return bits;
}

void ScreenLayout::FindComeAndGo() {
    comeAndGo_.clear();
    engine::GameObject* root = canvas.get();
    if (!root) return;
    std::uint64_t bit = 1;
    for (const layout::Slot& slot : layout::kSlots) {
        if (!slot.whenShown) continue;
        std::vector<engine::GameObject*> found;
        FindAll(*root, slot.name, found);
        for (engine::GameObject* go : found) comeAndGo_.emplace_back(bit, go);
        bit <<= 1;
    }
}

void ScreenLayout::Start() { Apply(); }

void ScreenLayout::Update() {
    // Cheap checks each frame: the canvas (a window resized), the two switches, and the panels
    // that take room only while shown.
    glm::vec2 size = applied_;
    if (engine::GameObject* root = canvas.get())
        if (auto* c = root->GetComponent<engine::Canvas>()) size = c->canvasSize();
    const OutputController* o = output.get();
    const bool piano = o && o->isPianoShown, rotated = o && o->isRotated;
    if (size != applied_ || piano != appliedPiano_ || rotated != appliedRotated_ || ShownSlots() != appliedShown_) Apply();
}

void ScreenLayout::Apply() {
    engine::GameObject* root = canvas.get();
    if (!root) {
        engine::Log::Error("ScreenLayout has no canvas to lay out");
        return;
    }
    FindComeAndGo();
    const layout::ScreenState s = State();
    applied_ = s.canvas;
    appliedPiano_ = s.piano;
    appliedRotated_ = s.rotated;
    appliedShown_ = ShownSlots();
    for (const layout::Placement& p : layout::LayOut(s)) {
        std::vector<engine::GameObject*> found;
        FindAll(*root, p.name, found);
        for (engine::GameObject* go : found) {
            if (auto* rt = go->GetComponent<engine::RectTransform>()) PlaceOn(*rt, p.box, p.scale);
            // What the layout hid it shows again when there is room; others' hiding it keeps.
            if (!p.shown && go->activeSelf()) {
                go->SetActive(false);
                hidden_.emplace_back(go);
            } else if (p.shown && !go->activeSelf()) {
                auto it = std::find_if(hidden_.begin(), hidden_.end(), [go](const auto& r) { return r.get() == go; });
                if (it != hidden_.end()) {
                    go->SetActive(true);
                    hidden_.erase(it);
                }
            }
        }
    }
    for (std::string_view name : layout::kRetired) {
        std::vector<engine::GameObject*> found;
        FindAll(*root, name, found);
        for (engine::GameObject* go : found) go->SetActive(false);
    }
    // The pages' cards: centred in the safe area, below the top bar's first row.
    for (auto& child : root->children())
        if (child->name().ends_with("Page"))
            if (engine::GameObject* card = child->FindChild(child->name() + "Card") ? child->FindChild(child->name() + "Card")
                                                                                      : child->FindChild("Card"))
                if (auto* rt = card->GetComponent<engine::RectTransform>()) {
                    const glm::vec2 size = rt->sizeDelta();
                    const glm::vec2 half = s.canvas * 0.5f;
                    const float cy = ((-half.y + s.safe.bottom) + (half.y - s.safe.top)) * 0.5f;
                    const float cx = ((-half.x + s.safe.left) + (half.x - s.safe.right)) * 0.5f;
                    // A wide screen shows the canvas small: its cards a size larger, as its rows.
                    const float room = s.canvas.y - s.safe.top - s.safe.bottom - 80;
                    const float scale = layout::IsLandscape(s.canvas) ? std::clamp(room / size.y, 1.0f, 1.25f) : 1.0f;
                    const glm::vec2 shown = size * scale;
                    PlaceOn(*rt, {cx - shown.x * 0.5f, cy - shown.y * 0.5f, shown.x, shown.y}, scale);
                }
    engine::Engine::Current().MarkVisualChange();
}
