/*
 * Runs the chart program as a child process and reports either the PDF's path or an error text.
 * Empty request fields are first filled from the environment and from the place of the running
 * executable. The calling thread is blocked until the child ends.
 */
#include "chart/print_chart.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/platform/resources_dir.h"

extern char** environ;

namespace fs = std::filesystem;

std::string DocumentsFolder() {
    // A variable that is set but empty counts as unset, here and for HOME below.
    if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return fs::temp_directory_path().string();
    std::error_code ec;
    const fs::path documents = fs::path(home) / "Documents";
    // The overload with an error code does not throw, so a folder that cannot be examined simply
    // leads to the home folder.
    return fs::is_directory(documents, ec) ? documents.string() : home;
}

std::string ChartToolBeside() {
    const std::string self = engine::OwnExecutable();
    if (self.empty()) return "ventage-chart";
    const fs::path dir = fs::path(self).parent_path();
    // Installed, the tool is in the same bin/; in a build tree it is in tools/chart/.
    for (const fs::path& candidate : {dir / "ventage-chart", dir.parent_path() / "tools" / "chart" / "ventage-chart"}) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    // Returned though no such file was found, so that the failure to start it names the path where
    // it was expected.
    return (dir / "ventage-chart").string();
}

PrintChartResult PrintChart(const PrintChartRequest& request) {
    PrintChartResult result;
    const std::string folder = request.folder.empty() ? DocumentsFolder() : request.folder;
    const std::string tool = request.tool.empty() ? ChartToolBeside() : request.tool;
    // The instrument's key is a catalogue name; only letters and digits go into the file name.
    std::string stem = "Ventage-";
    // "Whistle D" becomes "Ventage-Whistle_D.pdf". The cast is needed because isalnum is undefined
    // for negative char values.
    for (char c : request.instrument) stem += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    const std::string file = (fs::path(folder) / (stem + ".pdf")).string();

    std::vector<std::string> args = {tool, "--pdf", file, "--instrument", request.instrument};
    if (!request.language.empty()) args.insert(args.end(), {"--language", request.language});
    if (!request.convention.empty()) args.insert(args.end(), {"--convention", request.convention});
    std::vector<char*> argv;
    // argv points into the strings of `args`, so `args` must be complete before this loop and stay
    // unchanged until the spawn has returned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number rather than setting errno, hence the message is made
    // from the return value.
    if (const int error = posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ); error != 0) {
        result.error = "cannot run " + tool + ": " + std::generic_category().message(error);
        return result;
    }
    int status = 0;
    // A signal handled by this process can interrupt the wait; it is then taken up again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit code and is reported as -1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.error = tool + " could not write " + file + " (exit " +
                       std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return result;
    }
    result.file = file;
    return result;
}
