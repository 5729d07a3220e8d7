// Both file watchers on real files in a temporary folder: what counts as a change, each change reported
// once, and a poll that finds nothing allocating nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/AllocationCounter.h"
#include "common/TempDirectory.h"
#include "engine/content/InotifyFileWatcher.h"
#include "engine/content/PollingFileWatcher.h"

namespace Orrery::Testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct WatcherKind {
    const char* name;
    // A factory and not an instance, so that each test starts with a watcher that has no earlier
    // watches or pending changes.
    std::function<std::unique_ptr<Engine::IFileWatcher>()> make;
};

void PrintTo(const WatcherKind& kind, std::ostream* os) {
    *os << kind.name;
}

const WatcherKind Kinds[] = {
    {"Inotify", [] { return std::unique_ptr<Engine::IFileWatcher>(Engine::InotifyFileWatcher::Open()); }},
    // Every poll looks, so that a change is seen at the next poll as with inotify.
    {"Polling", [] { return std::make_unique<Engine::PollingFileWatcher>(std::chrono::milliseconds(0)); }},
};

class FileWatcherTest : public ::testing::TestWithParam<WatcherKind> {
  protected:
    // The files are written before they are watched, so their first text is the starting state and
    // not a change. Watching a twice must not report it twice, and later is watched before it
    // exists so that its creation counts as a change. A failed ASSERT here skips the test body.
    void SetUp() override {
        watcher = GetParam().make();
        ASSERT_NE(watcher, nullptr);
        Write(a, "first");
        Write(b, "first");
        watcher->Watch(a);
        watcher->Watch(b);
        watcher->Watch(a);
        watcher->Watch(later);
    }

    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    // Starts from an empty vector, so the result holds this poll's changes alone.
    std::vector<fs::path> Poll() {
        std::vector<fs::path> changed;
        watcher->Poll(changed);
        return changed;
    }

    // The order of members matters: the paths are built from dir, so it comes first, and the
    // watcher comes last so that it is destroyed before the folder is removed.
    TempDirectory dir;
    const fs::path a = dir.Path() / "a.json";
    const fs::path b = dir.Path() / "b.json";
    const fs::path later = dir.Path() / "later.json";
    std::unique_ptr<Engine::IFileWatcher> watcher;
};

TEST_P(FileWatcherTest, WritesReplacementsCreationsAndRemovalsAreEachReportedOnce) {
    EXPECT_THAT(Poll(), IsEmpty());
    // Both texts differ in length from "first", so the file's size changes even when its timestamp
    // is too coarse to tell the writes apart.
    Write(a, "second, longer");
    Write(a, "third, longer still");
    EXPECT_THAT(Poll(), ElementsAre(a)) << "two writes, one change";
    EXPECT_THAT(Poll(), IsEmpty());

    // How editors save: a new file renamed over the old one.
    Write(dir.Path() / "b.json.tmp", "saved by an editor");
    // The temporary name is not watched and must not appear in the result. b comes before later
    // both in the order of watching and in the order of the changes, so one expected order suits
    // both watchers.
    fs::rename(dir.Path() / "b.json.tmp", b);
    Write(later, "now it exists");
    EXPECT_THAT(Poll(), ElementsAre(b, later));

    // The removal is reported at the first poll only; at the second the file is still gone, which
    // is no new change.
    fs::remove(a);
    Write(dir.Path() / "unwatched.json", "not followed");
    EXPECT_THAT(Poll(), ElementsAre(a));
    EXPECT_THAT(Poll(), IsEmpty());
}

TEST_P(FileWatcherTest, APollThatFindsNothingAllocatesNothing) {
    // Capacity is reserved and one poll made before counting starts, so whatever is allocated on
    // first use stays out of the count.
    std::vector<fs::path> changed;
    changed.reserve(4);
    watcher->Poll(changed);
    AllocationCounter::Start();
    for (int i = 0; i < 100; ++i)
        watcher->Poll(changed);
    EXPECT_EQ(AllocationCounter::Stop(), 0u);
    EXPECT_THAT(changed, IsEmpty());
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Watchers, FileWatcherTest, ::testing::ValuesIn(Kinds),
                         [](const ::testing::TestParamInfo<WatcherKind>& param) { return param.param.name; });

}  // namespace
}  // namespace Orrery::Testing
