#pragma once
// Whole-file byte access for the authoring side: create or replace a file, read one back.
// File-system faults come back to the caller as text; nothing is thrown.

#include <cstdint>
#include <string>
#include <vector>

class EData {
public:
    struct SaveResult {
        std::string error;  ///< empty when the file was written
        bool ok() const { return error.empty(); }
    };
    struct LoadResult {
        std::vector<std::uint8_t> bytes;  ///< the whole file; empty on failure
        std::string error;                ///< empty when the file was read
        bool ok() const { return error.empty(); }
    };

    /// Creates the file at `path`, replacing any file there, and writes exactly `bytes`
    /// (no header, no length prefix). Folders are not created.
    static SaveResult Save(const std::string& path, const std::vector<std::uint8_t>& bytes);
    /// The whole content of the existing file at `path`.
    static LoadResult Load(const std::string& path);
};
