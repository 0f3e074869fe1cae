// The fingering pictures as ResourcesLoader reads them: every picture under FlutePhotos/, in
// the resources' order, decoded on several threads; one that does not decode is left out with
// a warning naming it.
#include <gtest/gtest.h>

#include <fstream>

#include "catalogue/resources_loader.h"
#include "engine/render/texture.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;

class FlutePhotosTest : public testing_support::EngineTest {
protected:
    FlutePhotosTest() { std::filesystem::create_directories(resources_.path() / "FlutePhotos"); }
    /// A picture `width` pixels wide (so each can be told by its size).
    void Picture(const std::string& name, int width) {
        Texture t(width, 2);
        ASSERT_TRUE(t.SavePng((resources_.path() / "FlutePhotos" / (name + ".png")).string()));
    }
    testing_support::TempDir resources_;
};

TEST_F(FlutePhotosTest, EveryPictureInResourceOrderAndABrokenOneLeftOut) {
    const std::vector<std::string> names{"Fingering_0", "Fingering_0_1", "Fingering_0_1_2", "Fingering_1",
                                         "Fingering_1_2", "Fingering_2", "Fingering_open", "Fingering_x"};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] != "Fingering_1") Picture(names[i], static_cast<int>(i) + 1);
    std::ofstream(resources_.path() / "FlutePhotos" / "Fingering_1.png") << "not a picture";
    Restart(resources_.str());

    const auto photos = ResourcesLoader::LoadFlutePhotos();

    std::vector<std::string> got, want;
    for (const auto& p : photos) {
        got.push_back(p->name);
        EXPECT_EQ(p->texture->width(), static_cast<int>(std::find(names.begin(), names.end(), p->name) - names.begin()) + 1)
            << p->name << " holds another picture's pixels";
    }
    for (const auto& entry : engine().resources().List("FlutePhotos", {".png"}))
        if (entry.name != "Fingering_1") want.push_back(entry.name);
    EXPECT_EQ(got, want);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Fingering_1.png cannot be decoded and is left out"));
}

}  // namespace
