#pragma once
// The application's command line: what each option means (UsageText) and its checked reading.
//
//   ventage [--3d] [--size WxH] [--language NAME] [--headless] [--frames N]
//           [--screenshot FILE] [--script FILE] [--dump-tree] [--microphone FILE] [--resources DIR]
//           [--events] [--tune FILE]
//
// Options take their value as the next argument or after "=" (--frames=10).

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace app {

struct CommandLine {
    bool help = false;
    bool edition3d = false;
    std::optional<glm::ivec2> size;  ///< window points (windowed) or screen pixels (headless)
    std::string language;
    bool headless = false;
    std::optional<long> frames;
    std::string screenshot;
    std::string script;
    bool dumpTree = false;
    std::string resources;
    std::string microphone;  ///< headless: a sound file the microphone hears
    bool events = false;  ///< print the stored usage events and exit
    std::string tune;     ///< an ABC file to open in the tune view
};

struct ParsedCommandLine {
    CommandLine options;
    std::string error;  ///< one line; empty when the command line is good
};

/// Reads the arguments after the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
