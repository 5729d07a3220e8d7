/*
 * Drives SaveStore and SaveFile against files that are damaged, oversized, half written or not
 * files at all, and checks both the reported error and what is left on disk. Ordinary loads and
 * saves must throw on such a file and leave its bytes alone; moving it aside is a separate step,
 * taken by RecoverIfDamaged or CheckAtStart. After that step the store counts the file as absent,
 * so defaults load and saving works again. Most tests plant raw bytes with WriteRaw, make the
 * call, then compare with ReadRaw, so the store's own reader is not what vouches for the disk.
 */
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

// The part before "?tag=" picks the file in the save folder and the part after it the entry, so
// this has to agree with the path in `saves`.
const char* const levelId = "saves.txt?tag=LastLevelIndex";
const SaveSettings prefs = Orrery::Testing::PreferencesSettings();

// "saves.txt.corrupt-YYYYMMDDTHHMMSSZ"
bool IsCorruptName(const std::string& name) {
    // The prefix is 18 characters and the stamp 16, so a plain name is 34 long. Checking the
    // length first keeps the indexes in the loop below meaningful.
    const std::string prefix = "saves.txt.corrupt-";
    if (name.size() != prefix.size() + 16 || !name.starts_with(prefix)) return false;
    const std::string stamp = name.substr(prefix.size());
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
        // Index 8 must be 'T' and index 15 'Z'; the other fourteen, 0 to 7 and 9 to 14, must be
        // digits. Only the shape is checked, so a month of 99 would pass.
        if (i == 8 ? stamp[i] != 'T' : i == 15 ? stamp[i] != 'Z' : !digit) return false;
    }
    return true;
}

// Members are initialised in the order they are declared, so `dir` has to stay first: `store` and
// `saves` are both built from its path. It is also destroyed last, after the store that uses it.
class SaveFileRecoveryTest : public ::testing::Test {
  protected:
    Orrery::Testing::TempDirectory dir;
    SaveStore store{dir.Path()};
    std::filesystem::path saves = dir.Path() / "saves.txt";
};

// The inputs fail at different depths: text that does not parse, a document that is valid JSON but
// not an object, and entries whose value has the wrong type or is absent.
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
        // Reads and writes are held to the same rule. A save has to read the file first to keep
        // its other tags, so it meets the damage before it writes; otherwise saving one tag would
        // wipe out what might still be rescued by hand.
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
                // rfind with position 0 can match only at the start, so this tests that the
                // message begins with the file name.
                EXPECT_EQ(std::string(e.what()).rfind("saves.txt: ", 0), 0u) << e.what();
            }
            // Compared after each call rather than once at the end, so a call that rewrites the
            // file is caught before the next one runs.
            EXPECT_EQ(ReadRaw(saves), damaged);
        }
    }
}

TEST_F(SaveFileRecoveryTest, RecoveryMovesADamagedFileAsideAndStartsEmpty) {
    const std::string damaged = "{\"LastLevelIndex\": {\"type\": \"int\", \"value\": 3";
    WriteRaw(saves, damaged);

    // The result carries the read error and the new path; an empty optional means there was
    // nothing to recover.
    const std::optional<DamagedSaveFile> report = store.RecoverIfDamaged("saves.txt");
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->error.rfind("saves.txt: ", 0), 0u) << report->error;
    EXPECT_TRUE(IsCorruptName(report->movedTo.filename().string())) << report->movedTo;
    EXPECT_EQ(report->movedTo.parent_path(), dir.Path());
    // The file is moved, not rewritten: the damaged bytes must be found unchanged under the new
    // name.
    EXPECT_EQ(ReadRaw(report->movedTo), damaged);
    EXPECT_FALSE(std::filesystem::exists(saves));
    // With the file gone this is a first run again, so the default comes back instead of an error.
    EXPECT_EQ(store.Load(levelId, 0), 0);
    store.Save(levelId, 5);
    EXPECT_EQ(store.Load(levelId, 0), 5);

    // A sound file, or none, is left alone.
    EXPECT_FALSE(store.RecoverIfDamaged("saves.txt").has_value());
    EXPECT_EQ(store.Load(levelId, 0), 5);
    EXPECT_FALSE(store.RecoverIfDamaged("missing.txt").has_value());

    // A second damaged file within the same second does not replace the first copy.
    WriteRaw(saves, "second");
    // The stamp counts whole seconds, so two recoveries in quick succession would ask for the same
    // name. The second must pick another one, or the first copy would be lost.
    const std::optional<DamagedSaveFile> again = store.RecoverIfDamaged("saves.txt");
    ASSERT_TRUE(again.has_value());
    EXPECT_NE(again->movedTo, report->movedTo);
    EXPECT_EQ(ReadRaw(again->movedTo), "second");
    EXPECT_EQ(ReadRaw(report->movedTo), damaged);
}

