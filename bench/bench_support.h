#pragma once
// What the benchmark programs share: clocks, /proc readings, child processes, a quiet log, a
// scratch folder, and a headless engine stepped to the main scene.
//
//   NowSeconds / ProcessCpuSeconds       monotonic wall clock; CPU time of every thread
//   StatusKb / TaskCpuSeconds            a /proc/<pid>/status field; CPU of every thread of a pid
//   HasDisplay                           an X or Wayland display to open windows on
//   Child                                a child process with its stdout on a pipe
//   QuietLog                             the engine's messages dropped while it lives
//   ScratchDir                           a temporary folder, removed with its content
//   HeadlessApp                          the real engine and scenes on the headless backend

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/backend/headless.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/backend/renderer.h"
#include "scenes/scenes.h"

namespace bench {

inline double NowSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// CPU time of the whole process (every thread: decoders, the audio thread, GL rasterizers).
inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// A "Name:   123 kB" field of /proc/<pid>/status in kB ("self" for this process); -1 when absent.
inline long StatusKb(const std::string& pid, const std::string& field) {
    std::ifstream in("/proc/" + pid + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

/// CPU time of every thread of a process, in seconds, from the schedulers' nanosecond counts
/// (finer than the 10 ms ticks of /proc/<pid>/stat). Threads that already ended are not counted.
inline double TaskCpuSeconds(pid_t pid) {
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(dir, ec)) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (in >> ns) total += static_cast<double>(ns) * 1e-9;
    }
    return total;
}

/// Whole-process CPU from /proc/<pid>/stat (utime + stime), threads that ended included; in
/// ticks of 10 ms, coarser than TaskCpuSeconds.
inline double StatCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> f;
    for (std::string s; fields >> s;) f.push_back(s);
    if (f.size() < 13) return 0;
    // After the name: state is field 3, utime 14, stime 15 (1-based in proc(5)).
    const double ticks = std::stod(f[11]) + std::stod(f[12]);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

inline bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

/// A child process running `argv` with extra environment entries ("NAME=value"); its stdout
/// comes back through ReadAll, its stderr goes to /dev/null unless `keepStderr`.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}, bool keepStderr = false) {
        int out[2];
        if (pipe(out) != 0) return;
        startedAt_ = NowSeconds();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            if (!keepStderr) {
                const int null = open("/dev/null", O_WRONLY);
                if (null >= 0) dup2(null, STDERR_FILENO);
            }
            for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(out[1]);
        fd_ = out[0];
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    /// The monotonic time just before the fork: where "process start" is counted from.
    double startedAt() const { return startedAt_; }
    /// Everything the child writes to stdout until it closes it.
    std::string ReadAll() {
        std::string text;
        char buffer[4096];
        for (ssize_t n; fd_ >= 0 && (n = read(fd_, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }
    /// Asks the child to end (SIGTERM: SDL turns it into a quit) and waits; its exit status.
    int Stop() {
        if (pid_ <= 0 || reaped_) return -1;
        kill(pid_, SIGTERM);
        return Wait();
    }
    int Wait() {
        int status = 0;
        if (pid_ > 0 && !reaped_) waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool reaped_ = false;
    double startedAt_ = 0;
};

/// "key value" lines → the value of `key`, or `fallback`.
inline double Field(const std::string& text, const std::string& key, double fallback = -1) {
    std::istringstream in(text);
    for (std::string k, v; in >> k >> v;)
        if (k == key) return std::stod(v);
    return fallback;
}

/// The path of this very program, for re-running it as a probe.
inline std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

class QuietLog {
public:
    QuietLog() : id_(engine::Log::AddSink([](engine::LogLevel, std::string_view) {})) {}
    ~QuietLog() { engine::Log::RemoveSink(id_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    int id_;
};

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ventage-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// The real engine and scenes on the headless backend, drawn by the engine's Renderer into
/// SDL's software renderer over a surface of the screen size (what the headless backend's
/// screenshots do, without reading the pixels back): what `ventage --headless` runs, plus
/// drawing every frame that changed.
struct HeadlessApp {
    /// `audio`: the sound device (not owned); nullptr = the headless one.
    explicit HeadlessApp(glm::ivec2 screen = {1080, 1920}, bool edition3d = false, const std::string& resources = {},
                         engine::AudioDevice* audio = nullptr)
        : platform(data.path(), "Headless") {
        surface = SDL_CreateRGBSurfaceWithFormat(0, screen.x, screen.y, 32, SDL_PIXELFORMAT_ARGB8888);
        software = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        renderer = std::make_unique<engine::Renderer>(software);
        engine::EngineConfig config;
        config.platform = &platform;
        config.screenSize = screen;
        config.resourcesDir = resources;
        config.audio = audio;
        engine = std::make_unique<engine::Engine>(config);
        scenes::RegisterScenes(*engine, {edition3d});
        engine->LoadScene(scenes::FirstScene());
    }
    ~HeadlessApp() {
        engine.reset();
        renderer.reset();
        if (software) SDL_DestroyRenderer(software);
        if (surface) SDL_FreeSurface(surface);
    }
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    bool InMainScene() const { return engine->activeScene().name() == "MainScene"; }
    /// Steps until the main scene is loaded and has run its first frame (its Start).
    void StepToMainScene(float frameSeconds = 1.0f / 60.0f) {
        for (int i = 0; i < 100000 && !InMainScene(); ++i) engine->Step(frameSeconds);
        engine->Step(frameSeconds);
    }
    /// Draws the current frame (the software renderer needs no present).
    void Render() {
        renderer->Render(*engine);
        engine->ClearVisualChange();
    }

    ScratchDir data;
    engine::HeadlessPlatform platform;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* software = nullptr;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace bench
