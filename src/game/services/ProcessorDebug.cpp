/*
 * Formats diagnostic lines and passes them to the engine log. The three severities share one
 * helper, which drops the message outside development builds. Logging is static and needs no
 * instance.
 */
#include "game/services/ProcessorDebug.h"

#include "engine/app/Runtime.h"
#include "engine/core/DateTime.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(ProcessorDebug, "Orrery.Source.ProcessorDebug") {}

ProcessorDebug::ProcessorDebug() {
    _default.Reset(this);
}

std::string ProcessorDebug::FormatLog(const Object* source, std::string_view message) {
    // A null source becomes empty text, so both separators remain and the line keeps its three
    // parts.
    return FormatLog(source ? source->ToString() : std::string(), message);
}

std::string ProcessorDebug::FormatLog(std::string_view source, std::string_view message) {
    std::string line = DateTime::LocalNowText();
    line += " ::: ";
    line += source;
    line += " ::: ";
    line += message;
    return line;
}

namespace {
void Write(LogSeverity severity, const Object* source, std::string_view message) {
    // Checked before formatting, so other builds skip the clock read and the source's ToString;
    // callers still pay for building `message`.
    if (!Runtime::IsDevelopmentBuild()) return;
    Engine::Log::Write(severity, ProcessorDebug::FormatLog(source, message));
}
}  // namespace

void ProcessorDebug::Log(const Object* source, std::string_view message) {
    Write(LogSeverity::Info, source, message);
}
void ProcessorDebug::LogWarning(const Object* source, std::string_view message) {
    Write(LogSeverity::Warning, source, message);
}
void ProcessorDebug::LogError(const Object* source, std::string_view message) {
    Write(LogSeverity::Error, source, message);
}

}  // namespace Orrery::Source
