/*
 * Asks the user to rate the application and records the answer. Build makes the hidden dialog and
 * links its parts to the component, and Awake connects the buttons. ApplySetup supplies the texts
 * and limits that Show relies on, and counts the launch. Show tests the texts, the conditions, the
 * store page and the panel in that order, and opens the dialog only when all of them hold. Each
 * button then stores its answer through RateBoxConditions in the engine's settings and hides the
 * dialog.
 */
#include "services/rate_box.h"

#include <chrono>

#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/log.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "frame/functions_library.h"
#include "services/config_document.h"
#include "services/rate_box_conditions.h"
#include "services/rate_box_setup.h"

namespace {
// In seconds, the unit of Now. The 64-bit type makes a product with a number of days 64-bit as
// well.
constexpr std::int64_t kDay = 24 * 60 * 60;

/// The rounded rectangle of the user-interface pictures, for sliced drawing; nullptr (plain
/// rectangles) when it is missing.
std::shared_ptr<engine::Sprite> RoundedSprite() {
    const std::string path = "UI/RoundedRect";
    auto bytes = engine::Engine::Current().resources().LoadBytes(path, {".png"});
    auto texture = bytes ? engine::Texture::Compressed(std::move(*bytes), path) : nullptr;
    if (!texture) return nullptr;
    auto sprite = engine::Sprite::Create(std::move(texture), {0.5f, 0.5f}, 100, path);
    // A third of the width on each side: a picture 96 pixels wide gets borders of 32, and the
    // middle third stretches while the corners keep their shape. The same figure serves top and
    // bottom, which suits a square picture.
    const float corner = static_cast<float>(sprite->texture->width()) / 3.0f;
    sprite->border = {corner, corner, corner, corner};
    return sprite;
}

// Positions count from the middle of the parent, with y upwards: the title sits at 350 and the
// reject button at -350.
engine::RectTransform& Place(engine::GameObject& go, glm::vec2 size, glm::vec2 position) {
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.Place({0.5f, 0.5f}, size, position);
    return rt;
}

engine::Text& AddText(engine::GameObject& go, float size, glm::vec4 color, bool bold = false) {
    auto& t = go.AddComponent<engine::Text>();
    t.SetFontSize(size);
    t.SetColor(color);
    t.bold = bold;
    // Words take no taps, so a tap on a button's label reaches the button's own image.
    t.raycastTarget = false;
    return t;
}

engine::Image& AddRounded(engine::GameObject& go, glm::vec4 color, const std::shared_ptr<engine::Sprite>& rounded) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetColor(color);
    if (rounded) {
        image.SetSprite(rounded);
        image.type = engine::Image::Type::Sliced;
    }
    return image;
}

// Neither pointer owns anything; the components belong to the game objects made by MakeButton.
struct BuiltButton {
    engine::Button* button;
    engine::Text* label;
};

BuiltButton MakeButton(engine::GameObject& parent, const std::string& name, float y, glm::vec4 fill, glm::vec4 ink,
                       const std::shared_ptr<engine::Sprite>& rounded) {
    auto& go = engine::GameObject::Create(name, parent);
    Place(go, {780, 120}, {0, y});
    auto& back = AddRounded(go, fill, rounded);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = &back;
    auto& labelGo = engine::GameObject::Create("Label", go);
    labelGo.AddComponent<engine::RectTransform>().Stretch();
    auto& label = AddText(labelGo, 44, ink, true);
    return {&button, &label};
}
}  // namespace

RateBox& RateBox::Build(engine::GameObject& canvas) {
    engine::Engine::BuildScope scope(engine::Engine::Current());
    const auto rounded = RoundedSprite();
    auto& root = engine::GameObject::Create("RateBox", canvas);
    root.AddComponent<engine::RectTransform>().Stretch();

    auto& panelGo = engine::GameObject::Create("Panel", root);
    panelGo.AddComponent<engine::RectTransform>().Stretch();
    panelGo.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.6f});  // dims and blocks the screen behind
    auto& group = panelGo.AddComponent<engine::CanvasGroup>();
    // shown() reads this switch, so the box starts out as not shown.
    panelGo.SetActive(false);

    auto& dialog = engine::GameObject::Create("Dialog", panelGo);
    Place(dialog, {900, 900}, {0, 0});
    AddRounded(dialog, engine::Rgb(0xFAF7F0), rounded);

    auto& titleGo = engine::GameObject::Create("Title", dialog);
    Place(titleGo, {800, 110}, {0, 350});
    auto& title = AddText(titleGo, 60, engine::Rgb(0x1E2A32), true);

    auto& messageGo = engine::GameObject::Create("Message", dialog);
    Place(messageGo, {800, 260}, {0, 170});
    auto& message = AddText(messageGo, 42, engine::Rgb(0x3C4850));
    message.wrap = true;

    // Rate stands out, postpone is plain, reject is only its words.
    const auto ink = engine::Rgb(0x1E2A32);
    // The buttons are 120 high and 145 apart, which leaves gaps of 25. The lowest ends at -350 -
    // 60 = -410, inside the dialog's edge at -450.
    const BuiltButton rate = MakeButton(dialog, "Rate", -60, engine::Rgb(0x2E7D5B), engine::Rgb(0xFFFFFF), rounded);
    const BuiltButton later = MakeButton(dialog, "Postpone", -205, engine::Rgb(0xE4E0D6), ink, rounded);
    const BuiltButton never =
        MakeButton(dialog, "Reject", -350, engine::Rgb(0xFAF7F0, 0), engine::Rgb(0x6A747A), rounded);

    root.AddComponent<RateBoxSetup>();
    // Placed on the root and not on the panel, so hiding the panel leaves the component itself
    // active.
    auto& box = root.AddComponent<RateBox>();
    box.panel = &panelGo;
    box.panelGroup = &group;
    box.txtTitle = &title;
    box.txtMessage = &message;
    box.btnRate = rate.button;
    box.btnPostpone = later.button;
    box.btnReject = never.button;
    box.txtRate = rate.label;
    box.txtPostpone = later.label;
    box.txtReject = never.label;
    return box;
}

