// The advertising ids and the course links as configuration: the packaged documents, the
// checks where they enter, and what a bad document leaves.
#include <gmock/gmock.h>

#include <fstream>

#include "services/ads_config.h"
#include "services/course_links.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;
using testing_support::TempDir;

class ConfigTest : public EngineTest {
protected:
    /// Restarts the engine on a resource folder holding only this Config document.
    void UseDocument(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(res_.path() / "Config");
        std::ofstream(res_.path() / "Config" / (name + ".json")) << text;
        Restart(res_.str());
        log_.Clear();
    }
    TempDir res_;
};

TEST_F(ConfigTest, ThePackagedIdsArePerPlatformAndOfTheNetworksForm) {
    struct Case {
        std::string platform;
        std::string banner;
    };
    for (const Case& c : {Case{"Android", "ca-app-pub-3940256099942544/6300978111"},
                          Case{"iOS", "ca-app-pub-3940256099942544/2934735716"},
                          Case{"Linux", "ca-app-pub-3940256099942544/6300978111"}}) {
        const AdsConfig ids = AdsConfig::Load(c.platform);
        EXPECT_EQ(ids.bannerId, c.banner) << c.platform;
        EXPECT_TRUE(AdsConfig::HasIdForm(ids.applicationId, '~')) << c.platform;
        for (const std::string& unit : {ids.bannerId, ids.interstitialId, ids.rewardBasedVideoId})
            EXPECT_TRUE(AdsConfig::HasIdForm(unit, '/')) << c.platform << " " << unit;
    }
    EXPECT_TRUE(log_.Messages().empty());
}

TEST(AdsConfigForm, IdsMustHaveThePrefixSixteenDigitsTheSeparatorAndTenDigits) {
    struct Case {
        const char* id;
        char separator;
        bool ok;
    };
    const Case cases[] = {
        {"ca-app-pub-1234567890123456/1234567890", '/', true},
        {"ca-app-pub-1234567890123456~1234567890", '~', true},
        {"ca-app-pub-1234567890123456~1234567890", '/', false},   // an application id as a unit
        {"ca-app-pub-123456789012345/1234567890", '/', false},    // 15 digits
        {"ca-app-pub-1234567890123456/12345678901", '/', false},  // 11 digits
        {"xx-app-pub-1234567890123456/1234567890", '/', false},
        {"ca-app-pub-12345678901234x6/1234567890", '/', false},
        {"", '/', false},
    };
    for (const Case& c : cases) EXPECT_EQ(AdsConfig::HasIdForm(c.id, c.separator), c.ok) << c.id;
}

TEST_F(ConfigTest, AMalformedOrMissingIdIsReportedWithTheFileAndKeyAndLeftEmpty) {
    UseDocument("ads", R"({"ANDROID_APPLICATION_ID": "ca-app-pub-1234567890123456~1234567890",
                          "ANDROID_BUNNER_ID": "ca-app-pub-1234567890123456~1234567890",
                          "ANDROID_INTERSTITIAL_ID": 7})");
    const AdsConfig ids = AdsConfig::Load("Android");
    EXPECT_EQ(ids.applicationId, "ca-app-pub-1234567890123456~1234567890");
    EXPECT_EQ(ids.bannerId, "");
    EXPECT_EQ(ids.interstitialId, "");
    EXPECT_EQ(ids.rewardBasedVideoId, "");
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Config/ads: \"ANDROID_BUNNER_ID\" is not an id"));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Config/ads: \"ANDROID_INTERSTITIAL_ID\" must be a text"));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Config/ads: \"ANDROID_REWARD_BASED_VIDEO_ID\" is missing"));
}

TEST_F(ConfigTest, ABrokenDocumentIsReportedWithItsPosition) {
    UseDocument("ads", "{\"ANDROID_BUNNER_ID\": ");
    EXPECT_EQ(AdsConfig::Load("Android").bannerId, "");
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Config/ads: not a JSON document"));
    EXPECT_TRUE(log_.Contains("line 1"));
}

TEST_F(ConfigTest, ThePackagedCoursesAreSixPlaylistsOfTheVideoSite) {
    const CourseLinks courses = CourseLinks::Load();
    EXPECT_EQ(courses.available(), 6);
    EXPECT_EQ(courses.Link(1), "https://www.youtube.com/playlist?list=VENTAGE_COURSE_1");
    EXPECT_EQ(courses.Link(6), "https://www.youtube.com/playlist?list=VENTAGE_COURSE_6");
    EXPECT_EQ(courses.Link(0), "");
    EXPECT_EQ(courses.Link(7), "");
}

TEST_F(ConfigTest, CourseLinksTakeOnlyASecureSiteAndPlainIds) {
    struct Case {
        std::string document;
        int available;
        std::string link1;
        std::string fault;
    };
    const std::string six = R"(["a1", "b2", "c3", "d4", "e_5", "f-6"])";
    const Case cases[] = {
        {R"({"videoSite": "https://videos.example.org/", "playlists": )" + six + "}", 6,
         "https://videos.example.org/playlist?list=a1", ""},
        {R"({"videoSite": "http://videos.example.org", "playlists": )" + six + "}", 0, "", "\"videoSite\" must be"},
        {R"({"videoSite": "https://evil.example/x?y=", "playlists": )" + six + "}", 0, "", "\"videoSite\" must be"},
        {R"({"videoSite": "https://v.example", "playlists": ["a&b=c", "b2", "c3", "d4", "e5", "f6"]})", 5, "",
         "playlist 1 must be"},
        {R"({"videoSite": "https://v.example", "playlists": ["a1", "b2"]})", 2, "https://v.example/playlist?list=a1",
         "\"playlists\" has 2 ids"},
        {R"({"videoSite": "https://v.example", "playlists": "a1"})", 0, "", "\"playlists\" must be a list"},
    };
    for (const Case& c : cases) {
        UseDocument("courses", c.document);
        const CourseLinks courses = CourseLinks::Load();
        EXPECT_EQ(courses.available(), c.available) << c.document;
        EXPECT_EQ(courses.Link(1), c.link1) << c.document;
        if (c.fault.empty())
            EXPECT_TRUE(log_.Messages().empty()) << c.document;
        else
            EXPECT_TRUE(log_.Contains(LogLevel::Error, "Config/courses: " + c.fault)) << c.document;
    }
}

}  // namespace
