// The command line: any arguments are read or refused with one line of error; what is read
// is within its limits.
#include <algorithm>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz_targets.h"

int FuzzCommandLine(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog();
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    const app::ParsedCommandLine parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        FuzzCheck(parsed.error.find('\n') == std::string::npos || std::any_of(args.begin(), args.end(), [](auto& a) {
                      return a.find('\n') != std::string::npos;
                  }),
                  "an error of more than one line");
        return 0;
    }
    const app::CommandLine& o = parsed.options;
    if (o.size) FuzzCheck(o.size->x >= 1 && o.size->y >= 1 && o.size->x <= 16384 && o.size->y <= 16384, "a size beyond the limits");
    if (o.frames) FuzzCheck(*o.frames >= 0, "a negative number of frames");
    return 0;
}
