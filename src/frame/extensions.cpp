/*
 * Turns text or digit characters into whole numbers, one output element per piece, so positions
 * match the input; a bad text piece is logged and becomes 0, a non-digit character becomes -1
 * unlogged.
 */
#include "frame/extensions.h"

#include <cerrno>
#include <cstdlib>

namespace {
int ParseInt(const std::string& text) {
    // strtol sets errno on overflow but never clears it, so a stale ERANGE would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    if (text.empty() || end == text.c_str() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
        engine::Log::Error("'" + text + "' is not an integer");
        return 0;
    }
    return static_cast<int>(v);
}
}  // namespace

std::vector<int> Extensions::ToIntArray(std::string_view value) {
    std::vector<int> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = value.find(' ', start);
        // On the last piece space is npos and substr stops at the text's end; "3 " gives 3, then
        // 0.
        out.push_back(ParseInt(std::string(value.substr(start, space - start))));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return out;
}

std::vector<int> Extensions::ToIntArray(const std::vector<std::string>& value) {
    std::vector<int> out;
    out.reserve(value.size());
    for (const std::string& s : value) out.push_back(ParseInt(s));
    return out;
}

std::vector<int> Extensions::ToIntArray(const std::vector<char>& value) {
    std::vector<int> out;
    out.reserve(value.size());
    for (char c : value) out.push_back(c >= '0' && c <= '9' ? c - '0' : -1);
    return out;
}
