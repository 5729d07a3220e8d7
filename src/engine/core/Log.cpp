/*
 * Sends each log line to standard error if enabled, then to a bounded list in memory, then to the
 * registered sinks in the order they were added. All functions share one process-wide state.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace Orrery::Engine {

namespace {
struct LogState {
    bool stderrEnabled = true;
    std::vector<LogEntry> memory;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
};
// Created on first use, so logging also works while other static objects are being initialised.
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* ToString(LogSeverity severity) noexcept {
    switch (severity) {
        case LogSeverity::Info:
            return "info";
        case LogSeverity::Warning:
            return "warning";
        case LogSeverity::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogSeverity severity, std::string_view line) {
    LogState& s = State();
    if (s.stderrEnabled) {
        // The order must match LogSeverity, whose value is the index.
        static constexpr const char* prefix[] = {"[info] ", "[warning] ", "[error] "};
        // The length is passed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", prefix[static_cast<int>(severity)], static_cast<int>(line.size()),
                     line.data());
    }
    // Drops the oldest half at once, so the costly shift is rare: at 20000 lines, 10000 go and the
    // new one makes 10001.
    if (s.memory.size() >= MemoryCapacity)
        s.memory.erase(s.memory.begin(), s.memory.begin() + MemoryCapacity / 2);
    s.memory.push_back({severity, std::string(line)});
    for (auto& [id, sink] : s.sinks)
        sink(severity, line);
}

void Log::SetStderrEnabled(bool enabled) noexcept {
    State().stderrEnabled = enabled;
}
const std::vector<LogEntry>& Log::Memory() noexcept {
    return State().memory;
}
void Log::ClearMemory() noexcept {
    State().memory.clear();
}

bool Log::MemoryContains(std::string_view text) {
    for (const LogEntry& e : State().memory)
        if (e.line.find(text) != std::string::npos) return true;
    return false;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    s.sinks.emplace_back(s.nextSinkId, std::move(sink));
    // Ids only count up, so a removed sink's id is not handed out again.
    return s.nextSinkId++;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& p) { return p.first == id; });
}

}  // namespace Orrery::Engine
