#pragma once
// The engine's log: three levels, pluggable sinks, a capturing sink for tests.
//
//   Log::Info / Log::Warning / Log::Error   write one plain-text message
//   Log::AddSink / RemoveSink                route messages elsewhere (stderr is the default)
//   CapturingSink                            keeps every message, installed for its lifetime
//
// Messages carry no prefix: what is written is exactly the text given.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

struct LogMessage {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// Adds a sink and returns its id. While any sink is added the stderr sink is silent.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// Messages below this level are dropped by the stderr sink (not by added sinks).
    static void SetStderrLevel(LogLevel level);
};

/// Keeps every message written while it lives. Tests install one to pin exact log texts.
class CapturingSink {
public:
    CapturingSink();
    ~CapturingSink();
    CapturingSink(const CapturingSink&) = delete;
    CapturingSink& operator=(const CapturingSink&) = delete;

    const std::vector<LogMessage>& Messages() const { return messages_; }
    /// Number of messages with exactly this level and text.
    int Count(LogLevel level, std::string_view text) const;
    /// True when some message of this level contains the fragment.
    bool Contains(LogLevel level, std::string_view fragment) const;
    /// True when some message of any level contains the fragment.
    bool Contains(std::string_view fragment) const;
    void Clear() { messages_.clear(); }

private:
    int id_ = 0;
    std::vector<LogMessage> messages_;
};

}  // namespace engine
