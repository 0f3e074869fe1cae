// The shipped house adverts end to end: AdsManager with the house SDK, the packaged course
// banners and links, the banner strip on a real canvas, taps through the event system.
#include <gmock/gmock.h>

#include "services/ads_manager.h"
#include "services/house_banner_strip.h"
#include "support/main_scene_fixture.h"
#include "support/ui_fixture.h"

namespace {
using namespace engine;
using testing_support::RecordingAnalytics;
using testing_support::UiTest;
using ::testing::ElementsAre;

class HouseAdsTest : public UiTest {
protected:
    HouseAdsTest() {
        strip = &HouseBannerStrip::Build(canvas->gameObject());
        ads = &GameObject::Create("Ads").AddComponent<AdsManager>();
    }
    /// The middle of the strip, in canvas space (origin at the screen's centre).
    glm::vec2 StripCentre() const { return {0, -1920.0f / 2 + HouseBannerStrip::height / 2}; }
    std::string Shown() const { return strip->showing() ? strip->shownSprite()->name : "(nothing)"; }

    RecordingAnalytics analytics;
    HouseBannerStrip* strip = nullptr;
    AdsManager* ads = nullptr;
};

TEST_F(HouseAdsTest, TheFirstCourseBannerShowsOneSecondAfterStartAndATapOpensItsPlaylist) {
    Frames(1);
    EXPECT_EQ(Shown(), "(nothing)");
    Frames(60);
    ASSERT_EQ(Shown(), "Ads/Course1");
    EXPECT_EQ(strip->shownSprite()->texture->width(), 1080);
    EXPECT_EQ(strip->shownSprite()->texture->height(), 170);
    // The words are the application's, not the picture's.
    EXPECT_EQ(strip->shownTitle(), "Holding the whistle and the first notes");
    EXPECT_EQ(strip->shownTagline(), "Free lesson with pictures · works offline");
    Tap(StripCentre());
    ASSERT_EQ(platform_.openedUrls.size(), 1u);
    EXPECT_THAT(platform_.openedUrls[0], ::testing::EndsWith("/Lessons/en/lesson1.html"));
    EXPECT_THAT(analytics.Names(), ElementsAre("Banner_click"));
}

TEST_F(HouseAdsTest, TheBannerSpeaksTheCurrentLanguageAndOpensThatLanguagesLesson) {
    engine().localization().SetLanguage("Spanish");
    Frames(61);
    ASSERT_TRUE(strip->showing());
    EXPECT_EQ(strip->shownTitle(), "Cómo sujetar el whistle y las primeras notas");
    EXPECT_EQ(strip->shownTagline(), "Lección gratuita con imágenes · sin conexión");
    Tap(StripCentre());
    ASSERT_EQ(platform_.openedUrls.size(), 1u);
    EXPECT_THAT(platform_.openedUrls[0], ::testing::EndsWith("/Lessons/es/lesson1.html"));
}

TEST_F(HouseAdsTest, TheBannerMovesOnToTheNextCourseAfterTheRefreshTime) {
    strip->refreshSeconds = 5;
    Frames(1, 0.25f);
    Frames(4, 0.25f);
    ASSERT_EQ(Shown(), "Ads/Course1");
    Frames(20, 0.25f);  // refresh due: the next course loads, and shows a second later
    EXPECT_EQ(Shown(), "Ads/Course1");
    Frames(4, 0.25f);
    EXPECT_EQ(Shown(), "Ads/Course2");
    EXPECT_EQ(strip->shownTitle(), "Breath and the second octave");
}

TEST_F(HouseAdsTest, HidingTheBannerTakesItOffTheStrip) {
    Frames(61);
    ASSERT_TRUE(strip->showing());
    ads->HideBannerAD();
    EXPECT_FALSE(strip->showing());
    EXPECT_FALSE(strip->ad->activeSelf());
    Tap(StripCentre());
    EXPECT_TRUE(platform_.openedUrls.empty());
}

TEST_F(HouseAdsTest, TheHouseAdvertsHaveNoInterstitialOrRewardedVideo) {
    Frames(1);
    EXPECT_FALSE(ads->IsInterstitialReady());
    EXPECT_FALSE(ads->IsVideoLoaded());
    Frames(200);
    EXPECT_FALSE(ads->IsVideoLoaded());
}

}  // namespace
