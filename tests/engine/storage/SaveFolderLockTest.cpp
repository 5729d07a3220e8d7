// One instance per save folder: the folder lock is held by one open lock at a time and dropped with it
// (and with its process, however it ends), and a store whose folder another instance holds writes
// nothing, whatever it is asked to write, while it still reads.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "StorageTestSupport.h"
#include "common/TempDirectory.h"
#include "engine/storage/SaveFolderLock.h"
#include "engine/storage/SaveStore.h"

using namespace Orrery::Engine;
using Orrery::Testing::ReadRaw;
using Orrery::Testing::StorageErrorOf;

namespace {

// Follows one lock through its life: taken, moved twice, then destroyed. TryAcquire is used as the
// probe, and when it succeeds its temporary result frees the folder again at the end of the
// statement.
TEST(SaveFolderLock, OneHolderAtATimeAndReleasedWithIt) {
    Orrery::Testing::TempDirectory dir;
    std::optional<SaveFolderLock> first = SaveFolderLock::TryAcquire(dir.Path());
    ASSERT_TRUE(first.has_value());
    // The lock belongs to the object that took it, not to the process, so even the holder's own
    // process is turned away.
    EXPECT_FALSE(SaveFolderLock::TryAcquire(dir.Path()).has_value()) << "a second lock in this process too";
    SaveFolderLock moved = std::move(*first);
    // Destroys the moved-from object that the optional still contains. Ownership has passed to
    // `moved`, so the folder must stay locked.
    first.reset();
    EXPECT_FALSE(SaveFolderLock::TryAcquire(dir.Path()).has_value()) << "a moved-from lock releases nothing";
    { const SaveFolderLock gone = std::move(moved); }
    EXPECT_TRUE(SaveFolderLock::TryAcquire(dir.Path()).has_value());
}

TEST(SaveFolderLock, AKilledHolderLeavesTheFolderFree) {
    Orrery::Testing::TempDirectory dir;
    // The pipe tells the parent when the child has made its attempt; without it the parent could
    // probe the folder before the child had locked it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Stays in scope through the pause, so the lock is held until the signal ends the process.
        // SIGKILL runs no destructors, which leaves the release to the system.
        const std::optional<SaveFolderLock> held = SaveFolderLock::TryAcquire(dir.Path());
        const char byte = held ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child has reported, with 'y' if it got the lock and 'n' if not.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(byte, 'y');
    EXPECT_FALSE(SaveFolderLock::TryAcquire(dir.Path()).has_value()) << "held by the other process";
    ::kill(child, SIGKILL);
    int status = 0;
    // kill only sends the signal. Waiting for the child makes sure it has ended before the folder
    // is probed again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(SaveFolderLock::TryAcquire(dir.Path()).has_value()) << "kill -9 releases it";
}

TEST(SaveFolderLock, AFolderThatCannotHoldTheLockFileIsAnError) {
    Orrery::Testing::TempDirectory dir;
    Orrery::Testing::WriteRaw(dir.Path() / "file", "not a folder");
    // An empty optional means that someone else holds the lock. A folder that cannot be used is a
    // different matter and throws, naming the full path of the lock file.
    const std::string error = StorageErrorOf([&] { SaveFolderLock::TryAcquire(dir.Path() / "file"); });
    EXPECT_NE(error.find((dir.Path() / "file" / ".lock").string()), std::string::npos) << error;
}

// Puts one value in a save file and one in the preferences, switches the store to refusing, then
// tries the writing calls and compares both files byte for byte.
TEST(SaveStoreRefusingWrites, EveryWriteIsRefusedWithTheReasonAndNothingChanges) {
    Orrery::Testing::TempDirectory dir;
    SaveStore store(dir.Path());
    store.Save("saves.txt?tag=LastLevelIndex", 3);
    store.Save("volume", 0.5f, Orrery::Testing::PreferencesSettings());
    const std::string saves = ReadRaw(dir.Path() / "saves.txt");
    const std::string prefs = ReadRaw(PreferencesStore::FolderIn(dir.Path()) / "preferences.json");

    store.RefuseWrites("another instance holds the folder");
    EXPECT_FALSE(store.Writable());
    // Calls that would have nothing to do are listed too, such as recovering a sound file or
    // saving an empty batch: the refusal must not depend on the state of the files. The checks get
    // an empty repair function, as they are to be refused before one is needed.
    const struct {
        const char* name;
        std::function<void()> write;
    } writes[] = {
        {"Save", [&] { store.Save("saves.txt?tag=LastLevelIndex", 4); }},
        {"SavePreference", [&] { store.Save("volume", 1.0f, Orrery::Testing::PreferencesSettings()); }},
        {"NewFile", [&] { store.Save("other.txt?tag=x", 1); }},
        {"DeleteFile", [&] { store.DeleteFile("saves.txt"); }},
        {"DeleteAllPreferences", [&] { store.DeleteAllPreferences(); }},
        {"OpenWriter", [&] { store.OpenWriter("saves.txt").Save(); }},
        {"RecoverIfDamaged", [&] { store.RecoverIfDamaged("saves.txt"); }},
        {"RecoverPreferencesIfDamaged", [&] { store.RecoverPreferencesIfDamaged(); }},
        {"CheckAtStart", [&] { store.CheckAtStart("saves.txt", {}); }},
        {"CheckPreferencesAtStart", [&] { store.CheckPreferencesAtStart({}); }},
    };
    // The message must be exactly the reason given to RefuseWrites, with no file name in front as
    // in other storage errors.
    for (const auto& w : writes)
        EXPECT_EQ(StorageErrorOf(w.write), "another instance holds the folder") << w.name;
    EXPECT_EQ(ReadRaw(dir.Path() / "saves.txt"), saves);
    EXPECT_EQ(ReadRaw(PreferencesStore::FolderIn(dir.Path()) / "preferences.json"), prefs);
    // The refusal has to come before a new file is created, not just before its content is
    // written.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "other.txt"));
    EXPECT_EQ(store.Load("saves.txt?tag=LastLevelIndex", 0), 3) << "reads go on";
    EXPECT_EQ(store.Load("volume", 0.0f, Orrery::Testing::PreferencesSettings()), 0.5f);
}

}  // namespace
