// bench_table: reads the JSON files the benchmark programs wrote (--benchmark_out) and prints
// the table of bench/README.md: each goal with its figure, then every result in full.
//
//   bench_table RESULT.json...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Filled by main before either table is printed, and only read after that. Entries that share a
// name overwrite each other, so the last one read stands. The map's order is also the row order of
// the full table and of the press-to-sound rows.
std::map<std::string, json> results;  // by benchmark name

// Gives nothing for a benchmark that is absent, that reported an error or that lacks the field.
// The empty optional then passes through Milliseconds, Number and Below, so a missing result
// becomes a "-" in its row instead of stopping the program. The field must hold a number, as
// get<double> throws on other types.
std::optional<double> Value(const std::string& benchmark, const std::string& key) {
    auto it = results.find(benchmark);
    if (it == results.end() || it->second.contains("error_occurred") || !it->second.contains(key)) return std::nullopt;
    return it->second.at(key).get<double>();
}

/// A time field of a result in milliseconds, whatever unit it was written in.
std::optional<double> Milliseconds(const std::string& benchmark, const std::string& key) {
    auto v = Value(benchmark, key);
    if (!v) return v;
    // at() cannot throw here: Value returned a figure, so the entry exists.
    const std::string unit = results.at(benchmark).value("time_unit", "ns");
    // Units per millisecond, used as a divisor: 2500000 ns / 1e6, 2500 us / 1e3 and 0.0025 s /
    // 1e-3 all give 2.5. A unit that is not ns, us or ms is taken as seconds.
    const double perMs = unit == "ns" ? 1e6 : unit == "us" ? 1e3 : unit == "ms" ? 1.0 : 1e-3;
    return *v / perMs;
}

// An absent value prints as a bare "-" without its unit, which Row relies on to recognise a figure
// that was not measured. With 2 decimals, 3.14159 and "ms" give "3.14 ms".
std::string Number(std::optional<double> v, const char* unit, int decimals = 1) {
    if (!v) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, *v, unit);
    return text;
}

/// `met`: whether the figure meets its goal; none for a figure without a goal of its own, or
/// that was not measured ("-").
void Row(const std::string& what, const std::string& figure, const std::string& goal, std::optional<bool> met) {
    // Works on the finished text, so composite figures count too: "- / - / -" is not measured,
    // while "- / 3.20 ms / -" is, because one digit is enough.
    const bool measured = figure.find_first_not_of("-/ ") != std::string::npos;
    std::printf("| %s | %s | %s | %s |\n", what.c_str(), figure.c_str(), goal.c_str(),
                !measured ? "not measured" : !met ? "" : *met ? "met" : "missed");
}

// Strict: a value equal to the goal is a miss. No value gives no verdict rather than a miss.
std::optional<bool> Below(std::optional<double> v, double goal) {
    if (!v) return std::nullopt;
    return *v < goal;
}

// For a failed benchmark the error message takes the label's place, so both tables show why its
// figures are missing.
std::string Label(const std::string& benchmark) {
    auto it = results.find(benchmark);
    if (it == results.end()) return {};
    if (it->second.contains("error_occurred")) return it->second.value("error_message", "error");
    return it->second.value("label", "");
}

