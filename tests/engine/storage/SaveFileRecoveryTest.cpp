#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "StorageTestSupport.h"
#include "common/TempDirectory.h"
#include "engine/core/Errors.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveStore.h"

using namespace Orrery::Engine;
using Orrery::Testing::ReadRaw;
using Orrery::Testing::StorageErrorOf;
using Orrery::Testing::WriteRaw;

namespace {

const char* const levelId = "saves.txt?tag=LastLevelIndex";
const SaveSettings prefs = Orrery::Testing::PreferencesSettings();

// "saves.txt.corrupt-YYYYMMDDTHHMMSSZ"
bool IsCorruptName(const std::string& name) {
    const std::string prefix = "saves.txt.corrupt-";
    if (name.size() != prefix.size() + 16 || !name.starts_with(prefix)) return false;
    const std::string stamp = name.substr(prefix.size());
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
        if (i == 8 ? stamp[i] != 'T' : i == 15 ? stamp[i] != 'Z' : !digit) return false;
    }
    return true;
}

class SaveFileRecoveryTest : public ::testing::Test {
  protected:
    Orrery::Testing::TempDirectory dir;
    SaveStore store{dir.Path()};
    std::filesystem::path saves = dir.Path() / "saves.txt";
};

const char* const damagedFiles[] = {
    "",
    "{\"LastLevelIndex\": {\"type\": \"int\", \"value\": 3}",
    "\x00\x01\x02 binary",
    "[]",
    R"({"LastLevelIndex": {"type": "int", "value": "three"}})",
    R"({"LastLevelIndex": {"type": "int"}})",
};

TEST_F(SaveFileRecoveryTest, DamagedFileIsAnErrorAndIsNeverChanged) {
    for (const char* damaged : damagedFiles) {
        WriteRaw(saves, damaged);
        for (const auto& call : std::initializer_list<std::function<void()>>{
                 [&] { store.Load(levelId, 0); },
                 [&] { store.Load<std::int32_t>(levelId); },
                 [&] { store.Exists(levelId); },
                 [&] { store.LoadAll("saves.txt"); },
                 [&] { store.Save(levelId, 4); },
                 [&] {
                     SaveWriter writer = store.OpenWriter("saves.txt");
                     writer.Write("LastLevelIndex", 4);
                     writer.Save();
                 },
             }) {
            try {
                call();
                ADD_FAILURE() << "accepted: " << damaged;
            } catch (const StorageError& e) {
                EXPECT_EQ(std::string(e.what()).rfind("saves.txt: ", 0), 0u) << e.what();
            }
            EXPECT_EQ(ReadRaw(saves), damaged);
        }
    }
}

TEST_F(SaveFileRecoveryTest, RecoveryMovesADamagedFileAsideAndStartsEmpty) {
    const std::string damaged = "{\"LastLevelIndex\": {\"type\": \"int\", \"value\": 3";
    WriteRaw(saves, damaged);

    const std::optional<DamagedSaveFile> report = store.RecoverIfDamaged("saves.txt");
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->error.rfind("saves.txt: ", 0), 0u) << report->error;
    EXPECT_TRUE(IsCorruptName(report->movedTo.filename().string())) << report->movedTo;
    EXPECT_EQ(report->movedTo.parent_path(), dir.Path());
    EXPECT_EQ(ReadRaw(report->movedTo), damaged);
    EXPECT_FALSE(std::filesystem::exists(saves));
    EXPECT_EQ(store.Load(levelId, 0), 0);
    store.Save(levelId, 5);
    EXPECT_EQ(store.Load(levelId, 0), 5);

    // A sound file, or none, is left alone.
    EXPECT_FALSE(store.RecoverIfDamaged("saves.txt").has_value());
    EXPECT_EQ(store.Load(levelId, 0), 5);
    EXPECT_FALSE(store.RecoverIfDamaged("missing.txt").has_value());

    // A second damaged file within the same second does not replace the first copy.
    WriteRaw(saves, "second");
    const std::optional<DamagedSaveFile> again = store.RecoverIfDamaged("saves.txt");
    ASSERT_TRUE(again.has_value());
    EXPECT_NE(again->movedTo, report->movedTo);
    EXPECT_EQ(ReadRaw(again->movedTo), "second");
    EXPECT_EQ(ReadRaw(report->movedTo), damaged);
}

TEST_F(SaveFileRecoveryTest, DamagedPreferencesCanBeRecoveredOrWiped) {
    const std::filesystem::path prefsFile = store.Preferences().File().Path();
    WriteRaw(prefsFile, "{oops");
    const std::string message = StorageErrorOf([&] { store.Load("k", 0, prefs); });
    EXPECT_EQ(message.rfind("preferences: ", 0), 0u) << message;
    EXPECT_EQ(ReadRaw(prefsFile), "{oops");

    store.DeleteAllPreferences();
    EXPECT_FALSE(store.Exists("k", prefs));

    WriteRaw(prefsFile, "{oops");
    ASSERT_TRUE(store.Preferences().RecoverIfDamaged().has_value());
    store.Save("k", 2, prefs);
    EXPECT_EQ(store.Load("k", 0, prefs), 2);
}

TEST_F(SaveFileRecoveryTest, StaleTemporaryFilesAreIgnoredAndCleanedUp) {
    store.Save(levelId, 3);
    // Left by a process that no longer runs (no process has the largest id).
    constexpr long gone = 2147483647;
    const std::filesystem::path stale = AtomicFile::TemporaryPath(saves, gone, 1);
    const std::filesystem::path stalePrefs =
        AtomicFile::TemporaryPath(store.Preferences().File().Path(), gone, 2);
    // Being written by a second instance right now: must survive a new store.
    const std::filesystem::path held =
        AtomicFile::TemporaryPath(saves, static_cast<long>(::getpid()), 999999);
    WriteRaw(held, "{\"LastLevelIn");
    WriteRaw(stale, "{\"LastLevelIndex\": {\"type\": \"int\", \"va");
    WriteRaw(stalePrefs, "half a");

    EXPECT_EQ(store.Load(levelId, 0), 3);
    EXPECT_EQ(store.LoadAll("saves.txt").Size(), 1u);

    const SaveStore restarted(dir.Path());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_FALSE(std::filesystem::exists(stalePrefs));
    EXPECT_TRUE(std::filesystem::exists(held));
    EXPECT_EQ(restarted.Load(levelId, 0), 3);

    // Nobody else's temporary file is touched by a write.
    store.Save(levelId, 4);
    EXPECT_TRUE(std::filesystem::exists(held));
    EXPECT_EQ(store.Load(levelId, 0), 4);
}

TEST_F(SaveFileRecoveryTest, OversizedFileIsRefusedAndCanBeMovedAside) {
    std::filesystem::create_directories(dir.Path());
    {
        std::ofstream out(saves, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(16 << 20) + 1);
        out.put(' ');
    }
    EXPECT_THROW(store.Load(levelId, 0), StorageError);
    const std::optional<DamagedSaveFile> report = store.RecoverIfDamaged("saves.txt");
    ASSERT_TRUE(report.has_value());
    EXPECT_NE(report->error.find("more than the"), std::string::npos) << report->error;
    EXPECT_EQ(store.Load(levelId, 0), 0);
}

}  // namespace
