#pragma once
// CourseLinks: the six video courses' playlist links, from the packaged resource
// "Config/courses":
//   { "videoSite": "https://www.example.com", "playlists": ["<id of course 1>", …, "<id of 6>"] }
// Course N's link is <videoSite>/playlist?list=<id N>.
//
// Checked where it enters: the site must be a secure address with nothing after the host, and
// an id only letters, digits, '-' and '_' (so a configured text cannot change what the link
// opens). A bad site, a bad id or a missing course is reported with the file and the fault;
// that course has no link.

#include <string>
#include <vector>

class CourseLinks {
public:
    static inline const std::string path = "Config/courses";
    static constexpr int courseCount = 6;

    static CourseLinks Load();

    /// The link of course 1…6; empty when it has none or the number is out of range.
    std::string Link(int course) const;
    /// Courses that have a link.
    int available() const;

private:
    std::vector<std::string> links_;  // index 0 = course 1; empty = none
};
