// The edition switch: the 3D edition builds the 3D instrument and hides the 2D top bar; the 2D
// edition only hides the 3D top bar.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "mode3d/manager_3d_version.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

class Manager3dVersionTest : public EngineTest {
protected:
    /// Both top bars and the switch; an instrument template that puts itself out of place, so
    /// the switch is seen to place it.
    void Build(bool is3d, bool withTemplate = true) {
        if (withTemplate)
            engine().resources().RegisterTemplate({"3DInstrument", [](GameObject& root) {
                                                       root.transform().SetLocalScale({3, 3, 3});
                                                       root.transform().SetPosition({5, 6, 7});
                                                   }});
        Engine::BuildScope scope(engine());
        bar2d = &GameObject::Create("TopBar 2D");
        bar3d = &GameObject::Create("TopBar 3D");
        GameObject::Create("Manager3dVersion").AddComponent<Version3D::Manager3dVersion>().Is3D = is3d;
    }
    GameObject* bar2d = nullptr;
    GameObject* bar3d = nullptr;
};

TEST_F(Manager3dVersionTest, The2DEditionHidesOnlyThe3DTopBarAndBuildsNothing) {
    Build(false);
    EXPECT_TRUE(bar2d->activeSelf());
    EXPECT_FALSE(bar3d->activeSelf());
    EXPECT_EQ(GameObject::Find("3DInstrument"), nullptr);
}

TEST_F(Manager3dVersionTest, The3DEditionBuildsTheInstrumentAtTheOriginAndHidesThe2DTopBar) {
    Build(true);
    GameObject* instrument = GameObject::Find("3DInstrument");
    ASSERT_NE(instrument, nullptr);
    EXPECT_EQ(instrument->parent(), nullptr);
    EXPECT_EQ(instrument->transform().localScale(), glm::vec3(1, 1, 1));
    EXPECT_EQ(instrument->transform().position(), glm::vec3(0, 0, 0));
    EXPECT_FALSE(bar2d->activeSelf());
    EXPECT_TRUE(bar3d->activeSelf());
}

TEST_F(Manager3dVersionTest, AMissingInstrumentTemplateIsReportedAndThe2DTopBarStillGoes) {
    Build(true, false);
    EXPECT_EQ(GameObject::Find("3DInstrument"), nullptr);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "3DInstrument"));
    EXPECT_FALSE(bar2d->activeSelf());
}

}  // namespace
