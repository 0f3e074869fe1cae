// A phrase file: read or refused with an error, never thrown out of the reader; a read language
// answers every phrase it holds; a phrase value that passes the link check is an https link
// or a file link, free of control characters, whatever the value.
#include <algorithm>
#include <cctype>

#include "engine/platform/application.h"
#include "engine/platform/localization.h"
#include "fuzz_targets.h"

namespace {

bool StartsWithIgnoringCase(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return p == std::tolower(static_cast<unsigned char>(t)); });
}

}  // namespace

int FuzzPhraseFile(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto language = engine::Localization::ReadPhraseFile(text, "Localization/Fuzz.json", "Fuzz");
    if (!language) return 0;

    engine::Localization localization;
    const std::string name = language->name;
    const auto phrases = language->phrases;
    localization.AddLanguage(std::move(*language));
    FuzzCheck(localization.SetLanguage(name), "a read language cannot be chosen");
    for (const auto& [key, value] : phrases) {
        FuzzCheck(localization.HasPhrase(key) && localization.Text(key) == value, "a read phrase is not answered");
        if (!engine::IsAllowedLink(value, "/nonexistent/ventage-resources")) continue;
        const bool control = std::any_of(value.begin(), value.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
        FuzzCheck(!control, "a link with control characters is allowed");
        FuzzCheck(StartsWithIgnoringCase(value, "https://") || StartsWithIgnoringCase(value, "file:"),
                  "a link of another scheme is allowed");
    }
    return 0;
}
