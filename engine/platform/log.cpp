/*
 * Hands each log message to the added sinks, or to stderr while there are none. One process-wide
 * state, guarded by a single mutex, holds the sinks, the next id and the stderr level. Sinks run
 * on the writing thread with that mutex held, so a slow sink delays other threads that log. A
 * capturing sink adds itself on construction and removes itself on destruction.
 */
#include "engine/platform/log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {

// The mutex is recursive because a sink runs while it is held: a sink that logs, or adds or
// removes sinks, locks it again on the same thread.
struct LogState {
    std::recursive_mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    LogLevel stderrLevel = LogLevel::Info;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.sinks.empty()) {
        // Relies on the order of the enumerators: with the level at Warning, Info is dropped while
        // Warning and Error are printed.
        if (level >= s.stderrLevel)
            std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()), ToString(level).data(),
                         static_cast<int>(text.size()), text.data());
        return;
    }
    // Copy so that a sink may add or remove sinks while it runs.
    auto sinks = s.sinks;
    // A sink added during this loop gets its first message from the next write, and one removed
    // during it still gets this message.
    for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetStderrLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = level;
}

CapturingSink::CapturingSink() {
    // The sink holds this object's address, so the object must stay in place until its destructor
    // removes the sink.
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) { messages_.push_back({level, std::string(text)}); });
}

CapturingSink::~CapturingSink() { Log::RemoveSink(id_); }

int CapturingSink::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (auto& m : messages_)
        if (m.level == level && m.text == text) ++n;
    return n;
}

bool CapturingSink::Contains(LogLevel level, std::string_view fragment) const {
    for (auto& m : messages_)
        if (m.level == level && m.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool CapturingSink::Contains(std::string_view fragment) const {
    for (auto& m : messages_)
        if (m.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
