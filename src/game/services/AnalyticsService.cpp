/*
 * Routes level events to an optional service and to listeners, and provides a service that appends
 * them to a file as JSON lines. The Analytics calls go through Send, which first calls the
 * matching method of the installed service, if there is one, and then raises OnEvent.
 */
#include "game/services/AnalyticsService.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

namespace Orrery::Source {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, std::uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

bool JsonLinesAnalytics::Append(const std::string& text) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    // Checked before writing: with a limit of 1000, a 980-byte file is moved aside before a
    // 30-byte line, while a 970-byte file still takes it. If the size cannot be read, as when the
    // file does not exist yet, the append is tried directly.
    if (!ec && size + text.size() > maxBytes_) {
        std::filesystem::path older = file_;
        older += ".1";
        std::filesystem::rename(file_, older, ec);
        if (ec) return false;
    }
    std::FILE* f = std::fopen(file_.c_str(), "ab");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered data may fail to reach the file only at closing, so the result of fclose counts as
    // well.
    const bool closed = std::fclose(f) == 0;
    return ok && closed;
}

void JsonLinesAnalytics::Write(std::string_view event, int level) {
    const nlohmann::json line = {
        {"event", event}, {"level", level}, {"time", Engine::DateTime::LocalNowText()}};
    const bool written = Append(line.dump() + "\n");
    // Logs only the first failure in a row; a successful write clears failing_, so a later failure
    // is reported again.
    if (!written && !failing_)
        Engine::Log::Error(file_.string() +
                           ": cannot append an analytics event; events are dropped until "
                           "writing works again");
    failing_ = !written;
}

namespace {
std::unique_ptr<IAnalyticsService>& Current() {
    static std::unique_ptr<IAnalyticsService> service;
    return service;
}
void Send(std::string_view event, int level, void (IAnalyticsService::*method)(int)) {
    if (IAnalyticsService* s = Current().get()) (s->*method)(level);
    Analytics::OnEvent().Invoke(event, level);
}
}  // namespace

void Analytics::SetService(std::unique_ptr<IAnalyticsService> service) {
    // Destroys the previous service, so pointers obtained from Service() must not be kept across
    // this call. Null leaves only the event.
    Current() = std::move(service);
}
IAnalyticsService* Analytics::Service() noexcept {
    return Current().get();
}

Engine::Event<std::string_view, int>& Analytics::OnEvent() noexcept {
    static Engine::Event<std::string_view, int> event;
    return event;
}

void Analytics::LevelStarted(int level) {
    Send("level_started", level, &IAnalyticsService::LevelStarted);
}
void Analytics::LevelRestart(int level) {
    Send("level_restart", level, &IAnalyticsService::LevelRestart);
}
void Analytics::LevelComplete(int level) {
    Send("level_complete", level, &IAnalyticsService::LevelComplete);
}

}  // namespace Orrery::Source
