// One fuzzer program: libFuzzer's entry calls the entry point named by VENTAGE_FUZZ_TARGET.
#include <string_view>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzEntry entry = [] {
        for (const FuzzTarget& target : FuzzTargets())
            if (target.name == std::string_view(VENTAGE_FUZZ_TARGET)) return target.entry;
        FuzzCheck(false, "this fuzzer's entry point is not in the table of fuzz_targets.cpp");
        return FuzzEntry{};
    }();
    return entry(data, size);
}
