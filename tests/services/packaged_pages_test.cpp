// The offline pages every language links to: the help of both editions and the lessons' index
// (the phrases "HelpLink", "HelpLink3d", "YoutubeLink"), the six lessons the course list and
// the banner open, the catalogue pictures they show, and the same sections in every language.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/platform/application.h"
#include "services/course_links.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing_support::EngineTest;
namespace fs = std::filesystem;

const char* const kLanguages[] = {"English", "German", "French", "Spanish", "Russian", "Chinese"};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::regex& pattern) {
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

class PackagedPagesTest : public EngineTest {
protected:
    /// The page's shape, which every language shares: its sections and pictures; and each
    /// picture and link it has is checked to be packaged.
    std::string Shape(const std::string& page) {
        const fs::path file = fs::path(engine().resources().root()) / page;
        EXPECT_TRUE(fs::is_regular_file(file)) << page;
        const std::string text = Read(file);
        const std::string code = engine().localization().languageCode();
        EXPECT_NE(text.find("<html lang=\"" + code + "\""), std::string::npos) << page << " is not in " << code;
        static const std::regex source(R"re((?:src|href)="([^"#:]+)")re");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), source); it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(fs::is_regular_file(file.parent_path() / (*it)[1].str())) << page << " refers to " << (*it)[1];
        return std::to_string(Count(text, std::regex("<h2>"))) + " sections, " +
               std::to_string(Count(text, std::regex("<img "))) + " pictures, " +
               std::to_string(Count(text, std::regex("<li>"))) + " items";
    }
};

TEST_F(PackagedPagesTest, EveryLanguageLinksToItsOwnHelpAndLessonsWithTheSameContent) {
    std::map<std::string, std::string> englishShapes;
    for (const char* language : kLanguages) {
        Restart({}, language);
        ASSERT_EQ(engine().localization().languageName(), language);
        std::map<std::string, std::string> shapes;
        for (const char* phrase : {"HelpLink", "HelpLink3d", "YoutubeLink"}) {
            const std::string page = engine().localization().Text(phrase);
            ASSERT_TRUE(engine().localization().HasPhrase(phrase)) << language << " " << phrase;
            shapes[phrase] = Shape(page);
            EXPECT_TRUE(Application::OpenURL(page)) << language << " " << phrase;
        }
        const CourseLinks courses = CourseLinks::Load();
        ASSERT_EQ(courses.available(), 6) << language;
        for (const auto& course : courses.courses()) shapes[course.title] = Shape(course.link);
        // The 3D help says all the 2D help says, and the hands and the stations besides.
        EXPECT_NE(shapes["HelpLink"], shapes["HelpLink3d"]);
        if (englishShapes.empty())
            englishShapes = shapes;
        else
            EXPECT_EQ(shapes, englishShapes) << language;
    }
    EXPECT_EQ(platform_.openedUrls.size(), 3u * std::size(kLanguages));
}

TEST_F(PackagedPagesTest, FrenchAndSpanishAreChosenByTheSystemsLanguage) {
    for (const auto& [locale, language] : {std::pair{"fr_CA", "French"}, {"es-MX", "Spanish"}, {"de_AT", "German"}}) {
        platform_.preferredLocales = {locale};
        Restart();
        EXPECT_EQ(engine().localization().languageName(), language) << locale;
    }
}

}  // namespace
