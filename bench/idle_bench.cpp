// Idle: the CPU the real application uses in 10 s with the chart open and nothing happening.
// Runs `ventage --size 540x960` (this build's) in a window — under xvfb-run when there is no
// desktop — with SDL_mixer on SDL's dummy audio driver, waits until the main screen is up
// (the 2 s of the first scene and the start), then reads the CPU time of all its threads
// before and after 10 s. The rating prompt asks to show itself 10 s after the start: that
// falls inside the window, as it would for a user.
//
//   cpu_percent   CPU used in the 10 s, in % of one core (the goal: under 1 %)
//   wakeups       context switches of all threads in the 10 s (how often it woke up)
//   hwm_MB        the application's peak resident memory by then
#include <benchmark/benchmark.h>

#include "bench_support.h"

namespace {

constexpr double kSettle = 4.0;   // seconds after the start before measuring
constexpr double kMeasure = 10.0;

long ContextSwitches(pid_t pid) {
    long total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
    }
    return total;
}

void Sleep(double seconds) {
    timespec t{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
    nanosleep(&t, nullptr);
}

void IdleChart(benchmark::State& state) {
    if (!bench::HasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    bench::ScratchDir data;
    double cpu = 0, wall = 0, hwm = 0;
    long switches = 0;
    for (auto _ : state) {
        bench::Child app({VENTAGE_APP, "--size", "540x960"}, {"SDL_AUDIODRIVER=dummy", "VENTAGE_DATA_DIR=" + data.path()});
        Sleep(kSettle);
        const double c0 = bench::TaskCpuSeconds(app.pid()), t0 = bench::NowSeconds();
        const long s0 = ContextSwitches(app.pid());
        Sleep(kMeasure);
        cpu += bench::TaskCpuSeconds(app.pid()) - c0;
        wall += bench::NowSeconds() - t0;
        switches += ContextSwitches(app.pid()) - s0;
        hwm = static_cast<double>(bench::StatusKb(std::to_string(app.pid()), "VmHWM"));
        app.Stop();
        state.SetIterationTime(cpu);
    }
    state.counters["cpu_percent"] = benchmark::Counter(cpu / wall * 100.0);
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["wakeups"] = benchmark::Counter(static_cast<double>(switches), benchmark::Counter::kAvgIterations);
    state.counters["hwm_MB"] = hwm / 1024.0;
    state.SetLabel("ventage --size 540x960, 10 s after the main screen is up");
}
BENCHMARK(IdleChart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
