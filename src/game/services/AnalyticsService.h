#pragma once
// Where the game reports level-started, level-restart and level-complete, each with the 1-based level
// number. The shipped sink appends one JSON line per event to "events.jsonl" in the save directory.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Delegate.h"

namespace Orrery::Source {

class IAnalyticsService {
  public:
    virtual ~IAnalyticsService() = default;
    virtual void LevelStarted(int level) = 0;
    virtual void LevelRestart(int level) = 0;
    virtual void LevelComplete(int level) = 0;
};

/// Appends {"event": "level_started" | "level_restart" | "level_complete", "level": N, "time": "..."} lines.
/// The file is capped: a line that would take it past `maxBytes` first moves it to "<file>.1" (replacing
/// the older one), so the two together never hold much more than twice the cap. A line that cannot be
/// written is dropped and logged (the first of a run of failures only): analytics never stop the game.
class JsonLinesAnalytics final : public IAnalyticsService {
  public:
    /// The cap of the shipped sink: 1 MiB, some ten thousand events.
    static constexpr std::uintmax_t defaultMaxBytes = 1u << 20;

    explicit JsonLinesAnalytics(std::filesystem::path file, std::uintmax_t maxBytes = defaultMaxBytes);
    void LevelStarted(int level) override { Write("level_started", level); }
    void LevelRestart(int level) override { Write("level_restart", level); }
    void LevelComplete(int level) override { Write("level_complete", level); }
    const std::filesystem::path& File() const noexcept { return file_; }

  private:
    void Write(std::string_view event, int level);
    /// Appends `text`, rotating first when the cap would be passed; false on any failure.
    bool Append(const std::string& text);
    std::filesystem::path file_;
    std::uintmax_t maxBytes_;
    bool failing_ = false;
};

/// The service the game reports to (nothing is reported until one is set), and a notification of every
/// event sent, for traces and tests.
class Analytics {
  public:
    static void SetService(std::unique_ptr<IAnalyticsService> service);
    static IAnalyticsService* Service() noexcept;
    /// Raised with ("level_started" | "level_restart" | "level_complete", level) for every event.
    static Engine::Event<std::string_view, int>& OnEvent() noexcept;
    static void LevelStarted(int level);
    static void LevelRestart(int level);
    static void LevelComplete(int level);
};

}  // namespace Orrery::Source
