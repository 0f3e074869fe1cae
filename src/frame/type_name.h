#pragma once
// The plain class name of a type ("AudioController"), as the compiler spells it, at compile time.

#include <string_view>

template <class T>
constexpr std::string_view TypeName() {
    // GCC and Clang both write "... [with T = Name]" or "... [T = Name]" into the function name.
    constexpr std::string_view f = __PRETTY_FUNCTION__;
    constexpr std::string_view key = "T = ";
    constexpr auto start = f.find(key) + key.size();
    constexpr auto end = f.find_first_of(";]", start);
    constexpr std::string_view full = f.substr(start, end - start);
    constexpr auto colons = full.rfind("::");
    return colons == std::string_view::npos ? full : full.substr(colons + 2);
}
