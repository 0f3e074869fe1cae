// Links from phrase values, the one place where outside text decides what the system opens:
// whatever a phrase file says, the platform is asked to open an https link or a page of the
// packaged resources, exactly as checked, and nothing else.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/application.h"
#include "scene/input_controller.h"
#include "support/engine_fixture.h"

namespace {
using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TempDir;

class HostileLinkTest : public testing_support::EngineTest {
protected:
    HostileLinkTest() {
        std::filesystem::create_directories(resources_.path() / "Help");
        std::filesystem::create_directories(resources_.path() / "Sounds");
        std::ofstream(resources_.path() / "Help" / "help.html") << "<p>help</p>";
        std::ofstream(resources_.path() / "Sounds" / "tone.ogg") << "OggS";
        Restart(resources_.str());
        input_ = &GameObject::Create("Input").AddComponent<InputController>();
    }
    /// What the help button asks the platform to open when the help phrase is `value`.
    std::vector<std::string> OpenedFor(const std::string& value) {
        engine().localization().AddLanguage({"Hostile", "xx", {{"HelpLink", value}}});
        engine().localization().SetLanguage("Hostile");
        platform_.openedUrls.clear();
        input_->OnHelpButtonClick();
        return platform_.openedUrls;
    }
    std::string Root() const { return resources_.str(); }

    TempDir resources_;
    InputController* input_ = nullptr;
};

TEST_F(HostileLinkTest, APhraseValueOpensNothingButAnHttpsLinkOrAPackagedPage) {
    const std::string longPath(200000, 'x');
    const char* const refused[] = {
        "javascript:alert(document.cookie)",
        "JavaScript:alert(1)",
        "data:text/html,<script>alert(1)</script>",
        "file:///etc/passwd",
        "FILE:///etc/shadow",
        "sh -c 'xdg-open /etc/passwd'",
        "$(touch /tmp/owned)",
        "https://a.b/\n-x",
        "https://a.b/\r\nX-Injected: 1",
        "https://a.b/\t",
        " https://a.b/",
        "-https://a.b/",
        "http://a.b/",
        "https:",
        "https:/a.b",
        "../../etc/passwd",
        "Help/../../../../etc/passwd",
        "%2e%2e/%2e%2e/etc/passwd",
        "Help/%2e%2e/help.html",
        "Help/help.html?x=1",
        "Help/help.html#top",
        "Sounds/tone.ogg",  // a packaged file, but no page: it would open in a player
        "Help",              // a folder would open a file manager
        "Help/missing.html",
        "file:Help/help.html",
        "file://Help/help.html",
        "",
    };
    for (const char* value : refused) EXPECT_THAT(OpenedFor(value), IsEmpty()) << value;
    EXPECT_THAT(OpenedFor(std::string("https://a.b/\0-x", 15)), IsEmpty());

    // Opened exactly as checked: the browser gets the whole text and reads it as an address.
    for (const std::string& value : {std::string("https://a.b/?q=$(rm -rf ~);x"), std::string("HTTPS://A.B/x y"),
                                     "https://a.b/" + longPath})
        EXPECT_THAT(OpenedFor(value), ElementsAre(value)) << value.substr(0, 40);
    const std::string page = "file://" + Root() + "/Help/help.html";
    EXPECT_THAT(OpenedFor("Help/help.html"), ElementsAre(page));
    EXPECT_THAT(OpenedFor("Help/./help.html"), ElementsAre(page));
    EXPECT_THAT(OpenedFor(page), ElementsAre(page));
}

TEST_F(HostileLinkTest, ARefusedLinkIsNamedInTheLog) {
    log_.Clear();
    EXPECT_THAT(OpenedFor("javascript:alert(1)"), IsEmpty());
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "The link 'javascript:alert(1)' was not opened"));
}

TEST_F(HostileLinkTest, ALinkedPageThatLeadsOutOfTheResourcesIsRefused) {
    TempDir outside;
    std::ofstream(outside.path() / "page.html") << "elsewhere";
    std::filesystem::create_symlink(outside.path() / "page.html", resources_.path() / "Help" / "away.html");
    EXPECT_THAT(OpenedFor("Help/away.html"), IsEmpty());
}

// The browser takes ".." out of an address before it follows any link, so an address whose
// links lead back inside the resources may itself point outside: the address is judged.
TEST_F(HostileLinkTest, AnAddressIsJudgedAsTheBrowserReadsItNotOnlyWhereItsLinksLead) {
    std::filesystem::create_directories(resources_.path() / "Help" / "a" / "b" / "c" / "d");
    std::filesystem::create_symlink(resources_.path() / "Help" / "a" / "b" / "c" / "d", resources_.path() / "Help" / "deep");
    std::ofstream(resources_.path() / "Help" / "a" / "x.html") << "inside";  // where the links lead
    EXPECT_THAT(OpenedFor("Help/deep/../../../x.html"), IsEmpty());  // the browser: outside
    EXPECT_THAT(OpenedFor("file://" + Root() + "/Help/deep/../../../x.html"), IsEmpty());
    EXPECT_THAT(OpenedFor("Help/a/b/../x.html"), ElementsAre("file://" + Root() + "/Help/a/x.html"));
}

TEST_F(HostileLinkTest, PagesOpenFromAResourceFolderGivenRelativelyOrNamedWithSigns) {
    // A folder whose name holds what an address reads as a fragment and an escape.
    const std::filesystem::path odd = resources_.path() / "res #1 50%";
    std::filesystem::create_directories(odd / "Help");
    std::ofstream(odd / "Help" / "help.html") << "<p>help</p>";
    Restart(odd.string());
    input_ = &GameObject::Create("Input").AddComponent<InputController>();
    EXPECT_THAT(OpenedFor("Help/help.html"), ElementsAre("file://" + Root() + "/res%20%231%2050%25/Help/help.html"));

    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(resources_.path());
    Restart("Help/..");  // relative to the working folder
    input_ = &GameObject::Create("Input").AddComponent<InputController>();
    EXPECT_THAT(OpenedFor("Help/help.html"), ElementsAre("file://" + Root() + "/Help/help.html"));
    std::filesystem::current_path(previous);
}

}  // namespace
