/*
 * Turns the configured course list into links that can be opened. Load takes the entries in order
 * and tries a playlist first and a lesson second; an entry left without a title or a link is
 * dropped, so a position in the result can differ from the position in the file. Texts that become
 * part of a link pass a character check first, and faults are logged while the remaining entries
 * are still read.
 */
#include "services/course_links.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "services/config_document.h"

namespace {
bool IdChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
// No ':', '/', '?' or '@' passes, so a port, a path, a query or a user name makes the site
// unusable.
bool HostChar(char c) { return IdChar(c) || c == '.'; }
bool IsId(const std::string& text) { return !text.empty() && std::all_of(text.begin(), text.end(), IdChar); }

/// "https://host" (a trailing '/' dropped); empty when it is anything else.
std::string CheckedSite(std::string site) {
    constexpr std::string_view scheme = "https://";
    if (!site.empty() && site.back() == '/') site.pop_back();
    if (site.rfind(scheme, 0) != 0) return {};
    const std::string_view host = std::string_view(site).substr(scheme.size());
    if (host.empty() || !std::all_of(host.begin(), host.end(), HostChar)) return {};
    return site;
}

/// A member that must be a text when present: "" when absent or of another type.
std::string Member(const nlohmann::json& entry, const char* name) {
    const auto it = entry.find(name);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// The packaged page of `lesson` in the current language, else in English; "" when neither is.
std::string LessonPage(const std::string& lesson) {
    engine::Engine& e = engine::Engine::Current();
    std::vector<std::string> codes{e.localization().languageCode(), "en"};
    for (const std::string& code : codes) {
        // The code becomes a folder name, so it must not contain separators or dots.
        if (code.empty() || !IsId(code)) continue;
        const std::string page = "Lessons/" + code + "/" + lesson + ".html";
        // With an error_code a failed lookup does not throw; it counts as "no such page".
        std::error_code ec;
        if (std::filesystem::is_regular_file(std::filesystem::path(e.resources().root()) / page, ec)) return page;
    }
    return {};
}
}  // namespace

CourseLinks CourseLinks::Load() {
    CourseLinks out;
    const auto doc = ConfigDocument::Load(path);
    if (!doc) return out;
    const auto list = doc->json().find("courses");
    if (list == doc->json().end() || !list->is_array()) {
        doc->Report("\"courses\" must be a list of courses");
        return out;
    }
    // The site is read only when an entry needs it, so a lessons-only list names none.
    bool siteRead = false;
    std::string site;
    int number = 0;
    for (const auto& entry : *list) {
        // Counted before any skip, so warnings give the place in the file: if entry 1 is dropped,
        // entry 2 becomes offered course 1 but is still called course 2 here.
        ++number;
        const std::string where = path + ": course " + std::to_string(number);
        if (!entry.is_object()) {
            engine::Log::Warning(where + " is not an object and is skipped");
            continue;
        }
        Course course;
        course.title = Member(entry, "title");
        if (course.title.empty()) {
            engine::Log::Warning(where + " has no \"title\" (a phrase key) and is skipped");
            continue;
        }
        if (const std::string id = Member(entry, "playlist"); !id.empty()) {
            // An unusable site is remembered as "" too: it is checked once, and each playlist
            // entry then warns.
            if (!siteRead) {
                site = CheckedSite(Member(doc->json(), "videoSite"));
                siteRead = true;
            }
            if (site.empty())
                engine::Log::Warning(where + ": \"videoSite\" must be a secure address (https://host) with nothing "
                                             "after the host; its playlist is not opened");
            else if (!IsId(id))
                engine::Log::Warning(where + ": the playlist id must be letters, digits, '-' and '_'; it is not opened");
            else
                course.link = site + "/playlist?list=" + id;
        }
        // A playlist that gave no link falls back to the lesson; one that did makes the lesson
        // unused.
        if (const std::string lesson = Member(entry, "lesson"); course.link.empty() && !lesson.empty()) {
            // The second condition assigns the page and then tests it, so a found page is kept
            // although the branch itself only warns.
            if (!IsId(lesson))
                engine::Log::Warning(where + ": the lesson name must be letters, digits, '-' and '_'");
            else if (course.link = LessonPage(lesson); course.link.empty())
                engine::Log::Warning(where + ": the lesson page Lessons/<language>/" + lesson + ".html is not packaged");
        }
        if (course.link.empty()) {
            engine::Log::Warning(where + " (\"" + course.title + "\") has nothing to open and is not offered");
            continue;
        }
        out.courses_.push_back(std::move(course));
    }
    return out;
}

std::string CourseLinks::Link(int course) const {
    // Numbers start at 1: with two courses, 1 and 2 read indexes 0 and 1, while 0 and 3 give "".
    if (course < 1 || course > available()) return {};
    return courses_[static_cast<std::size_t>(course - 1)].link;
}
