/*
 * Checks that level events sent through the static Analytics calls reach both a listener and a
 * file of JSON lines. The service is global state, so a test installs its own sink on a temporary
 * directory and takes it out with SetService(nullptr) when done. Two tests cover the sink's
 * limits: a path that cannot be written and a log that outgrows its cap.
 */
#include "game/services/AnalyticsService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/TempDirectory.h"
#include "engine/core/Log.h"

using namespace Orrery::Source;

namespace {

TEST(Analytics, EventsAreAppendedAsJsonLinesAndAnnounced) {
    Orrery::Testing::TempDirectory dir;
    const auto file = dir.Path() / "events.jsonl";
    Analytics::SetService(std::make_unique<JsonLinesAnalytics>(file));
    std::vector<std::string> seen;
    Analytics::OnEvent() +=
        [&](std::string_view e, int level) { seen.push_back(std::string(e) + " " + std::to_string(level)); };
    Analytics::LevelStarted(2);
    Analytics::LevelRestart(2);
    Analytics::LevelComplete(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"level_started 2", "level_restart 2", "level_complete 3"}));

    // The sink is still installed here, so an event has to be in the file by the time its call
    // returns.
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "level_started");
    EXPECT_EQ(lines[2]["level"], 3);

    Analytics::SetService(nullptr);
    Analytics::LevelStarted(1);  // no service: only announced
}

// A sink that cannot write drops the event with one logged error and never stops the game.
TEST(Analytics, UnwritableLogIsReportedOnceAndNeverThrows) {
    Orrery::Testing::TempDirectory dir;
    Orrery::Engine::Log::ClearMemory();
    // The directory `missing` is not created, so opening the file fails for both events.
    Analytics::SetService(std::make_unique<JsonLinesAnalytics>(dir.Path() / "missing" / "events.jsonl"));
    EXPECT_NO_THROW(Analytics::LevelStarted(1));
    EXPECT_NO_THROW(Analytics::LevelStarted(2));
    std::size_t errors = 0;
    for (const auto& entry : Orrery::Engine::Log::Memory())
        errors += entry.line.find("cannot append an analytics event") != std::string::npos;
    EXPECT_EQ(errors, 1u);
    Analytics::SetService(nullptr);
}

// The log is capped: it rotates into "<file>.1" before passing the cap, keeping the newest events.
TEST(Analytics, LogRotatesAtItsCap) {
    Orrery::Testing::TempDirectory dir;
    const auto file = dir.Path() / "events.jsonl";
    constexpr std::uintmax_t cap = 1000;
    Analytics::SetService(std::make_unique<JsonLinesAnalytics>(file, cap));
    // A line takes more than 30 bytes, so 100 events come to over 3000: the log rotates more than
    // once, and events older than the two files can hold are lost.
    for (int i = 1; i <= 100; ++i)
        Analytics::LevelStarted(i);
    Analytics::SetService(nullptr);
    EXPECT_LE(std::filesystem::file_size(file), cap);
    EXPECT_LE(std::filesystem::file_size(dir.Path() / "events.jsonl.1"), cap);
    std::ifstream in(file);
    std::string last;
    for (std::string line; std::getline(in, line);)
        last = line;
    EXPECT_EQ(nlohmann::json::parse(last)["level"], 100);
}

}  // namespace