TEST_F(SaveFileRecoveryTest, DamagedPreferencesCanBeRecoveredOrWiped) {
    const std::filesystem::path prefsFile = store.Preferences().File().Path();
    WriteRaw(prefsFile, "{oops");
    // Errors from the preferences store begin with "preferences: " instead of a file name.
    const std::string message = StorageErrorOf([&] { store.Load("k", 0, prefs); });
    EXPECT_EQ(message.rfind("preferences: ", 0), 0u) << message;
    EXPECT_EQ(ReadRaw(prefsFile), "{oops");

    // Wiping has to work without a successful read, since the file is still damaged here and a
    // player must be able to reset it.
    store.DeleteAllPreferences();
    EXPECT_FALSE(store.Exists("k", prefs));

    // Damaged a second time to take the other way out, where the file is moved aside instead of
    // deleted.
    WriteRaw(prefsFile, "{oops");
    ASSERT_TRUE(store.Preferences().RecoverIfDamaged().has_value());
    store.Save("k", 2, prefs);
    EXPECT_EQ(store.Load("k", 0, prefs), 2);
}

TEST_F(SaveFileRecoveryTest, StaleTemporaryFilesAreIgnoredAndCleanedUp) {
    store.Save(levelId, 3);
    // Left by a process that no longer runs (no process has the largest id).
    constexpr long gone = 2147483647;
    // The process id is part of a temporary file's name, and the clean-up goes by whether that
    // process still runs. The last argument tells apart the files of one process.
    const std::filesystem::path stale = AtomicFile::TemporaryPath(saves, gone, 1);
    const std::filesystem::path stalePrefs =
        AtomicFile::TemporaryPath(store.Preferences().File().Path(), gone, 2);
    // Being written by a second instance right now: must survive a new store.
    const std::filesystem::path held =
        AtomicFile::TemporaryPath(saves, static_cast<long>(::getpid()), 999999);
    WriteRaw(held, "{\"LastLevelIn");
    WriteRaw(stale, "{\"LastLevelIndex\": {\"type\": \"int\", \"va");
    WriteRaw(stalePrefs, "half a");

    // Half-written temporaries sit beside the save file but are never read in its place, nor do
    // they add tags to it.
    EXPECT_EQ(store.Load(levelId, 0), 3);
    EXPECT_EQ(store.LoadAll("saves.txt").Size(), 1u);

    // Clean-up happens when a store is constructed. The fixture's store was built before these
    // files were planted, so a second one is needed to trigger it.
    const SaveStore restarted(dir.Path());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_FALSE(std::filesystem::exists(stalePrefs));
    // This test's own process id is in the name and the process is alive, so the file counts as in
    // use.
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
        // Seeking to offset 16777217 and writing one byte gives a file of 16777218 bytes without
        // having to build that much data.
        out.seekp(static_cast<std::streamoff>(16 << 20) + 1);
        out.put(' ');
    }
    EXPECT_THROW(store.Load(levelId, 0), StorageError);
    // The size alone makes the file count as damaged, so it can be moved aside like one that does
    // not parse.
    const std::optional<DamagedSaveFile> report = store.RecoverIfDamaged("saves.txt");
    ASSERT_TRUE(report.has_value());
    EXPECT_NE(report->error.find("more than the"), std::string::npos) << report->error;
    EXPECT_EQ(store.Load(levelId, 0), 0);
}

