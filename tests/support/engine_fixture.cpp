/*
 * Gives each test an engine over a private temporary data folder. The folder and platform belong
 * to the fixture and outlast the engine, so Restart begins a new run on the same stored data.
 */
#include "support/engine_fixture.h"

#include <atomic>
#include <unistd.h>

#include "scenes/scene_builders.h"

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("ventage-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

EngineTest::EngineTest() : platform_(data_.str()) { Restart(); }

EngineTest::~EngineTest() { engine_.reset(); }

void EngineTest::Restart(const std::string& resourcesDir, const std::string& language) {
    // The old engine goes first, so two never use the data folder at once.
    engine_.reset();
    engine::EngineConfig config;
    config.resourcesDir = resourcesDir;
    config.dataDir = data_.str();
    config.language = language;
    config.platform = &platform_;
    engine_ = std::make_unique<engine::Engine>(config);
}

void EngineTest::StartShippedScenes(glm::ivec2 screen) {
    engine_->SetScreenSize(screen);
    engine_->RegisterScene("InitScene", scenes::BuildInitScene);
    engine_->RegisterScene("MainScene", [] { scenes::BuildMainScene({}); });
    engine_->LoadScene("InitScene");
    Frames(130);
}

void EngineTest::Frames(int count, float seconds) {
    for (int i = 0; i < count; ++i) engine_->Step(seconds);
}

}  // namespace testing_support
