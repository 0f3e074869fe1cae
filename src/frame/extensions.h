#pragma once
// Extensions: conversions used across the application.
//
//   ToEnum<T>(text)   the value of an enumeration whose name equals the text, ignoring case
//   EnumName(value)   the name of an enumeration value, exactly as declared
//   ToIntArray        numbers from a space-separated text, from texts, from digit characters
//   SetX              a vector with another x
// Enumerations take part by specialising EnumTraits<T> with their names in value order.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/log.h"

template <class T>
struct EnumTraits;  // static constexpr std::array<std::string_view, N> names;

namespace extensions_detail {
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}
}  // namespace extensions_detail

class Extensions {
public:
    /// The value named by `value` (letter case ignored); std::nullopt, with an error naming the
    /// text, when no value has that name.
    template <class T>
    static std::optional<T> ToEnum(std::string_view value) {
        const auto& names = EnumTraits<T>::names;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (extensions_detail::EqualsIgnoreCase(names[i], value)) return static_cast<T>(i);
        engine::Log::Error("'" + std::string(value) + "' names no value of " + std::string(EnumTraits<T>::typeName));
        return std::nullopt;
    }

    /// Cuts at every single space and reads each piece as a decimal integer; a piece that is
    /// not one (the empty piece between two spaces included) reads as 0 with an error.
    static std::vector<int> ToIntArray(std::string_view value);
    /// Each text read as a base-10 integer (surrounding white space and a sign allowed); a text
    /// that is not an integer reads as 0 with an error.
    static std::vector<int> ToIntArray(const std::vector<std::string>& value);
    /// Each character's numeric value: '0'…'9' give 0…9, any other character -1.
    static std::vector<int> ToIntArray(const std::vector<char>& value);

    static glm::vec3 SetX(glm::vec3 aVec, float aXValue) { return {aXValue, aVec.y, aVec.z}; }
    static glm::vec2 SetX(glm::vec2 aVec, float aXValue) { return {aXValue, aVec.y}; }

    template <class T>
    static std::string_view EnumName(T value) {
        const auto& names = EnumTraits<T>::names;
        const auto i = static_cast<std::size_t>(value);
        return i < names.size() ? names[i] : std::string_view("?");
    }
};
