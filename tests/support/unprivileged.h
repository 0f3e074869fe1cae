#pragma once
// Runs a check as an ordinary user: root may write where users may not (a read-only folder),
// so a test of what happens when a write is refused runs its body in a child process that has
// given up root (as user and group "nobody"). Not root already: the body runs in a child all
// the same, so the test means the same for everyone.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testing_support {

/// The body's result (0 for success) as the child's exit status; -1 when it could not run.
inline int RunUnprivileged(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace testing_support
