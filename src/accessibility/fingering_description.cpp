/*
 * Turns a holes string into a sentence in the reader's language. DescribeHoles gets one cover per
 * hole, counts them and picks the shortest fitting phrase, falling back on Group for mixed
 * fingerings; DescribeFingering puts the note name in front. The wording comes through the lookup,
 * and FillPhrase inserts numbers and names, so translations can order them freely.
 */
#include "accessibility/fingering_description.h"

#include <array>
#include <cstddef>

#include "mode3d/hand_poses.h"

namespace {

using Cover = HandPoses::Cover;
constexpr int kHoles = 6;

// Hole `index` (0 = top) as a reader counts it.
std::string Number(int index) { return std::to_string(index + 1); }

// Only the two end holes have names of their own; index 2 becomes the numbered phrase with "3".
std::string HoleName(int index, const PhraseLookup& text) {
    if (index == 0) return text("FingeringTopHole");
    if (index == kHoles - 1) return text("FingeringBottomHole");
    return FillPhrase(text("FingeringHole"), {Number(index)});
}

// "holes 1, 2, 3 closed" or "hole 4 half closed"; empty when no hole has the cover.
std::string Group(const std::array<Cover, kHoles>& covers, Cover cover, const char* one, const char* many,
                  const PhraseLookup& text) {
    std::vector<int> holes;
    for (int h = 0; h < kHoles; ++h)
        if (covers[static_cast<std::size_t>(h)] == cover) holes.push_back(h);
    if (holes.empty()) return {};
    if (holes.size() == 1) return FillPhrase(text(one), {Number(holes[0])});
    std::string list;
    // The separator goes before each number but the first: indexes 0, 1 and 2 with ", " give "1,
    // 2, 3".
    for (std::size_t i = 0; i < holes.size(); ++i) list += (i ? text("FingeringListSeparator") : "") + Number(holes[i]);
    return FillPhrase(text(many), {list});
}

}  // namespace

std::string FillPhrase(std::string phrase, const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes after the inserted text, so an argument that contains its own mark
        // cannot loop forever. The closing brace in the mark keeps "{1}" from matching "{10}".
        for (std::size_t at = phrase.find(mark); at != std::string::npos; at = phrase.find(mark, at + arguments[i].size()))
            phrase.replace(at, mark.size(), arguments[i]);
    }
    return phrase;
}

std::string DescribeHoles(const std::string& holes, const PhraseLookup& text) {
    const std::array<Cover, kHoles> covers = HandPoses::Covers(holes);
    int closed = 0, half = 0;
    int lastClosed = -1, lastOpen = -1;
    for (int h = 0; h < kHoles; ++h) {
        const Cover c = covers[static_cast<std::size_t>(h)];
        if (c == Cover::Closed) ++closed, lastClosed = h;
        else if (c == Cover::Half) ++half;
        else lastOpen = h;
    }
    // Whatever is neither closed nor half counts as open. Five closed and none half leave 6 - 5 -
    // 0 = 1 open, and `lastOpen` is then that very hole.
    const int open = kHoles - closed - half;
    if (closed == kHoles) return text("FingeringAllClosed");
    if (open == kHoles) return text("FingeringAllOpen");
    // The "one unlike the others" phrases need `half == 0`: with five closed and one half closed,
    // the groups below name both kinds instead.
    if (half == 0 && open == 1) return FillPhrase(text("FingeringOneOpen"), {HoleName(lastOpen, text)});
    if (half == 0 && closed == 1) return FillPhrase(text("FingeringOneClosed"), {HoleName(lastClosed, text)});
    std::string description;
    for (const std::string& part : {Group(covers, Cover::Closed, "FingeringHoleClosed", "FingeringHolesClosed", text),
                                    Group(covers, Cover::Half, "FingeringHoleHalf", "FingeringHolesHalf", text),
                                    Group(covers, Cover::Open, "FingeringHoleOpen", "FingeringHolesOpen", text)})
        if (!part.empty()) description += (description.empty() ? "" : text("FingeringPartSeparator")) + part;
    return description;
}

std::string DescribeFingering(const std::string& noteName, const std::string& holes, const PhraseLookup& text) {
    // The phrase takes the name as "{0}" and the description as "{1}".
    return FillPhrase(text("FingeringNote"), {noteName, DescribeHoles(holes, text)});
}
