// Progress is never torn by a crash: the game, playing level after level from a fresh save folder, is
// killed (SIGKILL, as kill -9) right after its Nth write of "saves.txt", for N = 1, 2, ...; whatever the
// kill leaves must read, and every level it records as won (best time and stars) must have the next
// level unlocked in the same file. The runs here kill at the writes of the first levels; the whole
// campaign (60 kills) is tools/kill-campaign.sh.

#include <signal.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

/// Why the save in `saveDir` is torn (a file that does not read, a level won without its unlock), or "".
std::string TornProgress(const std::filesystem::path& saveDir) {
    if (!std::filesystem::exists(saveDir / "saves.txt")) return "";
    nlohmann::json save;
    try {
        save = ReadSave(saveDir);
    } catch (const std::exception& e) {
        return std::string("the file does not read: ") + e.what();
    }
    const int unlocked = save.contains("LevelsUnlocked") ? save["LevelsUnlocked"].value("value", 0) : 1;
    std::string torn;
    for (int level = 1; level <= 1000; ++level) {
        const bool time = save.contains("LevelBestTime" + std::to_string(level));
        const bool stars = save.contains("LevelStars" + std::to_string(level));
        if (time != stars)
            torn += " level " + std::to_string(level) + " has " + (time ? "a time" : "stars") + " only;";
        if ((time || stars) && unlocked < level + 1)
            torn +=
                " level " + std::to_string(level) + " won with " + std::to_string(unlocked) + " unlocked;";
    }
    return torn;
}

int KillCount() {
    const char* given = std::getenv("ORRERY_WIN_KILLS");
    return given ? std::atoi(given) : 12;
}

TEST(WinKill, AKillAtAnySaveWriteLeavesNoTornProgress) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::vector<std::string> preload{
        std::string("LD_PRELOAD=") + ORRERY_KILL_AT_RENAME_PATH,
        // The preloaded library comes before the sanitizer runtime in the list of libraries.
        std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
            "verify_asan_link_order=0"};
    const int kills = KillCount();
    // Far enough that every kill comes before the run would end: the whole cycle of shipped levels.
    const std::string untilEveryLevel = "levels:" + std::to_string(ShippedLevels().size());
    constexpr int atOnce = 3;
    int killed = 0;
    std::string torn;
    for (int first = 1; first <= kills; first += atOnce) {
        std::vector<TempDirectory> work(static_cast<std::size_t>(std::min(atOnce, kills - first + 1)));
        std::vector<RunningSim> runs;
        for (std::size_t i = 0; i < work.size(); ++i) {
            std::vector<std::string> environment = preload;
            environment.push_back("ORRERY_KILL_AT_RENAME=" + std::to_string(first + static_cast<int>(i)));
            runs.push_back(StartSim({"--autoplay", "--until", untilEveryLevel, "--seconds", "5000", "--trace",
                                     "/dev/null", "--save-dir", (work[i].Path() / "saves").string()},
                                    work[i].Path(), environment));
        }
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const SimRun run = runs[i].Finish();
            const int n = first + static_cast<int>(i);
            if (run.status == 128 + SIGKILL)
                ++killed;
            else
                ADD_FAILURE() << "write " << n << ": not killed\n" << run.Describe();
            if (const std::string problem = TornProgress(work[i].Path() / "saves"); !problem.empty())
                torn += "killed at write " + std::to_string(n) + ":" + problem + "\n";
        }
    }
    EXPECT_EQ(torn, "");
    EXPECT_EQ(killed, kills);
}

}  // namespace
}  // namespace Orrery::Testing
