// Several game instances on one save folder: each starts a store (which cleans up after crashes) and
// saves over and over. None may fail, and the file is always one complete write.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TempDirectory.h"
#include "engine/storage/SaveStore.h"

using namespace Orrery::Engine;

namespace {

TEST(SaveStoreInstances, InstancesOnOneFolderNeverBreakEachOther) {
    Orrery::Testing::TempDirectory dir;
    constexpr int instances = 4;
    constexpr int saves = 150;
    std::vector<pid_t> children;
    for (int n = 0; n < instances; ++n) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int status = 0;
            try {
                for (int i = 0; i < saves; ++i) {
                    // A new store each time, as a freshly launched instance would make.
                    SaveStore store(dir.Path());
                    store.Save("saves.txt?tag=LastLevelIndex", i);
                    store.Save("saves.txt?tag=Instance" + std::to_string(n), i);
                    (void)store.LoadAll("saves.txt");
                }
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an instance failed";
    }
    const SaveStore store(dir.Path());
    // Each save reads the file and writes it whole, so one instance may overwrite another's latest
    // value; what is there is always one complete write.
    const std::int32_t level = store.Load("saves.txt?tag=LastLevelIndex", -1);
    EXPECT_TRUE(level >= 0 && level < saves) << level;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_TRUE(entry.path().filename() == "saves.txt" || entry.path().filename() == ".preferences")
            << "left behind: " << entry.path();
}

}  // namespace
