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

// Loads advertising ids and course links through AdsConfig::Load and CourseLinks::Load, and checks
// the values along with the messages logged on the way. Neither call takes a path, so the running
// engine's resource folder and language decide what is read. For that reason a test first restarts
// the engine, on the packaged resources or on a temporary folder with one document, and only then
// loads. Bad entries show up as log messages, with an empty id or an omitted course in their
// place.
class ConfigTest : public EngineTest {
protected:
    /// Restarts the engine on a resource folder holding only this Config document.
    void UseDocument(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(res_.path() / "Config");
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the restart. Opening it also truncates the document of an earlier case.
        std::ofstream(res_.path() / "Config" / (name + ".json")) << text;
        Restart(res_.str());
        // Forgets what the restart logged, so later checks see only messages from loading.
        log_.Clear();
    }
    TempDir res_;
};

TEST_F(ConfigTest, ThePackagedIdsArePerPlatformAndOfTheNetworksForm) {
    struct Case {
        std::string platform;
        std::string banner;
    };
    // Linux expects the same banner id as Android, while iOS has its own.
    for (const Case& c : {Case{"Android", "ca-app-pub-3940256099942544/6300978111"},
                          Case{"iOS", "ca-app-pub-3940256099942544/2934735716"},
                          Case{"Linux", "ca-app-pub-3940256099942544/6300978111"}}) {
        const AdsConfig ids = AdsConfig::Load(c.platform);
        EXPECT_EQ(ids.bannerId, c.banner) << c.platform;
        // The separator tells the two kinds apart: '~' in an application id, '/' in the id of an
        // advert unit.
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
    // The first two rows are well formed and most others break one part of them. The rows with 15
    // and 11 digits show that the lengths are exact, not minimums, and the one with an "x" has the
    // right length but not only digits.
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
    // Each of the four keys meets a different fate: a valid id, an application id where a unit
    // belongs, a number instead of a text, and no entry at all. The valid one must survive its bad
    // neighbours.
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
    // The text stops after the colon, so parsing fails at the end of the input and no id can be
    // taken from it.
    UseDocument("ads", "{\"ANDROID_BUNNER_ID\": ");
    EXPECT_EQ(AdsConfig::Load("Android").bannerId, "");
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Config/ads: not a JSON document"));
    EXPECT_TRUE(log_.Contains("line 1"));
}

TEST_F(ConfigTest, ThePackagedCoursesAreTheSixLessonsOfTheCurrentLanguage) {
    for (const auto& [language, code] : {std::pair{"English", "en"}, {"French", "fr"}, {"Chinese", "zh"}}) {
        Restart({}, language);
        const CourseLinks courses = CourseLinks::Load();
        // Stops the test on a wrong count, because the loop below indexes six entries.
        ASSERT_EQ(courses.available(), 6) << language;
        for (int n = 1; n <= 6; ++n) {
            // The list counts from 0 but Link counts from 1, so course 1 is entry 0. For French
            // and n = 2 the link is "Lessons/fr/lesson2.html".
            EXPECT_EQ(courses.courses()[static_cast<std::size_t>(n - 1)].title, "Lesson " + std::to_string(n));
            EXPECT_EQ(courses.Link(n), std::string("Lessons/") + code + "/lesson" + std::to_string(n) + ".html");
        }
        // 0 and 7 lie just outside the range 1 to 6; both give an empty link, not an error.
        EXPECT_EQ(courses.Link(0), "");
        EXPECT_EQ(courses.Link(7), "");
        // Nothing in the shipped list stands in for a course that does not exist.
        for (const auto& c : courses.courses()) EXPECT_EQ(c.link.find("VENTAGE_"), std::string::npos);
    }
}

TEST_F(ConfigTest, ACourseIsOfferedOnlyWithASecurePlaylistOrAPackagedLesson) {
    struct Case {
        std::string document;
        std::vector<std::string> links;  // of the offered courses, in order
        std::string warning;             // "" for none
    };
    // The address ends in a slash, yet the expected links have just one before "playlist", so
    // joining must not double it.
    const std::string site = R"("videoSite": "https://videos.example.org/", )";
    // A secure scheme alone is not enough: the address with a path and a query is refused as well.
    // One bad entry does not cost the others, as "B" is still offered after the playlist id of "A"
    // is rejected. The name "../intro" is turned down for its form, with a different message from
    // a lesson that is merely not packaged.
    const Case cases[] = {
        {"{" + site + R"("courses": [{"title": "A", "playlist": "a1"}, {"title": "B", "lesson": "intro"}]})",
         {"https://videos.example.org/playlist?list=a1", "Lessons/en/intro.html"}, ""},
        {R"({"videoSite": "http://videos.example.org", "courses": [{"title": "A", "playlist": "a1"}]})", {},
         "\"videoSite\" must be a secure address"},
        {R"({"videoSite": "https://evil.example/x?y=", "courses": [{"title": "A", "playlist": "a1"}]})", {},
         "\"videoSite\" must be a secure address"},
        {R"({"courses": [{"title": "A", "playlist": "a1"}]})", {}, "\"videoSite\" must be a secure address"},
        {"{" + site + R"("courses": [{"title": "A", "playlist": "a&b=c"}, {"title": "B", "playlist": "b2"}]})",
         {"https://videos.example.org/playlist?list=b2"}, "course 1: the playlist id must be"},
        // A bad playlist falls back on the entry's lesson.
        {R"({"videoSite": "ftp://x", "courses": [{"title": "A", "playlist": "a1", "lesson": "intro"}]})",
         {"Lessons/en/intro.html"}, "\"videoSite\" must be"},
        {R"({"courses": [{"title": "A", "lesson": "missing"}]})", {}, "Lessons/<language>/missing.html is not packaged"},
        {R"({"courses": [{"title": "A", "lesson": "../intro"}]})", {}, "the lesson name must be"},
        {R"({"courses": [{"title": "A"}]})", {}, "course 1 (\"A\") has nothing to open and is not offered"},
        {R"({"courses": [{"lesson": "intro"}, 7]})", {}, "course 1 has no \"title\""},
        {R"({"courses": "a1"})", {}, "\"courses\" must be a list"},
    };
    for (const Case& c : cases) {
        UseDocument("courses", c.document);
        // The lesson must exist before Load, which offers a lesson only if its page is packaged.
        // As "intro" is the only page written, "missing" has nothing to find.
        std::filesystem::create_directories(res_.path() / "Lessons" / "en");
        std::ofstream(res_.path() / "Lessons" / "en" / "intro.html") << "<html></html>";
        const CourseLinks courses = CourseLinks::Load();
        std::vector<std::string> links;
        for (const auto& course : courses.courses()) links.push_back(course.link);
        // Compares the whole list in order, so a course offered by mistake fails too.
        EXPECT_EQ(links, c.links) << c.document;
        // Without an expected warning the log must be completely empty; otherwise both the
        // document's name and the reason must appear in it.
        if (c.warning.empty())
            EXPECT_TRUE(log_.Messages().empty()) << c.document;
        else
            EXPECT_TRUE(log_.Contains("Config/courses" ) && log_.Contains(c.warning)) << c.document;
    }
}

}  // namespace