void RateBox::Awake() {
    engine::Ref<RateBox> self(this);
    // The member pointer selects the handler, so the three buttons share one listener. A button
    // that is not set is passed over, and the Ref turns a click after the box is gone into
    // nothing.
    auto wire = [&](const engine::Ref<engine::Button>& button, void (RateBox::*handler)()) {
        if (engine::Button* b = button.get())
            b->onClick.Add([self, handler] {
                if (RateBox* box = self.get()) (box->*handler)();
            });
    };
    wire(btnRate, &RateBox::OnRate);
    wire(btnPostpone, &RateBox::OnPostpone);
    wire(btnReject, &RateBox::OnReject);
}

std::int64_t RateBox::Now() const {
    // A set clock replaces the system time and its result is used as it is, so it must also count
    // whole seconds since 1970, or it will not fit the times already stored.
    if (clock) return clock();
    const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(since1970).count();
}

void RateBox::ApplySetup(const RateBoxSetup& setup) {
    // Taken anew at each call: a later setup without texts stops Show again, even if an earlier
    // one had them.
    configured_ = setup.TextsConfigured();
    if (engine::Text* t = txtTitle.get()) t->SetText(setup.title);
    if (engine::Text* t = txtMessage.get()) t->SetText(setup.message);
    if (engine::Text* t = txtRate.get()) t->SetText(setup.rateButton);
    if (engine::Text* t = txtPostpone.get()) t->SetText(setup.postponeButton);
    if (engine::Text* t = txtReject.get()) t->SetText(setup.rejectButton);
    launchesBeforePrompt_ = setup.launchesBeforePrompt;
    daysBeforePrompt_ = setup.daysBeforePrompt;
    postponeDays_ = setup.postponeDays;
    // ApplySetup can be called again with other texts or limits; the flag keeps that from counting
    // as another launch. The launch counts even when the texts are missing.
    if (!launchCounted_) {
        launchCounted_ = true;
        RateBoxConditions(engine::Engine::Current().settings()).CountLaunch(Now());
    }
}

// No separate flag is kept, so this cannot disagree with the panel's own state; without a panel it
// is false.
bool RateBox::shown() const {
    const engine::GameObject* p = panel.get();
    return p && p->activeSelf();
}

// Returns true when the dialog is up, also if it was up already. False means something held it
// back; that is logged, except when the conditions are simply not met yet.
bool RateBox::Show() {
    if (shown()) return true;
    if (!configured_) {
        engine::Log::Warning(
            "The rating prompt has no texts (are the \"RateBox …\" phrases translated?); it is not shown");
        return false;
    }
    // Tested before the store page, because StoreLink loads and parses the document and may log
    // faults; while the prompt is not due, none of that happens.
    if (!RateBoxConditions(engine::Engine::Current().settings()).Met(launchesBeforePrompt_, daysBeforePrompt_, Now()))
        return false;
    // Without a store page, "rate" would open nothing: the prompt is not offered at all.
    if (StoreLink().empty()) {
        engine::Log::Info("No store page is configured for " + engine::Application::platform() + " (" + configPath +
                          "); the rating prompt is not shown");
        return false;
    }
    engine::GameObject* p = panel.get();
    if (!p) {
        engine::Log::Error("The rating prompt '" + gameObject().name() + "' has no panel to show");
        return false;
    }
    p->SetActive(true);
    // The fade starts from fully transparent, so alpha must be 0 before the routine runs. Without
    // a group the panel appears at once.
    if (engine::CanvasGroup* g = panelGroup.get()) {
        g->SetAlpha(0);
        StartRoutine(FunctionsLibrary::Fade(*g, fadeSeconds, 1));
    }
    return true;
}

void RateBox::Hide() {
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

// Reads the document at each call, so Show and OnRate both look the link up afresh. A platform
// that is not listed gives "" silently, while a malformed list or link gives "" with an error.
std::string RateBox::StoreLink() const {
    const auto doc = ConfigDocument::Load(configPath);
    if (!doc) return {};
    const auto links = doc->json().find("storeLinks");
    if (links == doc->json().end() || !links->is_object()) {
        doc->Report("\"storeLinks\" must be an object of links by platform");
        return {};
    }
    const std::string platform = engine::Application::platform();
    const auto link = links->find(platform);
    if (link == links->end()) return {};  // not sold through a store there
    if (!link->is_string() || link->get<std::string>().rfind("https://", 0) != 0) {
        doc->Report("the store link of " + platform + " must be a secure address (https://…)");
        return {};
    }
    return link->get<std::string>();
}

void RateBox::OnRate() {
    // Stored before the link is opened, so the answer is already recorded when the user is taken
    // to the store page.
    RateBoxConditions(engine::Engine::Current().settings()).Rate();
    Hide();
    // The user has said yes: even when no store page can be opened, the prompt is done.
    if (const std::string link = StoreLink(); !link.empty()) engine::Application::OpenURL(link);
}

void RateBox::OnPostpone() {
    // Counted from the tap, not from when the dialog appeared. With postponeDays_ at 3, the stored
    // time is 3 * 86400 = 259200 seconds from now.
    RateBoxConditions(engine::Engine::Current().settings()).Postpone(Now() + postponeDays_ * kDay);
    Hide();
}

// No time goes with this answer, unlike a postponement, and no store page is opened.
void RateBox::OnReject() {
    RateBoxConditions(engine::Engine::Current().settings()).Reject();
    Hide();
}
