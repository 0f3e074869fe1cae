#include "scenes/ornaments_ui.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/layout.h"
#include "engine/ui/toggle.h"
#include "ornaments/ornament_player.h"
#include "ornaments/ornaments_page.h"
#include "display/output_controller.h"
#include "scene/main_scene_controller.h"
#include "scenes/instrument_3d.h"
#include "scenes/ui_kit.h"

namespace scenes {
using namespace engine;

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
// The moving finger's colour: the house accent, apart from the markers' blue.
const glm::vec4 kMoving = ui::kAccent;

std::string Say(const std::string& key) {
    const std::string text = Engine::Current().localization().Text(key);
    return text.empty() ? key : text;
}

/// A white ring, the mark around a 2D hole marker (tinted by its image).
std::shared_ptr<engine::Sprite> RingSprite() {
    static const std::shared_ptr<engine::Sprite> sprite = [] {
        constexpr int kSize = 128;
        constexpr float kOuter = 63, kInner = 50;
        auto texture = std::make_shared<Texture>(kSize, kSize, "OrnamentMovingRing");
        std::vector<std::uint8_t> rgba(kSize * kSize * 4, 255);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float d = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f);
                const float a = std::clamp(std::min(kOuter - d, d - kInner) + 0.5f, 0.0f, 1.0f);  // smooth edges
                rgba[static_cast<std::size_t>((y * kSize + x) * 4 + 3)] = static_cast<std::uint8_t>(a * 255);
            }
        texture->Assign(kSize, kSize, std::move(rgba));
        return engine::Sprite::Create(texture, {0.5f, 0.5f}, 100, "OrnamentMovingRing");
    }();
    return sprite;
}

/// A ring laid on the tube around a 3D hole of radius `holeRadius`, in the hole object's space
/// (its origin on the front of a tube of radius `tube` at the hole's centre, the tube's axis
/// along y).
std::shared_ptr<Mesh> TubeRing(float tube, float holeRadius) {
    auto mesh = std::make_shared<Mesh>();
    constexpr int kPoints = 32;
    constexpr float kLift = 0.04f;
    const float r = tube + kLift, inner = holeRadius * 1.08f, outer = holeRadius * 1.5f;
    auto vertex = [&](float radius, int k) {
        const float a = 6.2831853f * static_cast<float>(k) / kPoints;
        const float phi = radius * std::cos(a) / tube;  // round the tube
        const glm::vec3 normal{std::sin(phi), 0, -std::cos(phi)};
        const glm::vec3 p{r * std::sin(phi), radius * std::sin(a), tube - r * std::cos(phi)};
        return mesh->AddVertex(p, normal, kMoving);
    };
    for (int k = 0; k < kPoints; ++k) mesh->AddQuad(vertex(inner, k), vertex(inner, k + 1), vertex(outer, k + 1), vertex(outer, k));
    mesh->OrientFacesToNormals();
    return mesh;
}

/// The mark of the moving finger on one hole marker: a ring, flat in 2D, on the tube in 3D.
void AddMovingMarker(GameObject& hole) {
    GameObject* mark = nullptr;
    if (auto* rect = hole.GetComponent<RectTransform>()) {
        const glm::vec2 size = rect->sizeDelta() * 1.45f;
        auto& ring = ui::Image(hole, OrnamentPlayer::kMovingMarkerName, kCentre, size, {0, 0}, kMoving, RingSprite());
        ring.raycastTarget = false;
        mark = &ring.gameObject();
    } else {
        mark = &GameObject::Create(OrnamentPlayer::kMovingMarkerName, hole);
        auto& renderer = mark->AddComponent<MeshRenderer>();
        // Each family's holes have their own size, on a tube whose radius the hole's place gives
        // (a flute's body narrows towards its foot).
        renderer.mesh = TubeRing(-hole.transform().localPosition().z, scenes::MeasuresOfHole(hole).holeRadius);
        renderer.sortBias = -0.3f;  // in front of the tube it lies on (the fingers are farther off)
    }
    mark->SetActive(false);
}

/// A row of the list: a button whose child "Label" names the ornament.
ObjectTemplate RowTemplate() {
    return {"OrnamentRow", [](GameObject& root) {
                auto& rt = root.AddComponent<RectTransform>();
                rt.SetSizeDelta({860, 100});
                auto& bg = root.AddComponent<engine::Image>();
                bg.SetSprite(ui::Rounded());
                bg.type = engine::Image::Type::Sliced;
                bg.SetColor(ui::kPaper);
                auto& b = root.AddComponent<engine::Button>();
                b.targetGraphic = &bg;
                b.pressedColor = {0.72f, 0.72f, 0.72f, 1.0f};
                ui::Label(root, "Label", {800, 90}, {0, 0}, "", 44, ui::kInk);
            }};
}

