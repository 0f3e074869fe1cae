#include "services/course_links.h"

#include <algorithm>

#include "services/config_document.h"

namespace {
bool IdChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
bool HostChar(char c) { return IdChar(c) || c == '.'; }

/// "https://host" (a trailing '/' dropped); empty when it is anything else.
std::string CheckedSite(std::string site) {
    constexpr std::string_view scheme = "https://";
    if (!site.empty() && site.back() == '/') site.pop_back();
    if (site.rfind(scheme, 0) != 0) return {};
    const std::string_view host = std::string_view(site).substr(scheme.size());
    if (host.empty() || !std::all_of(host.begin(), host.end(), HostChar)) return {};
    return site;
}
}  // namespace

CourseLinks CourseLinks::Load() {
    CourseLinks courses;
    courses.links_.assign(courseCount, {});
    const auto doc = ConfigDocument::Load(path);
    if (!doc) return courses;
    const std::string site = CheckedSite(doc->Text("videoSite"));
    if (site.empty()) {
        doc->Report("\"videoSite\" must be a secure address (https://host) with nothing after the host");
        return courses;
    }
    const auto playlists = doc->json().find("playlists");
    if (playlists == doc->json().end() || !playlists->is_array()) {
        doc->Report("\"playlists\" must be a list of " + std::to_string(courseCount) + " playlist ids");
        return courses;
    }
    if (playlists->size() != static_cast<std::size_t>(courseCount))
        doc->Report("\"playlists\" has " + std::to_string(playlists->size()) + " ids; the course list has " +
                    std::to_string(courseCount));
    for (int i = 0; i < courseCount && i < static_cast<int>(playlists->size()); ++i) {
        const auto& id = (*playlists)[static_cast<std::size_t>(i)];
        const std::string text = id.is_string() ? id.get<std::string>() : std::string();
        if (text.empty() || !std::all_of(text.begin(), text.end(), IdChar)) {
            doc->Report("playlist " + std::to_string(i + 1) +
                        " must be a text of letters, digits, '-' and '_'; course " + std::to_string(i + 1) +
                        " has no link");
            continue;
        }
        courses.links_[static_cast<std::size_t>(i)] = site + "/playlist?list=" + text;
    }
    return courses;
}

std::string CourseLinks::Link(int course) const {
    if (course < 1 || course > static_cast<int>(links_.size())) return {};
    return links_[static_cast<std::size_t>(course - 1)];
}

int CourseLinks::available() const {
    const auto has = [](const std::string& link) { return !link.empty(); };
    return static_cast<int>(std::count_if(links_.begin(), links_.end(), has));
}
