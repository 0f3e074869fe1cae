// The demo screen: a small tour of the engine's widgets, shown until the application's own
// scenes take over. Every part of it is something the renderer and the event system must get
// right: texts in three scripts and music signs, plain, sliced and aspect-kept images, a button
// that counts, a group of toggles and a row that scrolls inside a mask.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "scenes/demo_scene.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Rgb;

/// Counts the clicks of a button into a text.
class ClickCounter : public engine::Component {
public:
    // BuildDemo fills in both references after AddComponent, so the counter depends on them being
    // set by the time OnEnable runs; with no button there, nothing is subscribed.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;
    int clicks() const { return clicks_; }

protected:
    void OnEnable() override {
        // The lambda holds a bare `this`, so the listener must not outlive this component; the id
        // is kept for OnDisable to take it off again.
        if (auto* b = button.get()) listener_ = b->onClick.Add([this] { Count(); });
    }
    void OnDisable() override {
        if (auto* b = button.get()) b->onClick.Remove(listener_);
    }

private:
    void Count() {
        ++clicks_;
        // The count goes up even without a label; the text just isn't written.
        if (auto* t = label.get()) t->SetText("Clicks: " + std::to_string(clicks_));
    }
    // Kept across a disable and enable, so counting goes on from the old total.
    int clicks_ = 0;
    int listener_ = 0;
};

/// Names the toggle of a group that is on.
class SelectionLabel : public engine::Component {
public:
    std::vector<engine::Ref<engine::Toggle>> toggles;
    // Parallel to `toggles`: names[i] is what is shown when toggles[i] turns on, so the two are
    // filled together.
    std::vector<std::string> names;
    engine::Ref<engine::Text> label;

protected:
    void OnEnable() override {
        for (std::size_t i = 0; i < toggles.size(); ++i)
            if (auto* t = toggles[i].get())
                listeners_.push_back(t->onValueChanged.Add([this, i](bool on) {
                    // Switching from one toggle to another changes two of them; ignoring the one
                    // that went off keeps the text from depending on which reports first. `i` is
                    // captured by value, as the loop variable is gone by then.
                    if (on) Show(i);
                }));
        // The starting choice is set without notifying, so no listener hears of it; it is read
        // here instead.
        for (std::size_t i = 0; i < toggles.size(); ++i)
            if (auto* t = toggles[i].get(); t && t->isOn()) Show(i);
    }
    void OnDisable() override {
        for (std::size_t i = 0; i < toggles.size() && i < listeners_.size(); ++i)
            if (auto* t = toggles[i].get()) t->onValueChanged.Remove(listeners_[i]);
        // Without this, enabling again would append new ids behind the stale ones, and the next
        // OnDisable would pair toggles with the old ids.
        listeners_.clear();
    }

private:
    void Show(std::size_t i) {
        if (auto* t = label.get(); t && i < names.size()) t->SetText("Selected: " + names[i]);
    }
    std::vector<int> listeners_;
};

/// A white shape with soft (one pixel) edges: a rounded rectangle, or a circle when the radius
/// is half the size.
std::shared_ptr<engine::Texture> RoundedTexture(int size, float radius, std::string name) {
    auto texture = std::make_shared<engine::Texture>(size, size, std::move(name));
    const float half = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance outside a rounded box, measured from the pixel's centre.
            const float px = std::abs(x + 0.5f - half) - (half - radius);
            // With size 64 and radius 24 the inner box reaches 8 from the centre (32 - 24), and
            // the radius is added around it. When the radius is half the size the box shrinks to a
            // point, which gives the circle.
            const float py = std::abs(y + 0.5f - half) - (half - radius);
            // Negative parts count as 0, so beside a straight edge just one axis matters. In the
            // 64/24 case pixel (0, 32) has px 23.5 and py -7.5, giving -0.5, just inside; the
            // corner pixel (0, 0) has 23.5 on both axes, giving about 9.2, well outside.
            const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) - radius;
            // The fade runs from half a pixel inside the edge to half a pixel outside: -0.5 gives
            // 1, 0 gives 0.5 (alpha 128), 0.5 gives 0.
            const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
            // The colour stays white even at alpha 0, so interpolating between neighbouring pixels
            // changes the alpha alone and brings in no dark fringe.
            texture->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(coverage * 255))});
        }
    return texture;
}

std::shared_ptr<engine::Sprite> RoundedSprite() {
    auto sprite = engine::Sprite::Create(RoundedTexture(64, 24, "Rounded"));
    // The border equals the corner radius, so the curves lie wholly in the corner slices and keep
    // their shape; the 16 pixels left in the middle (64 - 48) are what stretches.
    sprite->border = {24, 24, 24, 24};
    return sprite;
}

engine::RectTransform& UiObject(const std::string& name, GameObject& parent) {
    return GameObject::Create(name, parent).AddComponent<engine::RectTransform>();
}

