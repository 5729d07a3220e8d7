#pragma once
// Where the game reports level-started, level-restart and level-complete, each with the 1-based level
// number. The shipped sink appends one JSON line per event to "events.jsonl" in the save directory.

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
class JsonLinesAnalytics final : public IAnalyticsService {
  public:
    explicit JsonLinesAnalytics(std::filesystem::path file);
    void LevelStarted(int level) override { Write("level_started", level); }
    void LevelRestart(int level) override { Write("level_restart", level); }
    void LevelComplete(int level) override { Write("level_complete", level); }
    const std::filesystem::path& File() const noexcept { return file_; }

  private:
    void Write(std::string_view event, int level);
    std::filesystem::path file_;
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
