// The main scene's start localises the rating prompt, and asks it to show 10 s later.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/canvas.h"
#include "services/rate_box.h"
#include "services/rate_box_conditions.h"
#include "services/rate_box_setup.h"
#include "support/main_scene_fixture.h"

namespace {
using namespace engine;
using testing_support::MainSceneTest;

// The prompt stands on a canvas of its own before StartScene runs, so the scene's start has one to
// fill. Store link, phrases and stored launches are all ready by then.
class RateBoxLocalizationTest : public MainSceneTest {
protected:
    RateBoxLocalizationTest() {
        platform_.SetPlatformName("Android");  // a platform with a store page
        std::filesystem::create_directories(resources_.path() / "Config");
        // The folder has to exist first, because an ofstream does not create one. The stream is a
        // temporary, so the file is closed and complete when this statement ends.
        std::ofstream(resources_.path() / "Config" / "rate_box.json")
            << R"({"storeLinks": {"Android": "https://play.google.com/store/apps/details?id=app.ventage.chart"}})";
        engine().localization().AddLanguage({"English", "en",
                                             {{"RateBox title", "Enjoying Ventage?"},
                                              {"RateBox message", "A rating helps other players find it."},
                                              {"RateBox rateButton", "Rate now"},
                                              {"RateBox postponeButton", "Later"},
                                              {"RateBox rejectButton", "No, thanks"}}});
        engine().localization().SetLanguage("English");
        // A user of many launches, long ago: the prompt's conditions are met.
        engine().settings().SetInt(RateBoxConditions::launchCountKey, 10);
        // The time is stored as text, in seconds; zero lies decades back, so the required days
        // have passed.
        engine().settings().SetString(RateBoxConditions::firstLaunchKey, "0");
        auto& promptCanvas = GameObject::Create("PromptCanvas");
        promptCanvas.AddComponent<Canvas>();
        box = &RateBox::Build(promptCanvas);
    }
    RateBox* box = nullptr;
};

TEST_F(RateBoxLocalizationTest, TheTextsAreLocalisedAtStartAndThePromptShowsTenSecondsLater) {
    StartScene();
    auto* setup = box->GetComponent<RateBoxSetup>();
    EXPECT_EQ(setup->title, "Enjoying Ventage?");
    EXPECT_EQ(setup->message, "A rating helps other players find it.");
    EXPECT_EQ(setup->rateButton, "Rate now");
    EXPECT_EQ(setup->postponeButton, "Later");
    EXPECT_EQ(setup->rejectButton, "No, thanks");
    EXPECT_EQ(box->txtTitle->text(), "Enjoying Ventage?");
    EXPECT_EQ(box->txtReject->text(), "No, thanks");
    // A quarter of a second is exact in binary, so the steps add up without rounding and the
    // fortieth lands on 10 s exactly.
    Frames(39, 0.25f);  // 9.75 s after the start
    EXPECT_FALSE(box->shown());
    Frames(1, 0.25f);
    EXPECT_TRUE(box->shown());
    EXPECT_EQ(box->txtMessage->text(), "A rating helps other players find it.");
}

TEST_F(RateBoxLocalizationTest, WithoutTranslationsThePromptDeclinesToShow) {
    // Registering English again without phrases leaves the prompt's keys untranslated, while the
    // launch conditions stay met, so only the texts can hold it back.
    engine().localization().AddLanguage({"English", "en", {}});
    StartScene();
    // 41 frames make 10.25 s, past the moment the prompt would have shown, so a false result does
    // not just mean "too early".
    Frames(41, 0.25f);
    EXPECT_FALSE(box->shown());
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "The rating prompt has no texts"));
}

}  // namespace
