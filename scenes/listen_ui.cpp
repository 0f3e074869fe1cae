// The Listen controls. Provisional places on the 1080 × 1920 canvas that cover no other control
// in either edition: the two buttons in the free strip left of the instrument, the meter and
// the verdict above the fingering picture, right of the 3D instrument's head. The main screen's
// layout places them by name.
#include "scenes/listen_ui.h"

#include "listen/listen_controller.h"
#include "listen/listen_meter.h"
#include "scenes/ui_kit.h"

namespace scenes {
using namespace engine;

namespace {
constexpr glm::vec2 kCentre{0.5f, 0.5f};
}

ListenController& BuildListenUi(GameObject& chart) {
    auto& listen = ui::Button(chart, "btnListen", kCentre, {130, 130}, {-457, 420}, ui::kTealLight);
    ui::PhraseLabel(listen.gameObject(), "Label", {124, 60}, {0, 0}, "Listen", 23, ui::kWhite, TextAnchor::MiddleCenter, true);
    auto& follow = ui::Button(chart, "btnFollow", kCentre, {130, 130}, {-457, 270}, ui::kTealLight);
    ui::PhraseLabel(follow.gameObject(), "Label", {124, 60}, {0, 0}, "Follow", 23, ui::kWhite, TextAnchor::MiddleCenter, true);

    // The meter: the bar, the in-tune zone (±10 of ±50 cents), a centre tick and the needle.
    constexpr float kBar = 320;
    auto& meterPanel = ui::Panel(chart, "ListenMeter", kCentre, {360, 60}, {350, 525}, ui::kCard);
    auto& bar = ui::Image(meterPanel.gameObject(), "Bar", kCentre, {kBar, 8}, {0, 0}, engine::Rgb(0xD9D4CA));
    bar.raycastTarget = false;
    auto& zone = ui::Image(meterPanel.gameObject(), "InTune", kCentre, {kBar / 5, 8}, {0, 0}, engine::Rgb(0x9CCFAE));
    zone.raycastTarget = false;
    auto& tick = ui::Image(meterPanel.gameObject(), "Centre", kCentre, {3, 40}, {0, 0}, ui::kMuted);
    tick.raycastTarget = false;
    auto& needle = ui::Image(meterPanel.gameObject(), "Needle", kCentre, {12, 44}, {0, 0}, ui::kMuted, ui::Rounded());
    needle.raycastTarget = false;
    auto& meter = meterPanel.gameObject().AddComponent<ListenMeter>();
    meter.needle = &needle;
    meter.halfWidth = kBar / 2;
    meterPanel.gameObject().SetActive(false);

    auto& verdict = ui::Label(chart, "txtListenVerdict", {360, 60}, {350, 455}, "", 25, ui::kInk, TextAnchor::MiddleCenter, true);
    verdict.wrap = true;
    verdict.gameObject().SetActive(false);

    auto& controller = GameObject::Create("ListenController").AddComponent<ListenController>();
    controller.btnListen = &listen;
    controller.btnFollow = &follow;
    controller.meterObject = &meterPanel.gameObject();
    controller.meter = &meter;
    controller.txtListenVerdict = &verdict;
    controller.onColor = ui::kAccent;
    controller.offColor = ui::kTealLight;  // as the top bar's buttons, where the layout puts them
    return controller;
}

}  // namespace scenes
