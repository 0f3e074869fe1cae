// Enumeration names: a text gives the value whose name it is, letter case ignored, or nothing
// when no name matches.
#include <string_view>

#include "display/objects_aligner.h"
#include "frame/extensions.h"
#include "frame/scenes_enum.h"
#include "fuzz_targets.h"
#include "services/analytics_manager.h"

namespace {

template <class T>
void Check(std::string_view text) {
    const auto value = Extensions::ToEnum<T>(text);
    bool named = false;
    for (std::string_view name : EnumTraits<T>::names) named = named || extensions_detail::EqualsIgnoreCase(name, text);
    FuzzCheck(value.has_value() == named, "a name was missed, or a value found for no name");
    if (value) FuzzCheck(extensions_detail::EqualsIgnoreCase(Extensions::EnumName(*value), text), "the value has another name");
}

}  // namespace

int FuzzToEnum(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check<Scenes>(text);
    Check<FadeTransitionType>(text);
    Check<AnalyticsEvents>(text);
    Check<AspectRatios>(text);
    return 0;
}
