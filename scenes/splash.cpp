/*
 * Covers the screen with a wordmark that lets the pointer through, then, once the main scene is
 * active, lowers the shared group alpha each frame and deactivates itself at zero.
 */
#include "scenes/splash.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "scenes/ui_kit.h"

namespace scenes {
using namespace engine;

Splash& Splash::Build(GameObject& overlayCanvas) {
    auto& back = ui::Image(overlayCanvas, "Splash", {0.5f, 0.5f}, {1080, 1920}, {0, 0}, ui::kTeal);
    back.GetComponent<RectTransform>()->Stretch();
    back.raycastTarget = false;
    GameObject& go = back.gameObject();
    ui::Label(go, "Wordmark", {900, 200}, {0, 40}, "Ventage", 150, ui::kWhite, TextAnchor::MiddleCenter, true);
    ui::Label(go, "Tagline", {900, 80}, {0, -110}, "fingering chart", 54, ui::kPaper);
    auto& splash = go.AddComponent<Splash>();
    splash.group = &go.AddComponent<CanvasGroup>();
    splash.group->blocksRaycasts = false;
    return splash;
}

void Splash::Update() {
    // Held until the main scene is the active one, then faded on game time.
    if (Engine::Current().activeScene().name() != "MainScene") return;
    CanvasGroup* g = group.get();
    // Zero or negative fadeSeconds fades in one step, without dividing; at 0.5, a 0.02 s frame
    // takes off 0.04.
    const float step = fadeSeconds > 0 ? Engine::Current().time().deltaTime / fadeSeconds : 1.0f;
    // A missing group counts as faded, so the object still gets switched off.
    const float alpha = g ? g->alpha() - step : 0.0f;
    if (g) g->SetAlpha(std::max(0.0f, alpha));
    if (alpha <= 0) gameObject().SetActive(false);
}

}  // namespace scenes
