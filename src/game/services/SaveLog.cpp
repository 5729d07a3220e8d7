/*
 * Passes messages of three severities to the engine log through one shared helper, which gives
 * FormatLog the reflected type name of ProcessorSaveLoad, so changing that name changes these
 * lines as well.
 */
#include "game/services/SaveLog.h"

#include "engine/core/Log.h"
#include "game/services/ProcessorDebug.h"
#include "game/services/ProcessorSaveLoad.h"

namespace Orrery::Source {

namespace {
void Write(Engine::LogSeverity severity, std::string_view message) {
    Engine::Log::Write(severity, ProcessorDebug::FormatLog(ProcessorSaveLoad::StaticType().Name(), message));
}
}  // namespace

void SaveLog::Info(std::string_view message) {
    Write(Engine::LogSeverity::Info, message);
}
void SaveLog::Warning(std::string_view message) {
    Write(Engine::LogSeverity::Warning, message);
}
void SaveLog::Error(std::string_view message) {
    Write(Engine::LogSeverity::Error, message);
}

}  // namespace Orrery::Source
