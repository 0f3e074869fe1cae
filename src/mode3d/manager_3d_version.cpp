/*
 * Chooses the edition on enabling by hiding the other edition's top bar, after building the
 * instrument if this is the 3D one.
 */
#include "mode3d/manager_3d_version.h"

#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace Version3D {
namespace {
void Hide(const char* name) {
    if (engine::GameObject* go = engine::GameObject::Find(name))
        go->SetActive(false);
    else
        engine::Log::Warning(std::string("Manager3dVersion: there is no object named ") + name + " to hide");
}
}  // namespace

void Manager3dVersion::OnEnable() {
    if (!Is3D) {
        Hide("TopBar 3D");
        // Leaves before the template is looked up, so the 2D edition builds no instrument.
        return;
    }
    engine::Engine& e = engine::Engine::Current();
    if (const engine::ObjectTemplate instrument = e.resources().Template("3DInstrument")) {
        engine::GameObject& go = e.Instantiate(instrument);
        // Set after instantiation, so these values replace the template's own.
        go.transform().SetLocalScale({1, 1, 1});
        go.transform().SetPosition({0, 0, 0});
    }
    Hide("TopBar 2D");
}

}  // namespace Version3D
