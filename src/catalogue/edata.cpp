/*
 * Writes or reads a whole file through C stdio and turns errno into the error text of the result.
 * Once a file is open, each return comes after its close.
 */
#include "catalogue/edata.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace {

std::string Fault(const char* what, const std::string& path, int error) {
    return std::string(what) + " " + path + ": " + std::generic_category().message(error);
}

}  // namespace

EData::SaveResult EData::Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return {Fault("cannot create", path, errno)};
    // Empty data skips fwrite, since data() may then be null; creating the file is enough.
    bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Copied before fclose, which may change errno.
    int writeError = errno;
    // A full disk may only show when the buffered bytes are flushed by the close.
    bool closed = std::fclose(file) == 0;
    if (!written) return {Fault("cannot write", path, writeError)};
    if (!closed) return {Fault("cannot write", path, errno)};
    return {};
}

EData::LoadResult EData::Load(const std::string& path) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {{}, Fault("cannot open", path, errno)};
    LoadResult result;
    std::uint8_t chunk[64 * 1024];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) result.bytes.insert(result.bytes.end(), chunk, chunk + n);
    // A folder opens on some systems and fails only when read.
    if (std::ferror(file)) {
        int readError = errno;
        // Drops the chunks read before the fault, so a caller never gets part of a file.
        result.bytes.clear();
        result.error = Fault("cannot read", path, readError);
    }
    std::fclose(file);
    return result;
}
