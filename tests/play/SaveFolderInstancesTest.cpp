// Two instances of the game on one save folder, as real processes: the one that came first keeps
// saving; one started meanwhile plays with saving off, says so once and changes nothing on disk, so the
// first one's progress is never overwritten. Once the first is gone (kill -9 included) the next
// instance saves again.

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

constexpr std::string_view InUse = "another instance of the game is using this save folder";

/// The cap of the game's events file (JsonLinesAnalytics::defaultMaxBytes).
constexpr std::size_t JsonLinesAnalyticsCap = 1u << 20;

/// Every file of `folder` and below, by relative path, with its bytes.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        contents[std::filesystem::relative(entry.path(), folder).string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return contents;
}

/// Error lines of the run's log that say the folder is in use.
int InUseErrors(const SimRun& run) {
    int count = 0;
    for (const nlohmann::json& line : run.OfType("log"))
        if (line.value("line", "").find(InUse) != std::string::npos) ++count;
    return count;
}

TEST(SaveFolderInstances, ASecondInstancePlaysWithoutSavingUntilTheFirstIsGone) {
    TempDirectory saves, firstWork, secondWork, thirdWork;
    const std::string dir = saves.Path().string();
    // The first instance idles on the main menu until it is killed; it has started once it has written
    // what a new game writes at start.
    RunningSim first = StartSim({"--seconds", "1000000", "--save-dir", dir}, firstWork.Path());
    const auto started = [&] {
        const std::filesystem::path file = saves.Path() / "saves.txt";
        if (!std::filesystem::exists(file)) return false;
        const nlohmann::json save = ReadSave(saves.Path());
        return save.contains("LastLevelIndex") && save.contains("LevelsUnlocked");
    };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!started() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(started()) << "the first instance did not start";
    // The first instance's events at their cap, with older ones beside them: a write of the second
    // would rotate them away.
    const std::string events = std::string(JsonLinesAnalyticsCap - 10, ' ') + "\n";
    std::ofstream(saves.Path() / "events.jsonl", std::ios::binary | std::ios::trunc) << events;
    std::ofstream(saves.Path() / "events.jsonl.1", std::ios::binary) << "the older events\n";
    const std::map<std::string, std::string> before = FolderContents(saves.Path());

    const std::vector<std::string> winLevel1{"--autoplay", "--until",    "win", "--seconds",
                                             "60",         "--save-dir", dir};
    const SimRun second = RunSim(winLevel1, secondWork.Path());
    ASSERT_EQ(second.status, 0) << second.Describe();
    EXPECT_EQ(second.Analytics().back(), "level_complete 1") << second.Describe();
    EXPECT_EQ(InUseErrors(second), 1) << "said once: " << second.Describe();
    EXPECT_EQ(FolderContents(saves.Path()), before)
        << "the second instance wrote nothing there, events included";

    ::kill(first.Pid(), SIGKILL);
    EXPECT_EQ(first.Finish().status, 128 + SIGKILL);
    const SimRun third = RunSim(winLevel1, thirdWork.Path());
    ASSERT_EQ(third.status, 0) << third.Describe();
    EXPECT_EQ(InUseErrors(third), 0) << third.Describe();
    EXPECT_EQ(ReadSave(saves.Path()).at("LevelsUnlocked").at("value"), 2) << "saving works again";
}

}  // namespace
}  // namespace Orrery::Testing
