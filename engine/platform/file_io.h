#pragma once
// Checked file reading and writing: the one way the engine reads a file that comes from
// outside (settings, documents, phrases, configuration, scripts) and writes one it must not
// lose or half-write (settings, screenshots, exported documents).
//
//   ReadFileLimited      a regular file only (no folder, pipe or device: opened without
//                        blocking, so a FIFO cannot hang the program), at most `maxBytes`; a
//                        refusal says why in words fit for a log line
//   WriteFileAtomically  a temporary file beside the target, created exclusively and never
//                        through a link, written, flushed, synced and closed with every step
//                        checked, then renamed over the target; the temporary file goes on
//                        failure. A target that is a device or a pipe is written in place,
//                        with the same checks.
//   SetAsideName         a name beside a file that no file has yet ("x.corrupt", "x.corrupt.2"…)

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FileRead {
    std::optional<std::string> bytes;  ///< the content; empty when refused
    bool missing = false;              ///< there is no such file (not an error for optional files)
    std::string problem;               ///< why it was refused ("it is a folder", ...)
};

FileRead ReadFileLimited(const std::string& path, std::size_t maxBytes);

/// An empty text on success, else what failed. `mode` is used when the file is created.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes, unsigned mode = 0644);

/// `path` + `suffix`, or with ".2", ".3"… after it when that is taken.
std::string SetAsideName(const std::string& path, const std::string& suffix);

}  // namespace engine
