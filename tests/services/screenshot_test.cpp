// The house banner strip and the rating prompt drawn over the real main screen: real pixels of
// a headless frame, and the PNG a person looks at (the build folder's screens/services.png).
#include <gmock/gmock.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/backend/headless_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "scenes/scene_builders.h"
#include "services/house_banner_strip.h"
#include "services/rate_box.h"
#include "services/rate_box_conditions.h"
#include "support/main_scene_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;
using testing_support::RecordingAnalytics;

class ServicesScreenTest : public EngineTest {
protected:
    ServicesScreenTest() {
        platform_.SetPlatformName("Android");  // a platform with a store page
        engine().SetScreenSize({540, 960});
        AddPromptPhrases();
        // A long-time user: the prompt's conditions are met.
        engine().settings().SetInt(RateBoxConditions::launchCountKey, 10);
        engine().settings().SetString(RateBoxConditions::firstLaunchKey, "0");
        engine().RegisterScene("InitScene", scenes::BuildInitScene);
        engine().RegisterScene("MainScene", [] {
            scenes::BuildMainScene({});
            // As the main scene's builder would, unless it already does.
            GameObject* canvas = GameObject::Find("Canvas");
            ASSERT_NE(canvas, nullptr);
            if (!Engine::Current().FindObjectOfType<HouseBannerStrip>()) HouseBannerStrip::Build(*canvas);
            if (!Engine::Current().FindObjectOfType<RateBox>()) RateBox::Build(*canvas);
        });
        engine().LoadScene("InitScene");
    }
    /// The packaged English phrases with the prompt's five added, when they are not there yet.
    void AddPromptPhrases() {
        Localization::Language english{"English", "en", {}};
        if (auto text = engine().resources().LoadText("Localization/English")) {
            auto json = nlohmann::json::parse(*text, nullptr, false);
            if (json.is_object() && json.contains("phrases"))
                for (auto& [key, value] : json["phrases"].items())
                    if (value.is_string()) english.phrases[key] = value.get<std::string>();
        }
        const std::pair<const char*, const char*> prompt[] = {
            {"RateBox title", "Enjoying Ventage?"},
            {"RateBox message", "If the chart helps you play, a rating helps other players find it."},
            {"RateBox rateButton", "Rate it"},
            {"RateBox postponeButton", "Later"},
            {"RateBox rejectButton", "No, thanks"},
        };
        for (auto [key, value] : prompt) english.phrases.emplace(key, value);
        engine().localization().AddLanguage(english);
        engine().localization().SetLanguage("English");
    }
    glm::u8vec4 At(const Texture& t, glm::vec2 canvasPoint) {
        Canvas* canvas = Canvas::AllCanvases().front();
        const glm::vec2 s = canvas->CanvasToScreen(canvasPoint);
        return t.GetPixel(static_cast<int>(s.x), t.height() - 1 - static_cast<int>(s.y));
    }
    RecordingAnalytics analytics;
};

TEST_F(ServicesScreenTest, TheBannerStripAndTheRatingPromptOverTheMainScreen) {
    Frames(130);  // the first scene's two seconds, then the main scene
    auto* strip = engine().FindObjectOfType<HouseBannerStrip>();
    auto* box = engine().FindObjectOfType<RateBox>();
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(box, nullptr);
    std::filesystem::create_directories("screens");
    const float bottom = -Canvas::AllCanvases().front()->canvasSize().y / 2;

    Frames(60 * 2);  // the banner shows after a second
    ASSERT_TRUE(strip->showing());
    ASSERT_FALSE(box->shown());
    auto banner = RenderToTexture(engine());
    ASSERT_NE(banner, nullptr);
    banner->SavePng("screens/services-banner.png");
    const glm::u8vec4 band = At(*banner, {300, bottom + 40});  // the first course's teal
    EXPECT_GT(band.g, band.r + 40);
    EXPECT_GT(band.g, 60);

    Frames(60 * 9);  // the prompt, ten seconds after the main scene's start
    ASSERT_TRUE(box->shown());
    auto prompt = RenderToTexture(engine());
    ASSERT_NE(prompt, nullptr);
    prompt->SavePng("screens/services.png");
    const glm::u8vec4 dimmed = At(*prompt, {300, bottom + 40});
    EXPECT_LT(dimmed.g, band.g / 2);  // the backdrop dims the screen behind the dialog
    const glm::u8vec4 paper = At(*prompt, {-430, 80});
    EXPECT_GT(paper.r, 230);
    const glm::u8vec4 rate = At(*prompt, {-300, -60});  // the rate button is green
    EXPECT_GT(rate.g, rate.r + 40);
}

}  // namespace
