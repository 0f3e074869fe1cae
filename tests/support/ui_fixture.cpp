/*
 * Builds a camera-space canvas once per test and turns canvas points into mouse events, stepping a
 * frame after each so that a tap goes through the engine's own input path.
 */
#include "support/ui_fixture.h"

namespace testing_support {
using namespace engine;

UiTest::UiTest() {
    engine().SetScreenSize({1080, 1920});
    auto& camGo = GameObject::Create("Main Camera");
    camGo.SetTag("MainCamera");
    camGo.transform().SetPosition({0, 0, -10});
    camera = &camGo.AddComponent<Camera>();
    auto& canvasGo = GameObject::Create("Canvas");
    canvas = &canvasGo.AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
}

RectTransform& UiTest::MakeRect(const std::string& name, glm::vec2 size, glm::vec2 position, GameObject* parent) {
    // A null parent means the canvas, so that pointer must be set by then.
    auto& go = GameObject::Create(name, parent ? *parent : canvas->gameObject());
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

Image& UiTest::MakeImage(const std::string& name, glm::vec2 size, glm::vec2 position, GameObject* parent) {
    return MakeRect(name, size, position, parent).gameObject().AddComponent<Image>();
}

glm::vec2 UiTest::Screen(glm::vec2 p) const { return canvas->CanvasToScreen(p); }

void UiTest::PointerDown(glm::vec2 p) {
    // The event goes in before the frame is stepped, so this frame is the first that can see it.
    input().MouseDown(0, Screen(p));
    Frames(1);
}

void UiTest::PointerUp(glm::vec2 p) {
    input().MouseUp(0, Screen(p));
    Frames(1);
}

void UiTest::Tap(glm::vec2 p) {
    PointerDown(p);
    PointerUp(p);
}

}  // namespace testing_support
