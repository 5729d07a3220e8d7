#pragma once
// The engine log: information, warning and error lines to standard error, to an in-memory sink
// that tests read, and to any number of extra sinks (the headless runner's trace, for example).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Orrery::Engine {

enum class LogSeverity : std::uint8_t { Info, Warning, Error };

/// Name of a severity as written in traces: "info", "warning", "error".
const char* ToString(LogSeverity severity) noexcept;

struct LogEntry {
    LogSeverity severity;
    std::string line;
};

class Log {
  public:
    using Sink = std::function<void(LogSeverity, std::string_view)>;

    static void Write(LogSeverity severity, std::string_view line);
    static void Info(std::string_view line) { Write(LogSeverity::Info, line); }
    static void Warning(std::string_view line) { Write(LogSeverity::Warning, line); }
    static void Error(std::string_view line) { Write(LogSeverity::Error, line); }

    /// Standard error output; on by default.
    static void SetStderrEnabled(bool enabled) noexcept;

    /// Lines kept in memory, oldest first (at most `MemoryCapacity`; older lines are dropped).
    static const std::vector<LogEntry>& Memory() noexcept;
    static void ClearMemory() noexcept;
    static constexpr std::size_t MemoryCapacity = 20000;

    /// True when some kept line contains `text`.
    static bool MemoryContains(std::string_view text);

    /// Adds a sink; returns its id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

}  // namespace Orrery::Engine
