#pragma once
// The game's one way to write a diagnostic line: "<local time> ::: <source> ::: <message>", at
// information, warning or error severity, and nothing at all outside development builds.

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/framework/Processor.h"

namespace Orrery::Source {

class ProcessorDebug : public Engine::Processor {
    ORRERY_TYPE(ProcessorDebug, Engine::Processor)

    ProcessorDebug();
    /// The most recently constructed instance (never cleared; empty before the first).
    static ProcessorDebug& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static ProcessorDebug* DefaultOrNull() noexcept { return _default.Get(); }

    static void Log(const Engine::Object* source, std::string_view message);
    static void LogWarning(const Engine::Object* source, std::string_view message);
    static void LogError(const Engine::Object* source, std::string_view message);
    /// The line: local time, " ::: ", the source's text form (nothing without a source), " ::: ", message.
    static std::string FormatLog(const Engine::Object* source, std::string_view message);
    /// The same line with the source given as text.
    static std::string FormatLog(std::string_view source, std::string_view message);

  private:
    static inline Engine::Handle<ProcessorDebug> _default;
};

}  // namespace Orrery::Source
