#pragma once
// CourseLinks: the courses the course list and the house banner offer, from the packaged
// resource "Config/courses":
//   { "videoSite": "https://www.example.com",            (needed only by playlist entries)
//     "courses": [ { "title": "Lesson 1", "lesson": "lesson1" },
//                  { "title": "…", "playlist": "<playlist id>" }, … ] }
// "title" is a phrase key. An entry with a playlist opens <videoSite>/playlist?list=<id>; one
// with a lesson opens the packaged page Lessons/<language code>/<lesson>.html of the current
// language (the English page when that language has none); one with neither is not offered.
//
// Checked where it enters: the site must be a secure address with nothing after the host, an
// id or a lesson name only letters, digits, '-' and '_' (so a configured text cannot change
// what the link opens), and a lesson page must be packaged. An entry that fails is skipped
// with a warning naming the file, the entry and the fault.

#include <string>
#include <vector>

class CourseLinks {
public:
    static inline const std::string path = "Config/courses";

    struct Course {
        std::string title;  ///< phrase key
        std::string link;   ///< https address, or a page among the packaged resources
    };

    /// Reads the configuration; the lesson pages are those of the current language.
    static CourseLinks Load();

    /// The offered courses, in configuration order.
    const std::vector<Course>& courses() const { return courses_; }
    /// The link of offered course 1…available(); empty when the number is out of range.
    std::string Link(int course) const;
    int available() const { return static_cast<int>(courses_.size()); }

private:
    std::vector<Course> courses_;
};
