#pragma once
// A headless engine for one test: a fresh data folder, the recording platform, frames stepped
// with exact times.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/backend/headless.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace testing_support {

/// A temporary folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    /// Makes a new engine (dropping the old one) with these resources / language.
    void Restart(const std::string& resourcesDir = {}, const std::string& language = {});
    /// Steps `count` frames of exactly `seconds` each.
    void Frames(int count, float seconds = 1.0f / 60.0f);
    /// The shipped scenes on a screen of this size, from the first scene until the main scene
    /// has started (130 frames).
    void StartShippedScenes(glm::ivec2 screen = {1080, 1920});
    engine::Engine& engine() { return *engine_; }
    engine::Input& input() { return engine_->input(); }

    TempDir data_;
    engine::HeadlessPlatform platform_;
    engine::CapturingSink log_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