// The one limit for reading and writing: a file at the limit reads, and a write that would pass it is
// refused with the old file kept, so the next read never meets a file it refuses.
TEST_F(SaveFileRecoveryTest, AFileIsNeverWrittenLargerThanItCanBeRead) {
    // The third argument is the size limit in bytes, set low so that short strings reach it.
    const SaveFile small(saves, "saves.txt", 200);
    DataSet data("saves.txt");
    data.Set("Filler", std::string(100, 'x'));
    small.Store(data);
    const std::string before = ReadRaw(saves);
    // Has to stop the test on failure: the padding below is 200 minus this size in unsigned
    // arithmetic, which would wrap round to a huge count.
    ASSERT_LE(before.size(), 200u);

    // In the one-tag-a-line layout 100 letters make a file of 142 bytes and 200 letters one of
    // 242, so this store is over the limit of 200.
    data.Set("Filler", std::string(200, 'x'));
    const std::string message = StorageErrorOf([&] { small.Store(data); });
    EXPECT_NE(message.find("saves.txt: the file would take"), std::string::npos) << message;
    EXPECT_NE(message.find("more than the 200 a save file may have; it was not written"), std::string::npos)
        << message;
    // Save adds its tag to those already in the file, so the 120 letters count together with the
    // 100 stored before and the total is too large, though the new value alone would fit.
    EXPECT_THROW(small.Save("More", std::string(120, 'y')), StorageError);
    EXPECT_EQ(ReadRaw(saves), before);
    EXPECT_EQ(small.Load().Get<std::string>("Filler"), std::string(100, 'x'));

    // Trailing spaces are valid JSON whitespace, so the padding changes the size and nothing else:
    // 200 bytes must read and 201 must not.
    WriteRaw(saves, before + std::string(200 - before.size(), ' '));
    EXPECT_NO_THROW(small.Load()) << "a file of exactly the limit reads";
    WriteRaw(saves, before + std::string(201 - before.size(), ' '));
    EXPECT_THROW(small.Load(), StorageError);
}

/// Clamps "Level" to 0 or more and removes "Name" when it is not a string, one line for each.
SaveRepair RepairLevelAndName(DataSet& data, const std::vector<SkippedEntry>& /*skipped*/) {
    SaveRepair repair;
    if (const SaveValue* level = data.Find("Level"); level && *level->TryGet<std::int32_t>() < 0) {
        data.Set("Level", 0);
        repair.changes.push_back("Level below 0");
    }
    if (const SaveValue* name = data.Find("Name"); name && name->Type() != SaveValueType::String) {
        data.Remove("Name");
        repair.changes.push_back("Name not a string");
    }
    // An empty list of changes tells the check that these tags were in order. Running the repair
    // on its own result gives that, since Level is then 0 and Name is gone.
    return repair;
}

