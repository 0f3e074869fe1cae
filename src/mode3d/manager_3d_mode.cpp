/*
 * Connects the scene's buttons to this manager when it is enabled, then keeps its holes, animator
 * and hands' renderer pointing at one instrument. ShowFamily replaces those fields, and PlayNote
 * and the 3D-mode button act on whatever they hold at that moment. A scene object that is not
 * found is logged as a warning and skipped, so the rest of the setup still runs.
 */
#include "mode3d/manager_3d_mode.h"

#include "display/output_controller.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "mode3d/control_camera.h"

namespace {
engine::GameObject* FindOrLog(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go) engine::Log::Warning(std::string("Manager3dMode: there is no object named ") + name);
    return go;
}
}  // namespace

void Manager3dMode::OnEnable() {
    instance_ = this;
    Create3dMode();
}

void Manager3dMode::OnDestroy() {
    // A manager enabled later may already have taken the slot, so only its current holder clears
    // it.
    if (instance_.get() == this) instance_.reset();
}

void Manager3dMode::Create3dMode() {
    engine::Engine& e = engine::Engine::Current();
    // The button callbacks keep this handle instead of a raw pointer and test it on each click, so
    // a click after the manager has gone does nothing.
    engine::Ref<Manager3dMode> self(this);

    // The panorama button, behind everything else on the canvas.
    if (engine::GameObject* canvas = FindOrLog("Canvas"))
        if (const engine::ObjectTemplate panorama = e.resources().Template("ButtonPanorama")) {
            engine::GameObject& go = e.Instantiate(panorama, canvas);
            buttonPanorama = go.GetComponent<engine::Button>();
            if (engine::Button* b = buttonPanorama.get())
                b->onClick.Add([self] {
                    if (Manager3dMode* m = self.get()) m->OnClickPanorama();
                });
            else
                engine::Log::Warning("Manager3dMode: the ButtonPanorama template has no button");
            go.SetAsFirstSibling();
        }

    if (engine::GameObject* go = FindOrLog("Btn3Dmode")) {
        button3DMode = go->GetComponent<engine::Button>();
        if (engine::Button* b = button3DMode.get())
            b->onClick.Add([self] {
                if (Manager3dMode* m = self.get()) m->OnButton3dMode();
            });
        else
            engine::Log::Warning("Manager3dMode: Btn3Dmode has no button");
    }

    controlCamera = e.FindObjectOfType<ControlCamera>();
    if (!controlCamera) engine::Log::Warning("Manager3dMode: the scene has no ControlCamera");

    for (const char* name : {"BtnFlute", "BtnImgPhoto", "BackgroundLeft"})
        if (engine::GameObject* go = FindOrLog(name)) go->SetActive(false);

    if (OutputController* output = e.FindObjectOfType<OutputController>())
        output->holes = holes;
    else
        engine::Log::Warning("Manager3dMode: the scene has no OutputController");
}

void Manager3dMode::ShowFamily(const std::string& family) {
    if (instruments.empty()) return;
    // The first entry is the fallback when no family matches; of several entries with the same
    // family the first is taken.
    const Instrument* chosen = &instruments.front();
    for (const Instrument& i : instruments)
        if (i.family == family) {
            chosen = &i;
            break;
        }
    if (chosen->family != family)
        engine::Log::Warning("Manager3dMode: there is no 3D " + family + "; the " + chosen->family + " is shown");
    // Visibility is read from numMod, not from the old renderer, so hidden hands stay hidden on
    // the new instrument.
    const bool handsShown = numMod == 0;
    // Compared by address, so exactly one entry counts as chosen even if two share a family name.
    for (const Instrument& i : instruments)
        if (engine::GameObject* root = i.root.get()) root->SetActive(&i == chosen);
    // From here on PlayNote and the 3D-mode button act on the chosen instrument, since they read
    // these fields on every call.
    shownFamily_ = chosen->family;
    holes = chosen->holes;
    _animator = chosen->animator;
    handsMesh = chosen->handsMesh;
    if (engine::SkinnedMeshRenderer* hands = handsMesh.get()) hands->SetEnabled(handsShown);
    if (OutputController* output = engine::Engine::Current().FindObjectOfType<OutputController>()) output->holes = holes;
}

void Manager3dMode::PlayNote(const std::string& nameNote) {
    const std::string state = nameNote.empty() ? "None" : nameNote;
    if (engine::Animator* animator = _animator.get())
        animator->Play(state);
    else
        engine::Log::Warning("Manager3dMode: there is no hands' animator to play '" + state + "'");
}

void Manager3dMode::OnClickPanorama() {
    if (ControlCamera* c = controlCamera.get()) c->ClickOnPannelPanorama();
}

void Manager3dMode::OnButton3dMode() {
    // From 0 the count becomes 1, the hands are hidden and it is set to -1; the next click brings
    // it back to 0 and shows them.
    ++numMod;
    engine::SkinnedMeshRenderer* hands = handsMesh.get();
    engine::Log::Info(hands ? hands->gameObject().name() : std::string("(no hands' renderer)"));
    if (numMod == 0) {
        if (hands) hands->SetEnabled(true);
        return;
    }
    if (hands) hands->SetEnabled(false);
    numMod = -1;
}
