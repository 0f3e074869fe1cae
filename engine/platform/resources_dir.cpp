/*
 * Finds the resource folder by trying the environment variable, then the folders above the
 * executable, then the install prefix. The variable's value is returned without checking that the
 * folder exists.
 */
#include "engine/platform/resources_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::string OwnExecutable(const std::string& argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    if (argv0.empty()) return {};
    const fs::path given = fs::absolute(argv0, ec);
    // A relative argv0 is resolved against the current directory, so this must run before the
    // program changes it.
    return ec ? argv0 : given.lexically_normal().string();
}

std::string FindResourcesDir(const std::string& argv0) {
    if (const char* env = std::getenv("VENTAGE_RESOURCES"); env && *env) return env;
    const std::string exe = OwnExecutable(argv0);
    if (!exe.empty()) {
        // bin/ventage, app/ventage, tools/chart/ventage-chart: a few levels are enough.
        fs::path dir = fs::path(exe).parent_path();
        // For /opt/v/bin/ventage this tries /opt/v/bin, /opt/v, /opt and /. The root is its own
        // parent, hence the break below.
        for (int level = 0; level < 4 && !dir.empty(); ++level, dir = dir.parent_path()) {
            std::error_code ec;
            const fs::path candidate = dir / "share" / "ventage";
            if (fs::is_directory(candidate / "Json", ec)) return candidate.string();
            if (dir == dir.root_path()) break;
        }
    }
    return VENTAGE_INSTALL_RESOURCES;
}

}  // namespace engine