Toggle& LoopToggle(GameObject& card, glm::vec2 position) {
    auto& box = ui::Panel(card, "togLoop", kCentre, {380, 130}, position, ui::kPaper);
    auto& toggle = box.gameObject().AddComponent<Toggle>();
    toggle.targetGraphic = &box;
    auto& check = ui::Panel(box.gameObject(), "Box", kCentre, {80, 80}, {-130, 0}, ui::kTealLight);
    check.raycastTarget = false;
    auto& on = ui::Icon(check.gameObject(), "Circle", 44);
    toggle.graphic = &on.gameObject();
    on.gameObject().SetActive(false);
    ui::Label(box.gameObject(), "Label", {250, 110}, {50, 0}, Say("OrnamentsLoop"), 36, ui::kInk);
    return toggle;
}

}  // namespace

OrnamentsUi BuildOrnamentsUi(GameObject& canvas, GameObject& chart, MainSceneController& scene, OutputController& output) {
    OrnamentsUi ui;
    // The screen layout places it by its name, in the top bar.
    auto& open = ui::Button(chart, "btnOrnaments", {1, 1}, {140, 150}, {-15, -600}, ui::kTealLight);
    ui::Label(open.gameObject(), "Sign", {130, 90}, {0, 18}, "~", 96, ui::kWhite, TextAnchor::MiddleCenter, true)
        .minFontSize = 48;
    ui::Label(open.gameObject(), "Label", {136, 40}, {0, -48}, Say("Ornaments"), 19, ui::kWhite).minFontSize = 14;
    ui.open = &open;

    // The page: a shade whose own button closes it, and the card in front of it.
    auto& shade = ui::Image(canvas, "OrnamentsPage", kCentre, {1080, 1920}, {0, 0}, {0.08f, 0.12f, 0.14f, 0.55f});
    shade.GetComponent<RectTransform>()->Stretch();
    shade.raycastTarget = false;
    auto& outside = ui::Button(shade.gameObject(), "Outside", kCentre, {1080, 1920}, {0, 0}, {0, 0, 0, 0});
    outside.GetComponent<RectTransform>()->Stretch();
    outside.GetComponent<engine::Image>()->SetSprite(nullptr);
    auto& card = ui::Panel(shade.gameObject(), "Card", kCentre, {960, 1420}, {0, -20}, ui::kCard);
    ui::Label(card.gameObject(), "Title", {700, 100}, {-80, 640}, Say("Ornaments"), 54, ui::kInk, TextAnchor::MiddleLeft, true);
    auto& close = ui::Button(card.gameObject(), "Close", kCentre, {130, 130}, {390, 640}, ui::kTeal);
    ui::Icon(close.gameObject(), "Close", 60);
    auto& note = ui::Label(card.gameObject(), "txtNote", {880, 80}, {0, 540}, "", 44, ui::kMuted);
    auto& list = ui::Rect(card.gameObject(), "List", {0.5f, 1}, {880, 900}, {0, -220});
    auto& layout = list.gameObject().AddComponent<VerticalLayoutGroup>();
    layout.spacing = 12;
    auto& none = ui::Label(card.gameObject(), "txtNone", {860, 200}, {0, 300}, "", 40, ui::kInk);
    none.wrap = true;
    none.gameObject().SetActive(false);
    auto& slower = ui::Button(card.gameObject(), "btnSlower", kCentre, {130, 130}, {-395, -580}, ui::kTeal);
    ui::Icon(slower.gameObject(), "Minus", 60);
    auto& speed = ui::Label(card.gameObject(), "txtSpeed", {250, 130}, {-200, -580}, "", 32, ui::kInk);
    auto& faster = ui::Button(card.gameObject(), "btnFaster", kCentre, {130, 130}, {-5, -580}, ui::kTeal);
    ui::Icon(faster.gameObject(), "Plus", 60);
    Toggle& loop = LoopToggle(card.gameObject(), {270, -580});
    shade.gameObject().SetActive(false);

    auto& control = GameObject::Create("Ornaments");
    auto& player = control.AddComponent<OrnamentPlayer>();
    player.output = &output;
    player.addMovingMarker = AddMovingMarker;
    auto& page = control.AddComponent<OrnamentsPage>();
    page.page = &shade.gameObject();
    page.list = &list;
    page.rowTemplate = RowTemplate();
    page.txtNote = &note;
    page.txtNone = &none;
    page.txtSpeed = &speed;
    page.togLoop = &loop;
    page.scene = &scene;
    page.player = &player;
    ui.page = &page;
    ui.player = &player;

    Ref<OrnamentsPage> ref(&page);
    auto call = [ref](void (OrnamentsPage::*what)()) { return CallWhileAlive(ref, what); };
    open.onClick.Add(call(&OrnamentsPage::Open));
    close.onClick.Add(call(&OrnamentsPage::Close));
    outside.onClick.Add(call(&OrnamentsPage::Close));
    slower.onClick.Add(call(&OrnamentsPage::SlowerSpeed));
    faster.onClick.Add(call(&OrnamentsPage::FasterSpeed));
    return ui;
}

}  // namespace scenes