TEST_F(SaveFileRecoveryTest, TheStartUpCheckRepairsEntriesOnTheirOwnAndKeepsTheOriginalOnce) {
    // Each entry takes a different path: Level is clamped by the repair, Odd is skipped by the
    // reader because 1e300 does not fit an int, Name is removed by the repair, and Kept comes
    // through untouched.
    const std::string original =
        R"({"Level": {"type": "int", "value": -3}, "Odd": {"type": "int", "value": 1e300},)"
        R"( "Name": {"type": "float", "value": 2}, "Kept": {"type": "vec2", "value": [1, 2]}})";
    WriteRaw(saves, original);
    const std::optional<SaveFileCheck> check = store.CheckAtStart("saves.txt", RepairLevelAndName);
    ASSERT_TRUE(check.has_value());
    EXPECT_FALSE(check->movedAside);
    // Entries the reader skipped come first, followed by the repair's own lines in the order it
    // added them.
    ASSERT_EQ(check->problems.size(), 3u);
    EXPECT_EQ(check->problems[0].rfind("saves.txt: tag \"Odd\": value does not match type \"int\"", 0), 0u)
        << check->problems[0];
    EXPECT_EQ(check->problems[1], "Level below 0");
    EXPECT_EQ(check->problems[2], "Name not a string");
    EXPECT_TRUE(IsCorruptName(check->keptAt.filename().string())) << check->keptAt;
    EXPECT_EQ(ReadRaw(check->keptAt), original) << "the original is kept as it was";

    // Odd was dropped by the reader and Name by the repair, so only the clamped Level and Kept
    // remain.
    DataSet repaired;
    repaired.Set("Level", 0);
    repaired.Set("Kept", Vec2(1.0f, 2.0f));
    EXPECT_EQ(store.LoadAll("saves.txt"), repaired);
    EXPECT_FALSE(store.CheckAtStart("saves.txt", RepairLevelAndName).has_value())
        << "sound now: no second copy";
    EXPECT_FALSE(store.CheckAtStart("missing.txt", RepairLevelAndName).has_value());

    // A reader may leave a file as it is, whatever it holds.
    WriteRaw(saves, original);
    // The second field set to true asks for the file to be left alone. The skipped Odd entry is
    // still reported, but no copy is made and `keptAt` stays empty.
    const std::optional<SaveFileCheck> left = store.CheckAtStart("saves.txt", [](DataSet&, const auto&) {
        return SaveRepair{{}, true};
    });
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(left->problems.size(), 1u);
    EXPECT_TRUE(left->keptAt.empty());
    EXPECT_EQ(ReadRaw(saves), original);
}

// What cannot be read entry by entry is moved aside whole, as before: a symbolic link that loops is one.
TEST_F(SaveFileRecoveryTest, TheStartUpCheckMovesAsideWhatCannotBeReadAtAll) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* problem;
    };
    const Case cases[] = {
        {"not json", [&] { WriteRaw(saves, "{\"Level\": "); }, "saves.txt: parse error"},
        {"not an object", [&] { WriteRaw(saves, "[]"); }, "saves.txt: the document is not an object of tags"},
        {"directory", [&] { std::filesystem::create_directories(saves / "x"); }, "is not a regular file"},
        {"link to itself", [&] { std::filesystem::create_symlink(saves, saves); },
         "is a symbolic link that loops"},
    };
    for (const Case& c : cases) {
        // Each case creates something different at the same path, so it relies on the previous
        // round having removed `saves` at its end.
        c.make();
        const std::optional<SaveFileCheck> check = store.CheckAtStart("saves.txt", RepairLevelAndName);
        ASSERT_TRUE(check.has_value()) << c.name;
        EXPECT_TRUE(check->movedAside) << c.name;
        ASSERT_EQ(check->problems.size(), 1u) << c.name;
        EXPECT_NE(check->problems[0].find(c.problem), std::string::npos)
            << c.name << ": " << check->problems[0];
        // Several cases can fall within one second, where a copy needs a name other than the plain
        // stamp, so only the prefix is checked here.
        EXPECT_TRUE(check->keptAt.filename().string().starts_with("saves.txt.corrupt-")) << check->keptAt;
        // symlink_status looks at the link itself. Following a link that loops is an error, so a
        // plain exists on the path could throw instead of answering.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(saves))) << c.name;
        store.Save(levelId, 2);
        EXPECT_EQ(store.Load(levelId, 0), 2) << c.name << ": saving works again";
        std::filesystem::remove(saves);
    }
    // A save folder that is a link to itself cannot be checked at all: an error, nothing moved.
    const std::filesystem::path loop = dir.Path() / "loop";
    std::filesystem::create_directory_symlink(loop, loop);
    // Constructing the store on an unusable folder does not throw; the failure shows at the first
    // call that needs the folder.
    SaveStore looped(loop);
    const std::string message = StorageErrorOf([&] { looped.CheckAtStart("saves.txt", RepairLevelAndName); });
    EXPECT_NE(message.find("saves.txt: cannot check"), std::string::npos) << message;
    EXPECT_THROW(looped.Load(levelId, 0), StorageError);
}

}  // namespace