// Results are looked up by their full registered names, including suffixes such as
// "/iterations:5/manual_time". Changing an argument name, iteration count or timing mode in a
// benchmark's registration means changing the string here as well; otherwise the row silently
// turns to "not measured".
void Goals() {
    std::printf("| measure | figure | goal | |\n|---|---|---|---|\n");
    const auto phases = Milliseconds("StartupPhases/iterations:10", "real_time");
    Row("start-up, in process, headless, software renderer, 1080x1920 (phases below)", Number(phases, "ms"),
        "< 150 ms", Below(phases, 150));
    // Read with Value, not Milliseconds: cost_ms is a counter already in milliseconds, and
    // time_unit applies only to the time fields.
    const auto headless = Value("ProcessStartup/window:0/iterations:5/manual_time", "cost_ms");
    Row("start-up, fresh process, headless: fork to the main scene's first frame", Number(headless, "ms"), "< 150 ms",
        Below(headless, 150));
    const std::string window = "ProcessStartup/window:1/iterations:5/manual_time";
    const auto cost = Value(window, "cost_ms");
    Row("start-up, fresh process, window: fork to the main scene's first frame presented, less the 2 s delay "
        "(wall " + Number(Value(window, "wall_ms"), "ms", 0) + ", delay " + Number(Value(window, "delay_ms"), "ms", 0) +
            ", CPU of all threads " + Number(Value(window, "cpu_ms"), "ms", 0) + ")",
        Number(cost, "ms"), "< 150 ms", Below(cost, 150));
    // The press-to-sound program reports repetitions: their median and 95th percentile.
    for (const auto& [name, r] : results) {
        // A prefix test: rfind from position 0 can match only at the start of the name.
        if (name.rfind("KeyPress", 0) != 0) continue;
        // Single repetitions carry no aggregate name and are skipped here, as are other aggregates
        // such as the mean.
        const std::string aggregate = r.value("aggregate_name", "");
        if (aggregate != "median" && aggregate != "p95") continue;
        const auto ms = Milliseconds(name, "real_time");
        Row("press-to-sound: " + name, Number(ms, "ms", 2), "< 12 ms", Below(ms, 12));
    }
    for (const char* edition : {"Piano2D", "Edition3D"}) {
        const double goal = std::string(edition) == "Piano2D" ? 2.0 : 6.0;
        const char* names[] = {"offscreen software", "window, software", "window, default renderer"};
        for (int target = 0; target < 3; ++target) {
            // The target number matches the order of names above and the Target enum in
            // frame_bench.cpp. The suffix comes from MeasureProcessCPUTime and UseRealTime there.
            const std::string b = std::string(edition) + "/target:" + std::to_string(target) + "/process_time/real_time";
            const auto thread = Value(b, "thread_ms");
            const auto cpu = Milliseconds(b, "cpu_time");
            std::string what = std::string(edition == std::string("Piano2D") ? "frame, 2D with the piano" : "frame, 3D edition") +
                               ", " + names[target];
            // The renderer's name for the window targets, or the reason the benchmark was skipped.
            const std::string label = Label(b);
            if (!label.empty()) what += " (" + label + ")";
            // Only target 2, the default renderer, is held to the goal, and only by its main
            // thread time. The other two rows are for comparison and get an empty verdict.
            Row(what + ": main thread CPU / process CPU / wall",
                Number(thread, "ms", 2) + " / " + Number(cpu, "ms", 2) + " / " + Number(Milliseconds(b, "real_time"), "ms", 2),
                target == 2 ? "< " + Number(goal, "ms", 0) : "(beside)", target == 2 ? Below(thread, goal) : std::nullopt);
        }
    }
    const std::string idle = "IdleChart/iterations:1/manual_time";
    const auto percent = Value(idle, "cpu_percent");
    Row("idle: CPU in 10 s with the chart open (" + Number(Value(idle, "wakeups"), "wake-ups", 0) + ")",
        Number(percent, "% of a core", 2), "< 1 %", Below(percent, 1.0));
    for (int window = 0; window < 2; ++window) {
        const std::string b = "PeakMemory/window:" + std::to_string(window) + "/iterations:1";
        const auto all = Value(b, "all_MB");
        Row(std::string("memory, peak resident, everything shown and played, ") +
                (window ? "window, default renderer" : "headless, software renderer") + " (at the first frame " +
                Number(Value(b, "start_MB"), "MB", 0) + "; libraries " + Number(Value(b, "file_MB"), "MB", 0) +
                "; held by the clips " + Number(Value(b, "clips_MB"), "MB", 1) + ", by the fingering pictures " +
                Number(Value(b, "pictures_MB"), "MB", 1) + ")",
            Number(all, "MB"), "< 60 MB", Below(all, 60));
    }
    const std::string verdict = "OnsetToVerdict/iterations:1";
    // This goal includes its limit, so the comparison is written out instead of using Below:
    // exactly 80 is met. The unrounded value is judged, so 80.4 prints as "80 ms" but is missed.
    const auto onScreen = Value(verdict, "screen_ms_median");
    Row("Listen: a note's onset to its verdict on screen, median (tracker alone " +
            Number(Value(verdict, "tracker_ms_median"), "ms", 0) + "; p95 on screen " +
            Number(Value(verdict, "screen_ms_p95"), "ms", 0) + ")",
        Number(onScreen, "ms", 0), "<= 80 ms", onScreen ? std::optional<bool>(*onScreen <= 80) : std::nullopt);
    const auto tracking = Value("TrackerCpu/1", "core_percent");
    Row("Listen: tracker and judge, CPU per second of audio (a held note)", Number(tracking, "% of a core", 2), "< 2 %",
        Below(tracking, 2));
    for (const char* measure : {"CatalogueLoad", "MainSceneStart", "KeyboardRegeneration"}) {
        std::string figure;
        for (int times : {1, 10, 100}) {
            std::string b = std::string(measure) + "/times:" + std::to_string(times);
            // MainSceneStart is registered with a fixed iteration count, which becomes part of its
            // name; the other two are not.
            if (std::string(measure) == "MainSceneStart") b += "/iterations:5";
            if (!figure.empty()) figure += " / ";
            figure += Number(Milliseconds(b, "real_time"), "ms", 3);
        }
        Row(std::string(measure) + ", catalogue x1 / x10 / x100", figure, "(growth)", std::nullopt);
    }
}

