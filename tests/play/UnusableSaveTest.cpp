// The game starts and plays whatever sits where its save should be: a save file or a save folder that is
// a symbolic link to itself, a save from a newer version, a save with one odd value. Each is said once in
// the log, and a level played to its end wins as on a fresh save.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

struct UnusableSave {
    const char* name;
    /// Makes the save folder's contents under `work` and returns the folder to play with.
    std::function<std::filesystem::path(const std::filesystem::path& work)> make;
    /// Text a log line must hold.
    const char* line;
};

std::filesystem::path WithSave(const std::filesystem::path& work, const std::string& text) {
    std::filesystem::create_directories(work / "saves");
    std::ofstream(work / "saves" / "saves.txt", std::ios::binary) << text;
    return work / "saves";
}

const UnusableSave Cases[] = {
    {"SaveFileLinkedToItself",
     [](const std::filesystem::path& work) {
         std::filesystem::create_directories(work / "saves");
         std::filesystem::create_symlink("saves.txt", work / "saves" / "saves.txt");
         return work / "saves";
     },
     "saves.txt is a symbolic link that loops); it was moved to"},
    {"SaveFolderLinkedToItself",
     [](const std::filesystem::path& work) {
         std::filesystem::create_directory_symlink(work / "saves", work / "saves");
         return work / "saves";
     },
     "cannot check the save file \"saves.txt\""},
    {"NewerSave",
     [](const std::filesystem::path& work) {
         return WithSave(work, R"({"SaveFileVersion": {"type": "int", "value": 5},)"
                               R"( "LastLevelIndex": {"type": "int", "value": 0}})");
     },
     "saves.txt comes from a newer version of the game (version 5; this one knows versions up to 1); it is "
     "kept"},
    {"UnlockedAsText",
     [](const std::filesystem::path& work) {
         return WithSave(work, R"({"SaveFileVersion": {"type": "int", "value": 1},)"
                               R"( "LevelsUnlocked": {"type": "string", "value": "all"}})");
     },
     "saves.txt: tag \"LevelsUnlocked\": stored as string, read as int; removed"},
};

void PrintTo(const UnusableSave& c, std::ostream* os) {
    *os << c.name;
}

class UnusableSaveTest : public ::testing::TestWithParam<UnusableSave> {};

TEST_P(UnusableSaveTest, TheGameStartsSaysSoOnceAndWins) {
    TempDirectory work;
    const std::filesystem::path saveDir = GetParam().make(work.Path());
    const SimRun run = RunSim(
        {"--autoplay", "--until", "win", "--seconds", "60", "--save-dir", saveDir.string()}, work.Path());
    ASSERT_EQ(run.status, 0) << run.Describe();
    EXPECT_EQ(run.Analytics().back(), "level_complete 1") << run.Describe();
    int said = 0;
    for (const nlohmann::json& line : run.OfType("log"))
        if (line.value("line", "").find(GetParam().line) != std::string::npos) ++said;
    EXPECT_EQ(said, 1) << run.Describe();
}

INSTANTIATE_TEST_SUITE_P(Saves, UnusableSaveTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<UnusableSave>& param) {
                             return param.param.name;
                         });

}  // namespace
}  // namespace Orrery::Testing