engine::Text& AddText(GameObject& go, const std::string& text, float size, glm::vec4 color) {
    auto& t = go.AddComponent<engine::Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetColor(color);
    // Labels lie over buttons and toggles; as pointer targets they would stand between the pointer
    // and the control beneath.
    t.raycastTarget = false;
    return t;
}

engine::Image& AddImage(GameObject& go, glm::vec4 color, std::shared_ptr<engine::Sprite> sprite = nullptr) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetColor(color);
    // Without a sprite the image type keeps its default, which the round badge relies on: it sets
    // its own sprite afterwards.
    if (sprite) {
        image.SetSprite(std::move(sprite));
        image.type = engine::Image::Type::Sliced;
    }
    return image;
}

/// A child text filling its parent.
engine::Text& Label(GameObject& parent, const std::string& text, float size, glm::vec4 color) {
    auto& rt = UiObject("Label", parent);
    rt.Stretch();
    return AddText(rt.gameObject(), text, size, color);
}

// `h` runs from 0 to 1 round the colour wheel. 0 gives r 1, g 0, b 0, so {0.85, 0.25, 0.25}, a
// red; 0.5 gives r 0, g 1, b 1, a cyan; 1 comes back to the red of 0.
glm::vec4 Hue(float h) {
    // Full saturation, gentle value: a rainbow that white numbers stay readable on.
    const float r = std::clamp(std::abs(h * 6 - 3) - 1, 0.0f, 1.0f);
    const float g = std::clamp(2 - std::abs(h * 6 - 2), 0.0f, 1.0f);
    const float b = std::clamp(2 - std::abs(h * 6 - 4), 0.0f, 1.0f);
    return {0.25f + 0.6f * r, 0.25f + 0.6f * g, 0.25f + 0.6f * b, 1.0f};
}

