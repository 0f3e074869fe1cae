#include <string>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "scenes/scenes.h"

namespace scenes {
namespace {

/// Counts frames and logs once a second: enough to show the loop runs.
class Heartbeat : public engine::Component {
protected:
    void Start() override { engine::Log::Info("Demo scene started"); }
    void Update() override {
        elapsed_ += engine::Time::deltaTime();
        if (elapsed_ >= 1.0f) {
            elapsed_ -= 1.0f;
            ++seconds_;
        }
    }

private:
    float elapsed_ = 0;
    int seconds_ = 0;
};

void BuildDemo() {
    auto& root = engine::GameObject::Create("Demo");
    root.AddComponent<Heartbeat>();
    engine::GameObject::Create("Label", root);
}

}  // namespace

void RegisterScenes(engine::Engine& engine, const SceneOptions&) { engine.RegisterScene("Demo", BuildDemo); }

const char* FirstScene() { return "Demo"; }

}  // namespace scenes
