// Camera stations: the panorama button steps through them in a cycle; two labels name the
// station as a Roman numeral, "Free" for the eighth.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "mode3d/control_camera.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;

class ControlCameraTest : public EngineTest {
protected:
    // The translation differs from its key, so a label reading "Free view" proves that the text
    // went through the localization.
    ControlCameraTest() { engine().localization().AddLanguage({"English", "en", {{"Free", "Free view"}}}); }

    /// Labels and a camera holder with `count` stations: station i at (i, 0, 0), angles
    /// (0, 10 i, 0) unless given, field of view 30 + i.
    ControlCamera& Make(int count, std::vector<glm::vec3> angles = {}) {
        // The stations are filled in while this scope is open. It closes on return, and the tests
        // read labels and positions straight after Make without running a frame, so the lists and
        // main must be set before then.
        Engine::BuildScope scope(engine());
        for (const char* name : {"TextPositionCamera3D", "TextPositionCamera3DAlt"}) labels.push_back(&GameObject::Create(name).AddComponent<Text>());
        auto& holder = GameObject::Create("Camera3D");
        holder.AddComponent<Camera>().orthographic = false;
        auto& c = holder.AddComponent<ControlCamera>();
        for (int i = 0; i < count; ++i) {
            c.panoramaPosiotions.push_back({static_cast<float>(i), 0, 0});
            // A list of angles that is not empty needs at least count entries, as the index is not
            // checked.
            c.panoramaAngel.push_back(angles.empty() ? glm::vec3(0, 10.0f * static_cast<float>(i), 0) : angles[static_cast<std::size_t>(i)]);
            c.cameraZoom.push_back(30.0f + static_cast<float>(i));
        }
        c.main = &holder;
        return c;
    }
    std::vector<Text*> labels;
};

// Touches count as mouse input while the stations exist; the scene after them gets the input
// as it was.
TEST_F(ControlCameraTest, GivesBackTheTouchInputSettingWhenItGoes) {
    // Both starting values are tried, because a component that simply switched the setting off
    // when it goes would pass with false alone.
    for (const bool before : {false, true}) {
        engine().input().simulateMouseWithTouches = before;
        ControlCamera& c = Make(2);
        EXPECT_TRUE(engine().input().simulateMouseWithTouches);
        Object::Destroy(c.gameObject());
        Frames(1);
        EXPECT_EQ(engine().input().simulateMouseWithTouches, before);
    }
}

TEST_F(ControlCameraTest, StartsAtStationZeroAndCyclesThroughTheStationsWithTheirLabels) {
    ControlCamera& c = Make(3);
    EXPECT_EQ(c.currentPosition, 0);
    EXPECT_EQ(labels[0]->text(), "I");
    EXPECT_EQ(labels[1]->text(), "I");
    EXPECT_EQ(c.main->transform().localPosition(), glm::vec3(0, 0, 0));
    EXPECT_TRUE(engine().input().simulateMouseWithTouches);

    struct Step {
        int station;
        const char* label;
    };
    // The third click wraps from station 2 to 0, and the fourth shows that stepping goes on
    // normally after the wrap.
    for (const Step& s : {Step{1, "II"}, Step{2, "III"}, Step{0, "I"}, Step{1, "II"}}) {
        c.ClickOnPannelPanorama();
        EXPECT_EQ(c.currentPosition, s.station);
        EXPECT_EQ(labels[0]->text(), s.label);
        EXPECT_EQ(labels[1]->text(), s.label);
        EXPECT_EQ(c.main->transform().localPosition(), glm::vec3(static_cast<float>(s.station), 0, 0));
        EXPECT_NEAR(c.main->transform().localEulerAngles().y, 10.0f * static_cast<float>(s.station), 1e-3f);
        EXPECT_FLOAT_EQ(c.myCamera->fieldOfView, 30.0f + static_cast<float>(s.station));
    }
}

// Angles count as missing when their squared length is under 1e-10. A yaw of 2e-5 gives 4e-10 and
// is kept, while 9e-6 falls back to station 0's yaw of 25. Only the angles are borrowed; position
// and field of view stay the station's own.
TEST_F(ControlCameraTest, AStationWithoutAnglesLooksTheWayStationZeroDoes) {
    struct Case {
        const char* name;
        glm::vec3 angles;
        float expectedYaw;
    };
    const Case cases[] = {
        {"zero", {0, 0, 0}, 25},
        {"below the threshold", {0, 9e-6f, 0}, 25},  // 8.1e-11 < 1e-5 squared
        {"above it", {0, 2e-5f, 0}, 2e-5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointers from the previous case refer to destroyed labels, so they must go before
        // Make adds the new ones at indices 0 and 1.
        labels.clear();
        ControlCamera& cc = Make(2, {{0, 25, 0}, c.angles});
        cc.ClickOnPannelPanorama();
        EXPECT_EQ(cc.currentPosition, 1);
        // The tolerance is wider than 2e-5, so this tells a kept angle from the borrowed 25, not
        // from zero.
        EXPECT_NEAR(cc.main->transform().localEulerAngles().y, c.expectedYaw, 1e-4f);
        EXPECT_EQ(cc.main->transform().localPosition(), glm::vec3(1, 0, 0));  // its own position
        EXPECT_FLOAT_EQ(cc.myCamera->fieldOfView, 31);                        // and field of view
        Object::Destroy(cc.gameObject());
        // Labels are separate objects that do not go with the camera holder. Left alive, they
        // would share their names with the next case's labels.
        for (Text* t : labels) Object::Destroy(t->gameObject());
        Frames(1);
    }
}

TEST_F(ControlCameraTest, TheEighthStationIsTheTranslatedFreeAndLaterOnesHaveNoLabel) {
    ControlCamera& c = Make(10);
    // Click k leads to station k + 1, so the entries begin with "II". "Free view" at k = 6 is
    // station 7, the eighth counted from zero; stations 8 and 9 have empty labels, and the tenth
    // click wraps to station 0.
    const char* expected[] = {"II", "III", "IV", "V", "VI", "VII", "Free view", "", "", "I"};
    for (int k = 0; k < 10; ++k) {
        c.ClickOnPannelPanorama();
        EXPECT_EQ(labels[0]->text(), expected[k]) << "station " << c.currentPosition;
        EXPECT_EQ(labels[1]->text(), expected[k]);
        EXPECT_EQ(c.main->transform().localPosition().x, static_cast<float>(c.currentPosition));  // it moves all the same
    }
    // An index below zero gives an empty label as well, instead of reading outside the numerals.
    EXPECT_EQ(ControlCamera::StationLabel(-1), "");
}

TEST_F(ControlCameraTest, MissingLabelsAreReportedAndTheStationsStillWork) {
    ControlCamera* c = nullptr;
    {
        // Built by hand because Make would create the two label objects whose absence is tested
        // here. Both stations have zero angles, station 0 included, so only the position is
        // checked after the click.
        Engine::BuildScope scope(engine());
        auto& holder = GameObject::Create("Camera3D");
        holder.AddComponent<Camera>();
        c = &holder.AddComponent<ControlCamera>();
        c->panoramaPosiotions = {{1, 2, 3}, {4, 5, 6}};
        c->panoramaAngel = {{0, 0, 0}, {0, 0, 0}};
        c->cameraZoom = {40, 50};
        c->main = &holder;
    }
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "there is no text object named TextPositionCamera3D"));
    c->ClickOnPannelPanorama();
    EXPECT_EQ(c->main->transform().localPosition(), glm::vec3(4, 5, 6));
}

}  // namespace