void BuildDemo() {
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    camera.backgroundColor = Rgb(0x1B2230);

    GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();

    auto& canvasObject = GameObject::Create("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    // One sprite serves many images. AddImage takes the pointer by value, so its std::move empties
    // its own copy and this one can be passed again.
    const auto rounded = RoundedSprite();
    const glm::vec2 top{0.5f, 1.0f};

    auto& header = UiObject("Header", canvasObject);
    // Anchored to both upper corners, the band takes the canvas's width, to which the size delta
    // adds 0; the pivot at its top makes the 560 of height hang downwards.
    header.SetAnchors({0, 1}, {1, 1});
    header.SetPivot({0.5f, 1});
    header.SetSizeDelta({0, 560});
    AddImage(header.gameObject(), Rgb(0x2B3A55)).raycastTarget = false;

    auto& title = UiObject("Title", canvasObject);
    // The vertical offsets below are worked out by hand: the title starts at -50 and is 150 high,
    // so it ends at -200, 20 above the next line. Changing a height means moving what follows.
    title.Place(top, {1000, 150}, {0, -50});
    AddText(title.gameObject(), "Ventage", 110, Rgb(0xFFFFFF)).bold = true;

    auto& languages = UiObject("Languages", canvasObject);
    languages.Place(top, {1000, 90}, {0, -220});
    AddText(languages.gameObject(), "Ventage — Вентаж — 笛子指法", 60, Rgb(0xF0E6D2));

    auto& staff = UiObject("Staff", canvasObject);
    staff.Place(top, {1000, 220}, {0, -320});
    AddText(staff.gameObject(), "𝄞 ♯ ♭ ♮", 150, Rgb(0xFFFFFF)).font = engine::FontFamily::Serif;

    // Images: plain colour, sliced rounded sprite, a circle kept round in a wide rectangle.
    auto& solid = UiObject("Solid Image", canvasObject);
    solid.Place(top, {220, 220}, {-350, -640});
    AddImage(solid.gameObject(), Rgb(0xE04B4B)).raycastTarget = false;

    auto& sliced = UiObject("Rounded Image", canvasObject);
    sliced.Place(top, {320, 220}, {0, -640});
    AddImage(sliced.gameObject(), Rgb(0x2FB39A), rounded).raycastTarget = false;

    auto& badge = UiObject("Round Badge", canvasObject);
    badge.Place(top, {260, 220}, {350, -640});
    auto& badgeImage = AddImage(badge.gameObject(), Rgb(0xF2B134));
    badgeImage.SetSprite(engine::Sprite::Create(RoundedTexture(128, 64, "Circle")));
    // The square sprite is fitted into 260 by 220, so the circle comes out 220 across.
    badgeImage.preserveAspect = true;
    badgeImage.raycastTarget = false;

    // A button that counts its clicks.
    auto& buttonRect = UiObject("Count Button", canvasObject);
    buttonRect.Place(top, {560, 150}, {0, -920});
    // Unlike the decorative images, this one is left as a pointer target, since the button is
    // pressed through it.
    AddImage(buttonRect.gameObject(), Rgb(0x3C7DD9), rounded);
    auto& button = buttonRect.gameObject().AddComponent<engine::Button>();
    Label(buttonRect.gameObject(), "Tap to count", 56, Rgb(0xFFFFFF));

    auto& countRect = UiObject("Click Count", canvasObject);
    countRect.Place(top, {800, 90}, {0, -1090});
    // The counter writes nothing until the first click, so the starting text must match its
    // format.
    auto& countText = AddText(countRect.gameObject(), "Clicks: 0", 56, Rgb(0xE8ECF4));
    auto& counter = canvasObject.AddComponent<ClickCounter>();
    counter.button = &button;
    counter.label = &countText;

    // Three toggles, one on at a time.
    auto& groupRect = UiObject("Instruments", canvasObject);
    groupRect.Place(top, {1000, 140}, {0, -1210});
    auto& group = groupRect.gameObject().AddComponent<engine::ToggleGroup>();
    auto& selection = canvasObject.AddComponent<SelectionLabel>();
    const char* names[] = {"Whistle", "Flute", "Fife"};
    for (int i = 0; i < 3; ++i) {
        auto& rt = UiObject(std::string("Toggle ") + names[i], groupRect.gameObject());
        // Centres at -340, 0 and 340; at 310 wide that leaves gaps of 30 and spans 990 of the
        // group's 1000.
        rt.Place({0.5f, 0.5f}, {310, 130}, {(i - 1) * 340.0f, 0});
        AddImage(rt.gameObject(), Rgb(0x44506A), rounded);
        auto& check = UiObject("Check", rt.gameObject());
        check.Stretch();
        // Inset by 10 on each side, so a rim of the toggle's own background stays visible round
        // the check.
        check.SetOffsetMin({10, 10});
        check.SetOffsetMax({-10, -10});
        AddImage(check.gameObject(), Rgb(0xF2B134), rounded).raycastTarget = false;
        Label(rt.gameObject(), names[i], 48, Rgb(0xFFFFFF));
        auto& toggle = rt.gameObject().AddComponent<engine::Toggle>();
        toggle.graphic = &check.gameObject();
        // The check's visibility and the silent state below use the same condition, so picture and
        // state agree from the start.
        check.gameObject().SetActive(i == 0);
        toggle.SetIsOnWithoutNotify(i == 0);
        // Joined after the state is set, so the toggles enter the group with just the first one
        // on.
        toggle.SetGroup(&group);
        selection.toggles.emplace_back(&toggle);
        selection.names.emplace_back(names[i]);
    }
    auto& selectionRect = UiObject("Selection", canvasObject);
    selectionRect.Place(top, {800, 80}, {0, -1370});
    selection.label = &AddText(selectionRect.gameObject(), "Selected: Whistle", 48, Rgb(0xB8C2D6));

    // A row of twenty boxes, wider than the screen, scrolled by dragging inside its mask.
    auto& view = UiObject("Scroll View", canvasObject);
    view.Place(top, {1000, 240}, {0, -1480});
    // Left as a pointer target: the boxes and their numbers are not, so a drag that begins on a
    // box reaches the view.
    AddImage(view.gameObject(), Rgb(0x121826));
    view.gameObject().AddComponent<engine::RectMask2D>();
    auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    auto& content = UiObject("Content", view.gameObject());
    // Pinned to the view's left edge at full height, with the pivot on the left, so the content
    // grows to the right.
    content.SetAnchors({0, 0}, {0, 1});
    content.SetPivot({0, 0.5f});
    content.SetSizeDelta({0, 0});
    auto& row = content.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 16;
    row.paddingLeft = row.paddingRight = 20;
    row.childAlignment = engine::HorizontalLayoutGroup::Align::Middle;
    // The content's width starts at 0 and comes from its children: 20 boxes of 170, 19 gaps of 16
    // and two paddings of 20 make 3744, against a view of 1000.
    row.fitWidth = true;
    scroll.content = &content;
    for (int i = 0; i < 20; ++i) {
        auto& box = UiObject("Box " + std::to_string(i + 1), content.gameObject());
        box.SetSizeDelta({170, 170});
        // Divided by 20 rather than 19, so the last box gets 0.95 and doesn't repeat the first
        // one's red.
        AddImage(box.gameObject(), Hue(static_cast<float>(i) / 20.0f), rounded).raycastTarget = false;
        Label(box.gameObject(), std::to_string(i + 1), 64, Rgb(0xFFFFFF)).bold = true;
    }

    auto& hint = UiObject("Hint", canvasObject);
    hint.Place(top, {1000, 120}, {0, -1760});
    auto& hintText = AddText(hint.gameObject(), "Drag the row to scroll it.\nTap the button, pick an instrument.", 38,
                             Rgb(0x8C97AD));
    hintText.lineSpacing = 1.1f;
}

}  // namespace

// Hands over the builder itself; it isn't called here.
void RegisterDemoScene(engine::Engine& engine) { engine.RegisterScene("Demo", BuildDemo); }

}  // namespace scenes