void Everything() {
    std::printf("\n| benchmark | time | CPU | counters |\n|---|---|---|---|\n");
    for (const auto& [name, r] : results) {
        std::string counters;
        for (const auto& [key, v] : r.items()) {
            // Fields that are printed in columns of their own or only describe the run. Any other
            // numeric field is taken for a counter, so new counters appear without a change here.
            static const std::vector<std::string> fixed{"name", "family_index", "per_family_instance_index", "run_name",
                                                        "run_type", "repetitions", "repetition_index", "threads",
                                                        "iterations", "real_time", "cpu_time", "time_unit", "label",
                                                        "error_occurred", "error_message", "aggregate_name", "aggregate_unit"};
            if (std::find(fixed.begin(), fixed.end(), key) != fixed.end() || !v.is_number()) continue;
            char text[96];
            // Four significant digits, so large counters turn to exponents: 123456 prints as
            // 1.235e+05.
            std::snprintf(text, sizeof text, "%s%s=%.4g", counters.empty() ? "" : " ", key.c_str(), v.get<double>());
            counters += text;
        }
        const std::string label = Label(name);
        if (!label.empty()) {
            if (!counters.empty()) counters += ' ';
            counters.append("(").append(label).append(")");
        }
        // A failed benchmark keeps its row, with "-" for both times and its error message in the
        // last column.
        std::printf("| %s | %s | %s | %s |\n", name.c_str(), Number(Milliseconds(name, "real_time"), "ms", 3).c_str(),
                    Number(Milliseconds(name, "cpu_time"), "ms", 3).c_str(), counters.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i]);
        if (in.peek() == std::ifstream::traits_type::eof()) continue;  // a program whose benchmarks were all filtered out
        try {
            const json doc = json::parse(in);
            // Runs inside the try, so a malformed entry ends only its own file: entries stored
            // before it remain, and the next file is still read.
            for (const auto& b : doc.at("benchmarks")) results[b.at("name").get<std::string>()] = b;
        } catch (const std::exception& e) {
            // Goes to stderr to keep the table on stdout intact.
            std::fprintf(stderr, "bench_table: %s cannot be read: %s\n", argv[i], e.what());
        }
    }
    Goals();
    Everything();
    return 0;
}
