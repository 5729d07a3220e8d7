// A writer killed at random moments must leave the old file or the new one, never a torn one.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>

#include "common/TempDirectory.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveFile.h"

using namespace Orrery::Engine;

namespace {

// Round n holds payload `a` when even and `b` when odd; a file mixing two rounds shows at once.
DataSet Round(std::int32_t n, const std::string& a, const std::string& b) {
    DataSet data;
    data.Set("round", n);
    data.Set("payload", n % 2 == 0 ? a : b);
    return data;
}

TEST(SaveFileCrash, KilledWriterLeavesTheOldOrTheNewFile) {
    Orrery::Testing::TempDirectory dir;
    const SaveFile file(dir.Path() / "saves.txt", "saves.txt");
    const std::string a(40000, 'a');
    const std::string b(60000, 'b');
    file.Store(Round(0, a, b));

    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    std::int32_t highestRound = 0;
    for (int kill = 0; kill < 250; ++kill) {
        const std::int32_t start = file.Load().Get<std::int32_t>("round");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                for (std::int32_t n = start + 1;; ++n)
                    file.Store(Round(n, a, b));
            } catch (...) {
            }
            ::_exit(1);  // only reached if a write failed
        }
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer failed on its own";

        const DataSet data = file.Load();  // never torn: this must not throw
        ASSERT_EQ(data.Size(), 2u);
        const std::int32_t round = data.Get<std::int32_t>("round");
        EXPECT_GE(round, start);
        EXPECT_EQ(data.Get<std::string>("payload"), round % 2 == 0 ? a : b) << "round " << round;
        highestRound = std::max(highestRound, round);
    }
    EXPECT_GT(highestRound, 0);  // the writers did get to write

    // What a kill can leave behind is temporary files of writers that are gone, which a new store removes.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_TRUE(entry.path() == file.Path() ||
                    AtomicFile::IsTemporaryName(entry.path().filename().string()))
            << entry.path();
    AtomicFile::RemoveStaleTemporaries(dir.Path());
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path(), file.Path());
}

}  // namespace
