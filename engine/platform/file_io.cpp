/*
 * Reads whole files under a size limit and replaces files by way of a temporary one, using POSIX
 * descriptors. Both directions share a helper that puts an error number into words, and both kinds
 * of write go through one loop that copes with partial writes. Failures travel as text, and
 * nothing is kept between calls.
 */
#include "engine/platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string Errno(int err) {
    if (err == ELOOP) return "its links go round in a loop";
    return std::strerror(err);
}

/// Writes all of `bytes` to `fd`; an empty text, or what failed.
std::string WriteAll(int fd, std::string_view bytes) {
    // write may take fewer bytes than offered: of 10 it may take 4, and the next call then offers
    // the 6 from offset 4. Empty input makes no call and succeeds.
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Errno(errno);
        }
        // Without this, a call that takes nothing would be repeated forever.
        if (n == 0) return "nothing more could be written";
        written += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace

FileRead ReadFileLimited(const std::string& path, std::size_t maxBytes) {
    FileRead out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        out.missing = errno == ENOENT;
        out.problem = out.missing ? "it does not exist" : Errno(errno);
        return out;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        out.problem = Errno(errno);
    } else if (!S_ISREG(st.st_mode)) {
        out.problem = "it is " + KindOf(st.st_mode) + ", not a file";
    } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        out.problem = "it is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                      " such a file can be";
    } else {
        std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t got = 0;
        // Read to the end (a file may grow while read), but never past the limit.
        while (out.problem.empty()) {
            // A full buffer does not prove the end of the file, so it gains room, up to one byte
            // past the limit. With maxBytes 100 and a file of 100 bytes it grows to 101: a read of
            // 0 accepts the file, while one more byte fills it and the file is refused.
            if (got == bytes.size()) {
                if (bytes.size() > maxBytes) {
                    out.problem = "it grew past the " + std::to_string(maxBytes) + " bytes such a file can be";
                    break;
                }
                bytes.resize(std::min(maxBytes + 1, bytes.size() + 4096));
            }
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0) {
                if (errno == EINTR) continue;
                out.problem = Errno(errno);
            } else if (n == 0) {
                break;
            } else {
                got += static_cast<std::size_t>(n);
            }
        }
        if (out.problem.empty()) {
            // Drops the unused room. An empty file yields a present but empty text, unlike a
            // refusal, which leaves `bytes` unset.
            bytes.resize(got);
            out.bytes = std::move(bytes);
        }
    }
    ::close(fd);
    return out;
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes, unsigned mode) {
    struct stat st {};
    // stat follows links, so a link to a device is also written in place. When stat fails, as for
    // a new file, the temporary file is used.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return "it is a folder";
        // A device or a pipe cannot be replaced by a file: write to it where it is.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return Errno(errno);
        std::string problem = WriteAll(fd, bytes);
        if (::close(fd) != 0 && problem.empty()) problem = Errno(errno);
        return problem;
    }
    const std::string tmp = path + ".tmp";
    int fd = -1;
    for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
        // Exclusive and not through a link: whatever sits at the temporary name (a file left by
        // a crash, a link planted there) is removed, never written through.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd < 0 && errno == EEXIST && attempt == 0) ::unlink(tmp.c_str());
    }
    if (fd < 0) return Errno(errno);
    std::string problem = WriteAll(fd, bytes);
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (problem.empty() && ::fsync(fd) != 0) problem = Errno(errno);
    if (::close(fd) != 0 && problem.empty()) problem = Errno(errno);
    if (problem.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) problem = Errno(errno);
    if (!problem.empty()) {
        ::unlink(tmp.c_str());
        return problem;
    }
    // Syncing the folder makes the rename itself last through a crash; the new file is in place by
    // now, so a failure here is not reported. A bare "a.txt" has an empty parent, hence ".".
    const std::string dir = std::filesystem::path(path).parent_path().string();
    if (int d = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return {};
}

std::string SetAsideName(const std::string& path, const std::string& suffix) {
    std::string name = path + suffix;
    struct stat st {};
    // lstat does not follow links, so even a dangling link counts as taken.
    for (int n = 2; ::lstat(name.c_str(), &st) == 0; ++n) name = path + suffix + "." + std::to_string(n);
    return name;
}

}  // namespace engine
