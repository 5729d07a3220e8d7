#include "game/services/AnalyticsService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/TempDirectory.h"
#include "engine/core/Errors.h"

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

    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "level_started");
    EXPECT_EQ(lines[2]["level"], 3);

    Analytics::SetService(std::make_unique<JsonLinesAnalytics>(dir.Path() / "missing" / "events.jsonl"));
    EXPECT_THROW(Analytics::LevelStarted(1), Orrery::Engine::StorageError);
    Analytics::SetService(nullptr);
    Analytics::LevelStarted(1);  // no service: only announced
}

}  // namespace
