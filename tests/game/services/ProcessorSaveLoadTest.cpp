/*
 * Tests the save service against real files in a temporary folder: what it stores, how it
 * migrates, and what it does with files it cannot read or write. Constructing the service does the
 * work: it checks the files, runs the migration stages above the stored version, then queues an
 * announcement that arrives on the deferred service's second tick. Tests therefore prepare the
 * files first, add the service to the layer, and look at the log and the folder afterwards. Store,
 * log memory, guard and update event are static state, so tests reset or unsubscribe what they
 * touch.
 */
#include "game/services/ProcessorSaveLoad.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/app/Runtime.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/storage/DataSetCodec.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/StorageTestSupport.h"
#include "game/services/ProcessorDebug.h"
#include "game/services/ProcessorDeferredOperation.h"
#include "game/services/SaveGuard.h"

using namespace Orrery::Engine;
using Orrery::Source::ProcessorDebug;
using Orrery::Source::ProcessorDeferredOperation;
using Orrery::Source::ProcessorSaveLoad;
using Orrery::Testing::ReadRaw;
using Orrery::Testing::WriteRaw;
using Strings = std::vector<std::string>;

namespace {

const std::string startLine = "Start Migration(Updating save file version).";
// The service logs this as one message with a line break inside. The first number is the stored
// version found at start; the second stays 0 in these expectations, whichever version is stored.
std::string VersionLine(int version) {
    return "Current save file version: " + std::to_string(version) + "\nLast save file version: 0";
}

/// A save service with its own stage list.
class StagedSaveLoad : public ProcessorSaveLoad {
  public:
    // The stage at index i migrates to version i + 1: with three stages, the first leads to
    // version 1 and the last to version 3.
    explicit StagedSaveLoad(std::vector<MigrateStage> stages) : ProcessorSaveLoad(std::move(stages)) {}
};

/// A running layer holding the log service, a save directory of its own, and a count of data-ready
/// announcements.
class SaveLoadBase : public Orrery::Testing::EngineFixture {
  protected:
    // The save directory is set before a save service exists, since that service reads and writes
    // its files while it is constructed. The subscription goes to a static event, which outlives
    // the fixture.
    SaveLoadBase() : layer(StartLayer()) {
        SaveStore::SetSaveDirectory(dir.Path());
        layer.Add<ProcessorDebug>();
        ProcessorSaveLoad::OnLocalDataUpdated += countUpdates;
    }
    // The static event would otherwise call a handler whose captured fixture is gone.
    ~SaveLoadBase() override { ProcessorSaveLoad::OnLocalDataUpdated -= countUpdates; }

    /// The messages the save service logged since the last call, without time stamp and source.
    static Strings TakeMessages() {
        // A line holds time, source and message between these separators, so the text after the
        // marker is the bare message. Lines from another source, or with an empty one, do not
        // match and are left out.
        const std::string marker = " ::: Orrery.Source.ProcessorSaveLoad ::: ";
        Strings messages;
        for (const LogEntry& entry : Log::Memory())
            if (const auto at = entry.line.find(marker); at != std::string::npos)
                messages.push_back(entry.line.substr(at + marker.size()));
        // Clears the whole memory, engine lines included, so a later TakeLines does not see what
        // came before this call.
        Log::ClearMemory();
        return messages;
    }
    /// The engine log's lines since the last call, as written.
    static Strings TakeLines(LogSeverity severity) {
        Strings lines;
        for (const LogEntry& entry : Log::Memory())
            if (entry.severity == severity) lines.push_back(entry.line);
        // Entries of other severities are dropped here too; a test that wants both warnings and
        // errors reads the warnings first.
        Log::ClearMemory();
        return lines;
    }
    DataSet SavesFile() const { return SaveStore::Default().LoadAll("saves.txt"); }

    Orrery::Testing::TempDirectory dir;
    Layer& layer;
    int updates = 0;
    // Kept in a field so that the destructor can remove the same handler that the constructor
    // added.
    Action countUpdates = [this] { ++updates; };
};

class SaveLoadTest : public SaveLoadBase {
  protected:
    // Clears the lines logged while the layer and its services started, so that tests can count
    // entries exactly.
    SaveLoadTest() : deferred(layer.Add<ProcessorDeferredOperation>()) { Log::ClearMemory(); }
    ProcessorDeferredOperation& deferred;
};

// Leaves out the deferred-operation service, which the save service needs for its announcement.
class SaveLoadWithoutDeferredTest : public SaveLoadBase {};

TEST_F(SaveLoadTest, FirstRunMigratesToVersion1AndLaterRunsOnlyReport) {
    // Nothing has been saved yet: asking for a key while there is no file gives false or the
    // default, not an error.
    EXPECT_FALSE(ProcessorSaveLoad::Exists("LastLevelIndex"));
    EXPECT_EQ(ProcessorSaveLoad::Load("LastLevelIndex", 0), 0);

    ProcessorSaveLoad& first = layer.Add<ProcessorSaveLoad>();
    EXPECT_EQ(ProcessorSaveLoad::DefaultOrNull(), &first);
    EXPECT_EQ(TakeMessages(), (Strings{startLine, VersionLine(0), "Migration to version 1 was successful!"}));
    EXPECT_EQ(ProcessorSaveLoad::Load<std::int32_t>("SaveFileVersion"), 1);

    // A second instance stands for the next launch and takes over as the default one. It finds
    // version 1 stored, so no stage is left to run and just the two report lines appear.
    ProcessorSaveLoad& second = layer.Add<ProcessorSaveLoad>();
    EXPECT_EQ(ProcessorSaveLoad::DefaultOrNull(), &second);
    EXPECT_EQ(TakeMessages(), (Strings{startLine, VersionLine(1)}));
    EXPECT_EQ(ProcessorSaveLoad::Load<std::int32_t>("SaveFileVersion"), 1);
    Frames(2);
    EXPECT_EQ(updates, 2) << "every construction announces the data";
}

TEST_F(SaveLoadTest, DataIsAnnouncedOnTheDeferredServicesSecondTick) {
    // Construction only queues the announcement. The first tick does not deliver it and the second
    // does, so code that subscribes right after the construction still hears it.
    layer.Add<ProcessorSaveLoad>();
    EXPECT_EQ(updates, 0);
    deferred.Tick(0.0f);
    EXPECT_EQ(updates, 0);
    deferred.Tick(0.0f);
    EXPECT_EQ(updates, 1);
    Frames(3);
    EXPECT_EQ(updates, 1) << "announced once";
    ProcessorSaveLoad::OnLocalDataUpdated.Invoke();  // the do-nothing handler alone is harmless too
    EXPECT_EQ(updates, 2);
}

TEST_F(SaveLoadTest, SavedValuesSurviveARestartWithTheirTypes) {
    ProcessorSaveLoad::Save("LastLevelIndex", 3);
    ProcessorSaveLoad::Save("Spot", Vec3(1.0f, 2.0f, 3.5f));
    ProcessorSaveLoad::Save("Name", std::string("caf\xc3\xa9"));
    ProcessorSaveLoad::Save("LastLevelIndex", 4);  // replaces
    SaveStore::SetSaveDirectory(dir.Path());       // a new store over the same folder
    EXPECT_EQ(ProcessorSaveLoad::Load("LastLevelIndex", 0), 4);
    EXPECT_EQ(ProcessorSaveLoad::Load("Spot", Vec3()), Vec3(1.0f, 2.0f, 3.5f));
    EXPECT_EQ(ProcessorSaveLoad::Load<std::string>("Name"), "caf\xc3\xa9");
    EXPECT_EQ(SaveStore::Default().Load<std::int32_t>("saves.txt?tag=LastLevelIndex"), 4)
        << "keys are tags of saves.txt";
}

TEST_F(SaveLoadTest, TheSaveFileAndThePreferencesAreSeparate) {
    // Each key is asked of both sides: k is present just in the preferences and j just in the save
    // file, so a lookup that fell through to the other store would return 1 or 2 rather than the
    // default 7.
    ProcessorSaveLoad::SavePP("k", 1);
    ProcessorSaveLoad::Save("j", 2);
    EXPECT_TRUE(ProcessorSaveLoad::ExistsPP("k"));
    EXPECT_FALSE(ProcessorSaveLoad::Exists("k"));
    EXPECT_TRUE(ProcessorSaveLoad::Exists("j"));
    EXPECT_FALSE(ProcessorSaveLoad::ExistsPP("j"));
    EXPECT_EQ(ProcessorSaveLoad::LoadPP("k", 0), 1);
    EXPECT_EQ(ProcessorSaveLoad::LoadPP("j", 7), 7);
    EXPECT_EQ(ProcessorSaveLoad::Load("k", 7), 7);
}

TEST_F(SaveLoadTest, CleanSavesRemovesTheFileAndEveryPreference) {
    layer.Add<ProcessorSaveLoad>();
    ProcessorSaveLoad::Save("LastLevelIndex", 3);
    ProcessorSaveLoad::SavePP("k", 1.5f);
    SaveStore::Default().Save("other", true, Orrery::Testing::PreferencesSettings());  // not through SavePP
    TakeMessages();

    ProcessorSaveLoad::CleanSaves();
    EXPECT_FALSE(SaveStore::Default().FileExists("saves.txt"));
    EXPECT_FALSE(ProcessorSaveLoad::Exists("LastLevelIndex"));
    EXPECT_FALSE(ProcessorSaveLoad::ExistsPP("k"));
    // Covers the key saved without SavePP as well: the preferences are emptied as a whole, not key
    // by key from a list of names.
    EXPECT_TRUE(SaveStore::Default().Preferences().LoadAll().Empty());
    EXPECT_EQ(ProcessorSaveLoad::Load("LastLevelIndex", 9), 9);
    EXPECT_EQ(ProcessorSaveLoad::LoadPP("k", 2.5f), 2.5f);
    EXPECT_EQ(TakeMessages(), (Strings{"::: Local saves was deleted!"}));
}

TEST_F(SaveLoadTest, CleanSavesBeforeAnyInstanceLogsWithoutASource) {
    ProcessorSaveLoad::CleanSaves();
    // With no instance there is no source name, so the field between the separators is empty and
    // TakeMessages would skip the line; the log memory is read directly instead.
    ASSERT_EQ(Log::Memory().size(), 1u);
    EXPECT_TRUE(Log::Memory()[0].line.ends_with(" :::  ::: ::: Local saves was deleted!"))
        << Log::Memory()[0].line;
}

TEST_F(SaveLoadTest, StoreErrorsPropagateUnchanged) {
    // Three cases throw: no file, no such tag, and a value of another type. A default answers for
    // what is missing but not for a wrong type, so a wrongly typed value is not hidden by it.
    EXPECT_THROW(ProcessorSaveLoad::Load<std::int32_t>("Never"), StorageError) << "no file";
    ProcessorSaveLoad::Save("Name", std::string("x"));
    EXPECT_THROW(ProcessorSaveLoad::Load<std::int32_t>("Never"), StorageError) << "no tag";
    EXPECT_EQ(ProcessorSaveLoad::Load("Never", 5), 5);
    EXPECT_THROW(ProcessorSaveLoad::Load<std::int32_t>("Name"), StorageError);
    EXPECT_THROW(ProcessorSaveLoad::Load("Name", 0), StorageError) << "a default does not cover another type";
    ProcessorSaveLoad::SavePP("Pref", 1);
    EXPECT_THROW(ProcessorSaveLoad::LoadPP("Pref", false), StorageError);
}

TEST_F(SaveLoadTest, TestMigrationMakesTheNextConstructionRunEveryStage) {
    layer.Add<ProcessorSaveLoad>();
    // Puts the stored version back to 0, so the next construction migrates as on a first run
    // although data is already present.
    ProcessorSaveLoad::TestMigration();
    EXPECT_EQ(ProcessorSaveLoad::Load<std::int32_t>("SaveFileVersion"), 0);
    TakeMessages();
    layer.Add<ProcessorSaveLoad>();
    EXPECT_EQ(TakeMessages(), (Strings{startLine, VersionLine(0), "Migration to version 1 was successful!"}));
    EXPECT_EQ(ProcessorSaveLoad::Load<std::int32_t>("SaveFileVersion"), 1);
}

TEST_F(SaveLoadTest, AFailedStageStoresNothingAndThePassGoesOn) {
    Strings seen;  // the stored version each stage finds
    auto stage = [&](bool result) {
        // Reads with -1 as the default so that a version not yet stored differs from a stored 0.
        // The stage holds a reference to a local vector, which is valid because the stages run
        // inside the Add call below.
        return ProcessorSaveLoad::MigrateStage([&seen, result] {
            seen.push_back(std::to_string(ProcessorSaveLoad::Load("SaveFileVersion", -1)));
            return result;
        });
    };
    // Stage 1 finds no version (-1) and its success stores 1; stage 2 returns false, so stage 3
    // still finds 1; its success stores 3, skipping 2.
    layer.Add<StagedSaveLoad>(std::vector{stage(true), stage(false), stage(true)});
    EXPECT_EQ(seen, (Strings{"-1", "1", "1"})) << "version 2 is never stored";
    EXPECT_EQ(ProcessorSaveLoad::Load<std::int32_t>("SaveFileVersion"), 3);
    EXPECT_EQ(TakeMessages(), (Strings{startLine, VersionLine(0), "Migration to version 1 was successful!",
                                       "Migration to version 2 was NOT successful!",
                                       "Migration to version 3 was successful!"}));
}

TEST_F(SaveLoadTest, AFailingStageStopsThePassWithoutAnnouncing) {
    // Returning false and throwing differ: a false is logged and the pass continues, while an
    // exception leaves the constructor at once. Version 1 from the first stage stays on disk, and
    // nothing is queued because the announcement comes after the migration.
    std::vector<ProcessorSaveLoad::MigrateStage> stages{
        [] { return true; }, []() -> bool { throw StorageError("stage 2 broke"); }};
    EXPECT_THROW(layer.Add<StagedSaveLoad>(stages), StorageError);
    EXPECT_EQ(ProcessorSaveLoad::Load<std::int32_t>("SaveFileVersion"), 1);
    EXPECT_TRUE(deferred.Items().empty());
}

TEST_F(SaveLoadTest, AVersionBelowZeroMigratesFromZero) {
    // The stored version is checked before the migration uses it: -2 is raised to 0 with a logged
    // line, and the pass then starts from there and stores 1.
    ProcessorSaveLoad::Save("SaveFileVersion", -2);
    layer.Add<ProcessorSaveLoad>();
    EXPECT_EQ(ProcessorSaveLoad::Load<std::int32_t>("SaveFileVersion"), 1);
    EXPECT_TRUE(Log::MemoryContains("saves.txt: tag \"SaveFileVersion\": -2 is below 0; kept as 0"));
}

TEST_F(SaveLoadWithoutDeferredTest, ConstructionFailsAfterTheMigration) {
    try {
        layer.Add<ProcessorSaveLoad>();
        // ADD_FAILURE records the failure and goes on, so the stored version is still checked.
        ADD_FAILURE() << "constructed without the deferred-operation service";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("ProcessorDeferredOperation"), std::string::npos) << e.what();
    }
    // The migration runs before the missing service is noticed, so version 1 is on disk even
    // though the construction failed.
    EXPECT_EQ(ProcessorSaveLoad::Load<std::int32_t>("SaveFileVersion"), 1);
}

TEST_F(SaveLoadTest, OverwritingWithNothingChangesNoTagAndAnnouncesAgain) {
    ProcessorSaveLoad& service = layer.Add<ProcessorSaveLoad>();
    ProcessorSaveLoad::Save("LastLevelIndex", 2);
    // Lets the construction's own announcement arrive, so that the counter, set to 0 below, counts
    // what SaveDataLocal causes.
    Frames(2);
    const DataSet before = SavesFile();
    TakeMessages();
    updates = 0;

    // After the overwrite the service goes through the migration step and queues the announcement
    // again, as at construction; with version 1 stored no stage runs.
    service.SaveDataLocal(DataSet());
    EXPECT_EQ(SavesFile(), before);
    EXPECT_EQ(TakeMessages(), (Strings{"Orrery.Source.ProcessorSaveLoad::: Overwriting local data start...",
                                       "Orrery.Source.ProcessorSaveLoad::: Overwriting local data end!",
                                       startLine, VersionLine(1)}));
    // One frame is one tick of the deferred service, so the announcement falls in the second
    // frame.
    Frames(1);
    EXPECT_EQ(updates, 0);
    Frames(1);
    EXPECT_EQ(updates, 1);
}

TEST_F(SaveLoadTest, OverwritingReplacesTheGivenTagsAndKeepsTheOthers) {
    ProcessorSaveLoad& service = layer.Add<ProcessorSaveLoad>();
    ProcessorSaveLoad::Save("LastLevelIndex", 2);
    ProcessorSaveLoad::Save("Name", std::string("old"));
    TakeMessages();

    DataSet incoming;
    incoming.Set("Name", "new");
    incoming.Set("Spot", Vec2(1.0f, 2.5f));
    service.SaveDataLocal(incoming);

    // SaveFileVersion comes from the construction and LastLevelIndex from the earlier save;
    // neither is in the incoming set, so both must survive.
    DataSet expected;
    expected.Set("SaveFileVersion", 1);
    expected.Set("LastLevelIndex", 2);
    expected.Set("Name", "new");
    expected.Set("Spot", Vec2(1.0f, 2.5f));
    EXPECT_EQ(SavesFile(), expected);
    const Strings messages = TakeMessages();
    // Guards the iterators below, which take the messages at index 1 and 2, just after the
    // starting line.
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(Strings(messages.begin() + 1, messages.begin() + 3),
              (Strings{"Orrery.Source.ProcessorSaveLoad::: Overwrite key Name with value: new",
                       "Orrery.Source.ProcessorSaveLoad::: Overwrite key Spot with value: (1, 2.5)"}));
}

TEST_F(SaveLoadTest, GameDataRoundTripsThroughBytesAndRefusesOthers) {
    // Covers a negative int, a float with no exact binary form, text outside ASCII, a vector and
    // an id, which must come back equal.
    DataSet data;
    data.Set("Level", -7);
    data.Set("Speed", 0.1f);
    data.Set("Name", "caf\xc3\xa9");
    data.Set("Spot", Vec3(1.0f, 2.0f, 3.25f));
    data.Set("Id", Guid::Parse("00112233-4455-6677-8899-aabbccddeeff"));
    const std::vector<std::uint8_t> bytes = ProcessorSaveLoad::GameDataToBytes(data);
    EXPECT_EQ(ProcessorSaveLoad::BytesToGameData(bytes), data);

    // One byte short and one byte over: decoding has to end exactly where the input does, so
    // leftover bytes are refused as well as missing ones.
    std::vector<std::uint8_t> truncated(bytes.begin(), bytes.end() - 1);
    std::vector<std::uint8_t> trailing = bytes;
    trailing.push_back(0);
    const std::vector<std::uint8_t> hostile[] = {
        {},
        {0xff},
        truncated,
        trailing,
        {0xbb, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},  // a map claiming 2^64 entries
    };
    for (const auto& input : hostile)
        EXPECT_THROW(ProcessorSaveLoad::BytesToGameData(input), StorageError) << input.size() << " bytes";
}

TEST_F(SaveLoadTest, SelfTestsLogToTheEngineLogInEveryBuild) {
    // Shows that these log lines do not depend on development mode. The flag is global, so the
    // last line of the test puts it back.
    Runtime::SetDevelopmentBuild(false);
    ProcessorSaveLoad::TestSerialization();
    EXPECT_EQ(TakeLines(LogSeverity::Info), (Strings{"Test Success!"}));
    EXPECT_TRUE(Guid::TryParse(SaveStore::Default().Load<std::string>("test.txt?tag=guid")));

    EXPECT_THROW(ProcessorSaveLoad::TestSyncronization(), StorageError) << "saves.txt is required";
    ProcessorSaveLoad::Save("LastLevelIndex", 3);
    ProcessorSaveLoad::Save("Speed", 0.1f);
    // The raw bytes are compared after the run: the self-test goes over each key with its own
    // value, so the file must come out identical.
    const std::string file = ReadRaw(dir.Path() / "saves.txt");
    Log::ClearMemory();
    ProcessorSaveLoad::TestSyncronization();
    EXPECT_EQ(
        TakeLines(LogSeverity::Info),
        (Strings{"::: Overwriting local originalData start...",
                 "::: Overwrite key LastLevelIndex with value: 3", "::: Overwrite key Speed with value: 0.1",
                 "::: Overwriting local originalData end!", "Sync test ended!"}));
    EXPECT_EQ(ReadRaw(dir.Path() / "saves.txt"), file);
    Runtime::SetDevelopmentBuild(true);
}

/// A file the start-up checks meet: how to make it, and the part of the error expected ("" for none).
struct UnusableFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* error;
};

/// Makes the file with `text` in it.
std::function<void(const std::filesystem::path&)> Text(const std::string& text) {
    // Captures the text by value, since the maker is called after this function has returned.
    return [text](const std::filesystem::path& path) { WriteRaw(path, text); };
}

/// Makes a directory under the file's name.
void Directory(const std::filesystem::path& path) {
    // The inner entry makes the directory non-empty, so a plain remove of it would fail, while a
    // rename or remove_all still works.
    std::filesystem::create_directories(path / "x");
}

/// Makes a FIFO under the file's name (a blocking open of it would hang).
void Fifo(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    // mkfifo creates the last path component alone, hence the folder first. A failed assertion
    // returns from this helper, not from the calling test.
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
}

/// Where a start-up check moved the file `name` of `folder` ("<name>.corrupt-<time>"); empty when nowhere.
std::filesystem::path MovedAside(const std::filesystem::path& folder, const std::string& name) {
    // Returns the first match in an unspecified order, so callers delete the moved file before
    // they make the next one.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(name + ".corrupt-")) return entry.path();
    return {};
}

TEST_F(SaveLoadTest, ADamagedSaveFileIsMovedAsideAndTheGameGoesOn) {
    // Three kinds of damage: no JSON, JSON that is not an object, and an object cut off before its
    // last brace.
    const std::string damagedFiles[] = {"not json at all", "[]",
                                        R"({"SaveFileVersion": {"type": "int", "value": 1})"};
    for (const std::string& damaged : damagedFiles) {
        WriteRaw(dir.Path() / "saves.txt", damaged);
        // The construction moves the file, logs one error and then migrates as on a first run,
        // which is why a new file with version 1 stands in its place.
        EXPECT_NO_THROW(layer.Add<ProcessorSaveLoad>()) << damaged;

        const std::filesystem::path movedTo = MovedAside(dir.Path(), "saves.txt");
        ASSERT_FALSE(movedTo.empty()) << damaged;
        EXPECT_EQ(ReadRaw(movedTo), damaged) << "nothing is lost";
        const Strings errors = TakeLines(LogSeverity::Error);
        ASSERT_EQ(errors.size(), 1u) << damaged;
        EXPECT_NE(errors[0].find("\"saves.txt\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("(saves.txt: "), std::string::npos) << "the store's error: " << errors[0];
        EXPECT_NE(errors[0].find(movedTo.string()), std::string::npos) << errors[0];

        DataSet fresh;
        fresh.Set("SaveFileVersion", 1);
        EXPECT_EQ(SavesFile(), fresh) << "an empty file, migrated";
        // Leaves one moved file at a time, so MovedAside finds the one of the current case.
        std::filesystem::remove(movedTo);
    }
    Frames(2);
    // One announcement for each of the three constructions; a damaged file does not hold it back.
    EXPECT_EQ(updates, 3);
}

/// Makes a symbolic link to itself under the file's name (every open of it fails).
void LinkToItself(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    // The target is the bare file name, which resolves inside the link's own folder and so leads
    // back to the link.
    std::filesystem::create_symlink(path.filename(), path);
}

// Whatever that is not a save file sits under the name, the next launch starts fresh with what was there
// kept aside: a directory, a FIFO (whose blocking open would hang start-up), a link to itself.
TEST_F(SaveLoadTest, AnUnusableSaveIsMovedAsideAndTheGameStartsFresh) {
    const UnusableFile cases[] = {
        {"directory", Directory, "is not a regular file"},
        {"fifo", Fifo, "is not a regular file"},
        {"link to itself", LinkToItself, "is a symbolic link that loops"},
    };
    const std::filesystem::path saves = dir.Path() / "saves.txt";
    for (const auto& c : cases) {
        c.make(saves);
        EXPECT_NO_THROW(layer.Add<ProcessorSaveLoad>()) << c.name;
        const std::filesystem::path movedTo = MovedAside(dir.Path(), "saves.txt");
        ASSERT_FALSE(movedTo.empty()) << c.name;
        const Strings errors = TakeLines(LogSeverity::Error);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.name << ": " << errors[0];
        DataSet fresh;
        fresh.Set("SaveFileVersion", 1);
        EXPECT_EQ(SavesFile(), fresh) << c.name;
        std::filesystem::remove_all(movedTo);
        // The migration has written a regular file under the name; it has to go, or the next maker
        // would find the name taken.
        std::filesystem::remove(saves);
    }
}

// Preferences the game cannot read at all (not JSON, not a regular file) are moved aside at start with
// one error, and the game starts with the default settings; sound preferences, with keys of other
// components among them, are left as they are.
TEST_F(SaveLoadTest, UnusablePreferencesAreMovedAsideAndTheDefaultsApply) {
    const UnusableFile cases[] = {
        {"not json", Text("{\"SoundVolume\": {\"type\": \"float\""), "preferences: "},
        {"directory", Directory, "is not a regular file"},
        {"fifo", Fifo, "is not a regular file"},
        {"sound",
         Text(R"({"SoundVolume": {"type": "float", "value": 0.5}, "Other": {"type": "int", "value": 2}})"),
         ""},
    };
    const std::filesystem::path folder = PreferencesStore::FolderIn(dir.Path());
    const std::filesystem::path prefs = folder / "preferences.json";
    for (const auto& c : cases) {
        c.make(prefs);
        EXPECT_NO_THROW(layer.Add<ProcessorSaveLoad>()) << c.name;
        const Strings errors = TakeLines(LogSeverity::Error);
        const std::filesystem::path movedTo = MovedAside(folder, "preferences.json");
        if (*c.error == '\0') {
            // The sound file stays in place: 0.5 and 2 are read instead of the defaults 1.0 and 0
            // passed to the calls.
            EXPECT_TRUE(errors.empty()) << c.name;
            EXPECT_TRUE(movedTo.empty()) << c.name;
            EXPECT_EQ(Orrery::Source::SaveGuard::LoadPP("SoundVolume", 1.0f), 0.5f);
            EXPECT_EQ(Orrery::Source::SaveGuard::LoadPP<std::int32_t>("Other", 0), 2);
            continue;
        }
        ASSERT_FALSE(movedTo.empty()) << c.name;
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find("the preferences could not be read"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.name << ": " << errors[0];
        EXPECT_NE(errors[0].find(movedTo.string()), std::string::npos) << errors[0];
        // No new preferences file is written in its place; the settings below come from the
        // defaults passed to the reads.
        EXPECT_FALSE(std::filesystem::exists(prefs)) << c.name;
        EXPECT_EQ(Orrery::Source::SaveGuard::LoadPP("SoundVolume", 1.0f), 1.0f) << c.name;
        EXPECT_EQ(Orrery::Source::SaveGuard::LoadPP<std::string>("Language", "default"), "default") << c.name;
        EXPECT_TRUE(TakeLines(LogSeverity::Error).empty()) << "the defaults come without further errors";
        std::filesystem::remove_all(movedTo);
    }
}

// A save folder that cannot be written (a full disk, a file in the way) never stops the game: the
// service starts, each failing run of saves is logged once, and a later save that works clears it.
TEST_F(SaveLoadTest, AFolderThatCannotBeWrittenIsNotFatal) {
    // A regular file in the place of a parent folder makes creating anything below it fail, even
    // for a user whom permission bits would not stop.
    const std::filesystem::path blocker = dir.Path() / "blocker";
    WriteRaw(blocker, "a file where the save folder should be");
    SaveStore::SetSaveDirectory(blocker / "saves");
    Orrery::Source::SaveGuard::Reset();
    std::vector<bool> changes;
    // Held in a variable so that the last line can remove it: the event is static and the handler
    // captures a local vector.
    const Orrery::Engine::Event<bool>::Handler record = [&](bool failing) { changes.push_back(failing); };
    Orrery::Source::SaveGuard::OnFailingChanged() += record;

    // Storing the migrated version already fails here, which sets the failing state without an
    // exception. The guarded save below fails as well and returns false instead of throwing.
    EXPECT_NO_THROW(layer.Add<ProcessorSaveLoad>());
    EXPECT_TRUE(Orrery::Source::SaveGuard::Failing());
    EXPECT_FALSE(Orrery::Source::SaveGuard::Save<std::int32_t>("LastLevelIndex", 2));
    EXPECT_EQ(Orrery::Source::SaveGuard::Load<std::int32_t>("LastLevelIndex", 0), 0);
    EXPECT_EQ(TakeLines(LogSeverity::Error).size(), 1u) << "one error for the whole run of failures";

    // With the blocking file gone the folder can be made, and one successful save ends the run of
    // failures.
    std::filesystem::remove(blocker);
    EXPECT_TRUE(Orrery::Source::SaveGuard::Save<std::int32_t>("LastLevelIndex", 2));
    EXPECT_FALSE(Orrery::Source::SaveGuard::Failing());
    EXPECT_EQ(ProcessorSaveLoad::Load<std::int32_t>("LastLevelIndex"), 2);
    // The event fires on a change of state, not on each failure.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    Orrery::Source::SaveGuard::OnFailingChanged() -= record;
}

// A run with saving off (another instance holds the save folder) says so once, shows the notice from
// the start and tries no write, whatever the game saves; the next game scene saves again.
TEST_F(SaveLoadTest, SavingTurnedOffTriesNoWriteAndSaysSoOnce) {
    using Orrery::Source::SaveGuard;
    SaveGuard::Reset();
    layer.Add<ProcessorSaveLoad>();
    // The bytes after the first migration; the refused saves must leave them alone.
    const std::string before = ReadRaw(dir.Path() / "saves.txt");
    Log::ClearMemory();
    std::vector<bool> changes;
    const Orrery::Engine::Event<bool>::Handler record = [&](bool failing) { changes.push_back(failing); };
    SaveGuard::OnFailingChanged() += record;

    SaveGuard::TurnSavingOff("the folder is in use");
    SaveGuard::TurnSavingOff("the folder is in use");
    EXPECT_TRUE(SaveGuard::Failing());
    EXPECT_TRUE(SaveGuard::SavingOff());
    EXPECT_FALSE(SaveGuard::Save<std::int32_t>("LastLevelIndex", 5));
    EXPECT_FALSE(SaveGuard::SavePP<float>("SoundVolume", 0.5f));
    EXPECT_EQ(ReadRaw(dir.Path() / "saves.txt"), before);
    EXPECT_FALSE(std::filesystem::exists(PreferencesStore::FolderIn(dir.Path()) / "preferences.json"));
    const Strings errors = TakeLines(LogSeverity::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].ends_with(" ::: Orrery.Source.ProcessorSaveLoad ::: the folder is in use"))
        << "with the time and source of the game's lines: " << errors[0];
    EXPECT_EQ(changes, std::vector<bool>{true});

    // The same save as above now succeeds without a new store, so Reset alone lifts the block.
    SaveGuard::Reset();
    EXPECT_TRUE(SaveGuard::Save<std::int32_t>("LastLevelIndex", 5));
    EXPECT_EQ(ProcessorSaveLoad::Load<std::int32_t>("LastLevelIndex"), 5);
    SaveGuard::OnFailingChanged() -= record;
}

// Saving handed back (the other instance is gone) writes again, through the guard and the store
// alike, and hides the notice.
TEST_F(SaveLoadTest, SavingTurnedBackOnWritesAgain) {
    using Orrery::Source::SaveGuard;
    SaveGuard::Reset();
    layer.Add<ProcessorSaveLoad>();
    std::vector<bool> changes;
    const Orrery::Engine::Event<bool>::Handler record = [&](bool failing) { changes.push_back(failing); };
    SaveGuard::OnFailingChanged() += record;

    SaveGuard::TurnSavingOff("another tab saves the progress");
    EXPECT_THROW(SaveStore::Default().Save("saves.txt?tag=LastLevelIndex", 4), StorageError)
        << "the store refuses writes that bypass the guard";
    // Called twice as well; the events recorded below still hold one true and one false.
    SaveGuard::TurnSavingOn();
    SaveGuard::TurnSavingOn();
    EXPECT_FALSE(SaveGuard::SavingOff());
    EXPECT_FALSE(SaveGuard::Failing());
    EXPECT_TRUE(SaveGuard::Save<std::int32_t>("LastLevelIndex", 4));
    EXPECT_EQ(ProcessorSaveLoad::Load<std::int32_t>("LastLevelIndex"), 4);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    SaveGuard::OnFailingChanged() -= record;
}

// Storage behind the save folder that fails (a browser's quota, a blocked database) keeps the notice up
// while the writes into the folder itself succeed: only the storage's own success clears it. Each
// source of failure clears on its own, and one error line marks a whole run of storage failures.
TEST_F(SaveLoadTest, StorageFailuresKeepTheNoticeUntilTheStorageWorks) {
    using Orrery::Source::SaveGuard;
    SaveGuard::Reset();
    layer.Add<ProcessorSaveLoad>();
    Log::ClearMemory();
    std::vector<bool> changes;
    const Orrery::Engine::Event<bool>::Handler record = [&](bool failing) { changes.push_back(failing); };
    SaveGuard::OnFailingChanged() += record;

    SaveGuard::ReportStorageFailure("QuotaExceededError");
    SaveGuard::ReportStorageFailure("QuotaExceededError");
    EXPECT_EQ(TakeLines(LogSeverity::Error).size(), 1u) << "one error for the whole run of failures";
    EXPECT_TRUE(SaveGuard::Save<std::int32_t>("LastLevelIndex", 3)) << "the folder itself takes the write";
    EXPECT_TRUE(SaveGuard::Failing()) << "but the progress is not stored yet";

    // Two sources of failure now overlap. Storage succeeds while saving is off, then saving
    // returns while storage fails: the notice stays up both times, and it goes down once neither
    // is left.
    SaveGuard::TurnSavingOff("another tab saves the progress");
    SaveGuard::ReportStorageSuccess();
    EXPECT_TRUE(SaveGuard::Failing()) << "saving is still off";
    SaveGuard::ReportStorageFailure("QuotaExceededError");
    SaveGuard::TurnSavingOn();
    EXPECT_TRUE(SaveGuard::Failing()) << "the storage still fails";
    SaveGuard::ReportStorageSuccess();
    EXPECT_FALSE(SaveGuard::Failing());
    // The overlap counts as one stretch of failure, so no event comes between the first failure
    // and the last recovery.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    SaveGuard::OnFailingChanged() -= record;
}

/// The save-problem lines (warnings) logged since the last call, as written.
Strings SaveWarnings() {
    // Unlike TakeLines, this leaves the log memory as it is, so it has to be read before a
    // TakeLines call, and clearing is up to the caller.
    Strings lines;
    for (const LogEntry& entry : Log::Memory())
        if (entry.severity == LogSeverity::Warning &&
            entry.line.find(" ::: Orrery.Source.ProcessorSaveLoad ::: ") != std::string::npos)
            lines.push_back(entry.line);
    return lines;
}

/// The files of `folder` whose names start with `name` + ".corrupt-".
std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& folder, const std::string& name) {
    // Collects every match where MovedAside stops at the first, so that a test can assert that
    // exactly one copy was kept.
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(name + ".corrupt-")) kept.push_back(entry.path());
    return kept;
}

/// One odd value among sound ones, and what the start-up check makes of it.
struct OddValue {
    const char* name;
    /// The odd entry, as it stands in the file.
    const char* entry;
    // The key inside the entry; it builds the start of the expected warning and looks up the value
    // left after the repair.
    const char* tag;
    /// What its one warning says, after the file and the tag.
    const char* line;
    /// The value the tag holds afterwards; nothing when it was removed (the game reads its default).
    std::optional<SaveValue> after;
};

// One odd value costs that value only: it gets its default or its clamp with one warning, every other key
// loads (the level index, a won level's time and stars), and the original file is kept aside once.
TEST_F(SaveLoadTest, OneOddValueInTheSaveCostsOnlyItself) {
    // Three outcomes. A value stored with a type other than the one read, or one that does not fit
    // its type (2.5 as an int, 1e308 beyond a float's limit of about 3.4e38), is removed. A count
    // outside its range is clamped: 0 unlocked levels becomes 1, 7 stars becomes 3. A best time
    // below 0 is removed, not raised to 0. NaN and Infinity are not JSON numbers, yet they too
    // cost their own tag and not the file.
    const OddValue cases[] = {
        {"unlocked as text", R"("LevelsUnlocked": {"type": "string", "value": "5"})", "LevelsUnlocked",
         "stored as string, read as int; removed, so the game goes on with its default", std::nullopt},
        {"unlocked as a float", R"("LevelsUnlocked": {"type": "float", "value": 4})", "LevelsUnlocked",
         "stored as float, read as int; removed", std::nullopt},
        {"unlocked 1e300", R"("LevelsUnlocked": {"type": "int", "value": 1e300})", "LevelsUnlocked",
         "value does not match type \"int\"", std::nullopt},
        {"unlocked 2^63", R"("LevelsUnlocked": {"type": "int", "value": 9223372036854775808})",
         "LevelsUnlocked", "value does not match type \"int\"", std::nullopt},
        {"unlocked 2.5", R"("LevelsUnlocked": {"type": "int", "value": 2.5})", "LevelsUnlocked",
         "value does not match type \"int\"", std::nullopt},
        {"unlocked 0", R"("LevelsUnlocked": {"type": "int", "value": 0})", "LevelsUnlocked",
         "0 is below 1; kept as 1", SaveValue(1)},
        {"best time 1e308", R"("LevelBestTime3": {"type": "float", "value": 1e308})", "LevelBestTime3",
         "value does not match type \"float\"", std::nullopt},
        {"best time NaN", R"("LevelBestTime3": {"type": "float", "value": NaN})", "LevelBestTime3",
         "value does not match type \"float\"", std::nullopt},
        {"best time Infinity", R"("LevelBestTime3": {"type": "float", "value": Infinity})", "LevelBestTime3",
         "value does not match type \"float\"", std::nullopt},
        {"best time below 0", R"("LevelBestTime3": {"type": "float", "value": -1})", "LevelBestTime3",
         "-1 is below 0; removed", std::nullopt},
        {"stars 7", R"("LevelStars2": {"type": "int", "value": 7})", "LevelStars2", "7 is above 3; kept as 3",
         SaveValue(3)},
        {"unknown type", R"("LevelStars2": {"type": "int64", "value": 7})", "LevelStars2",
         "unknown type \"int64\"", std::nullopt},
    };
    const std::filesystem::path saves = dir.Path() / "saves.txt";
    for (const OddValue& c : cases) {
        // Sound values stand on both sides of the odd one, so a reader that stopped at it would
        // lose LevelStars1.
        const std::string original =
            R"({"SaveFileVersion": {"type": "int", "value": 1}, "LastLevelIndex": {"type": "int", "value": 2},)"
            R"( "LevelBestTime1": {"type": "float", "value": 12.5}, )" +
            std::string(c.entry) + R"(, "LevelStars1": {"type": "int", "value": 3}})";
        WriteRaw(saves, original);
        Log::ClearMemory();
        EXPECT_NO_THROW(layer.Add<ProcessorSaveLoad>()) << c.name;

        const Strings warnings = SaveWarnings();
        ASSERT_EQ(warnings.size(), 2u) << c.name << ": one line for the value, one for the file";
        EXPECT_NE(warnings[0].find(std::string("saves.txt: tag \"") + c.tag + "\": "), std::string::npos)
            << c.name << ": " << warnings[0];
        EXPECT_NE(warnings[0].find(c.line), std::string::npos) << c.name << ": " << warnings[0];
        const std::vector<std::filesystem::path> kept = KeptAside(dir.Path(), "saves.txt");
        ASSERT_EQ(kept.size(), 1u) << c.name;
        EXPECT_EQ(ReadRaw(kept[0]), original) << c.name << ": the original is kept";
        EXPECT_NE(warnings[1].find("1 value could not be used as stored"), std::string::npos) << warnings[1];
        EXPECT_NE(warnings[1].find(kept[0].string()), std::string::npos) << warnings[1];
        // This call also empties the log memory, so the warnings read after the second
        // construction are its own.
        EXPECT_TRUE(TakeLines(LogSeverity::Error).empty()) << c.name;

        const DataSet data = SavesFile();
        EXPECT_EQ(data.Get<std::int32_t>("SaveFileVersion"), 1) << c.name;
        EXPECT_EQ(data.Get<std::int32_t>("LastLevelIndex"), 2) << c.name;
        EXPECT_EQ(data.Get<float>("LevelBestTime1"), 12.5f) << c.name;
        EXPECT_EQ(data.Get<std::int32_t>("LevelStars1"), 3) << c.name;
        // Either the clamped value is stored back or the tag is gone from the file.
        if (c.after)
            EXPECT_EQ(data.At(c.tag), *c.after) << c.name;
        else
            EXPECT_FALSE(data.Contains(c.tag)) << c.name;

        // The repair was written to disk, so a second start finds nothing odd and keeps no second
        // copy.
        layer.Add<ProcessorSaveLoad>();
        EXPECT_TRUE(SaveWarnings().empty()) << c.name << ": repaired once";
        EXPECT_EQ(KeptAside(dir.Path(), "saves.txt").size(), 1u) << c.name;
        std::filesystem::remove(kept[0]);
    }
}

// The same for the preferences: one wrongly typed or out-of-range setting goes back to its default or
// its clamp, and every other key stays.
TEST_F(SaveLoadTest, OneOddPreferenceCostsOnlyItself) {
    // The volume's range is 0 to 1, so 7 becomes 1 and -0.5 becomes 0. A wrong type or NaN leaves
    // nothing to clamp, and the key is removed.
    const OddValue cases[] = {
        {"volume as text", R"("SoundVolume": {"type": "string", "value": "loud"})", "SoundVolume",
         "stored as string, read as float; removed", std::nullopt},
        {"volume 7", R"("SoundVolume": {"type": "float", "value": 7})", "SoundVolume",
         "7 is above 1; kept as 1", SaveValue(1.0f)},
        {"volume below 0", R"("SoundVolume": {"type": "float", "value": -0.5})", "SoundVolume",
         "-0.5 is below 0; kept as 0", SaveValue(0.0f)},
        {"volume NaN", R"("SoundVolume": {"type": "float", "value": NaN})", "SoundVolume",
         "value does not match type \"float\"", std::nullopt},
        {"language as a number", R"("Language": {"type": "int", "value": 1})", "Language",
         "stored as int, read as string", std::nullopt},
        {"tutorial flag as a number", R"("TutorialDragDone": {"type": "int", "value": 1})",
         "TutorialDragDone", "stored as int, read as bool", std::nullopt},
    };
    const std::filesystem::path folder = PreferencesStore::FolderIn(dir.Path());
    for (const OddValue& c : cases) {
        const std::string original =
            std::string("{") + c.entry + R"(, "Other": {"type": "int", "value": 2}})";
        WriteRaw(folder / "preferences.json", original);
        Log::ClearMemory();
        EXPECT_NO_THROW(layer.Add<ProcessorSaveLoad>()) << c.name;
        const Strings warnings = SaveWarnings();
        ASSERT_EQ(warnings.size(), 2u) << c.name;
        EXPECT_NE(warnings[0].find(std::string("preferences: tag \"") + c.tag + "\": "), std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find(c.line), std::string::npos) << c.name << ": " << warnings[0];
        const std::vector<std::filesystem::path> kept = KeptAside(folder, "preferences.json");
        ASSERT_EQ(kept.size(), 1u) << c.name;
        EXPECT_EQ(ReadRaw(kept[0]), original);
        const DataSet data = SaveStore::Default().Preferences().LoadAll();
        EXPECT_EQ(data.Get<std::int32_t>("Other"), 2) << c.name;
        if (c.after)
            EXPECT_EQ(data.At(c.tag), *c.after) << c.name;
        else
            EXPECT_FALSE(data.Contains(c.tag)) << c.name;
        std::filesystem::remove(kept[0]);
    }
}

// A save from a newer version of the game runs no stage and is never moved aside; the keys this version
// does not know stay in it as the game saves.
TEST_F(SaveLoadTest, ASaveFromANewerVersionIsKeptWithTheKeysThisOneDoesNotKnow) {
    // Version 5 is above the one version known here. NewerThing has a type this version can read,
    // so its value can be carried along when the file is written again.
    const std::string newer =
        R"({"SaveFileVersion": {"type": "int", "value": 5}, "LastLevelIndex": {"type": "int", "value": 2},)"
        R"( "NewerThing": {"type": "vec3", "value": [1, 2, 3]}})";
    WriteRaw(dir.Path() / "saves.txt", newer);
    layer.Add<ProcessorSaveLoad>();
    // The notice comes before the usual report lines, and no migration line follows them.
    EXPECT_EQ(
        TakeMessages(),
        (Strings{"saves.txt comes from a newer version of the game (version 5; this one knows versions up "
                 "to 1); it is kept as it is, with the keys this version does not know",
                 startLine, VersionLine(5)}))
        << "no stage runs";
    EXPECT_TRUE(KeptAside(dir.Path(), "saves.txt").empty());
    EXPECT_EQ(Orrery::Source::SaveGuard::Load<std::int32_t>("LastLevelIndex", 0), 2);
    // The save goes into the newer file and leaves its version at 5; lowering it to 1 would make
    // the newer game migrate data that is already migrated.
    EXPECT_TRUE(Orrery::Source::SaveGuard::Save<std::int32_t>("LastLevelIndex", 3));
    const DataSet data = SavesFile();
    EXPECT_EQ(data.Get<std::int32_t>("SaveFileVersion"), 5);
    EXPECT_EQ(data.Get<std::int32_t>("LastLevelIndex"), 3);
    EXPECT_EQ(data.Get<Vec3>("NewerThing"), Vec3(1.0f, 2.0f, 3.0f));
}

// A newer save holding what this version cannot keep (a value of a type it does not know, a key it
// reads stored with another type) is left as it is, and this run plays without saving, saying so once.
TEST_F(SaveLoadTest, ANewerSaveThisVersionCannotKeepIsPlayedWithoutSaving) {
    using Orrery::Source::SaveGuard;
    // In a file of the current version both values would be removed and a copy of the file kept.
    // Here a repair would drop data that the newer game understands, so nothing is written.
    const std::string cases[] = {
        R"({"SaveFileVersion": {"type": "int", "value": 5}, "Colour": {"type": "rgba", "value": [1, 2, 3, 4]}})",
        R"({"SaveFileVersion": {"type": "int", "value": 5}, "LevelsUnlocked": {"type": "float", "value": 4.5}})",
    };
    for (const std::string& newer : cases) {
        // Each case starts as a new launch would: a new store over the folder and a guard that has
        // forgotten the case before.
        SaveStore::SetSaveDirectory(dir.Path());
        SaveGuard::Reset();
        WriteRaw(dir.Path() / "saves.txt", newer);
        Log::ClearMemory();
        layer.Add<ProcessorSaveLoad>();
        EXPECT_TRUE(SaveGuard::SavingOff()) << newer;
        const Strings errors = TakeLines(LogSeverity::Error);
        ASSERT_EQ(errors.size(), 1u) << newer;
        EXPECT_NE(errors[0].find("saves.txt comes from a newer version of the game (version 5"),
                  std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find("this one plays without saving its progress"), std::string::npos)
            << errors[0];
        EXPECT_FALSE(SaveGuard::Save<std::int32_t>("LastLevelIndex", 3));
        EXPECT_EQ(ReadRaw(dir.Path() / "saves.txt"), newer) << "not a byte changed";
        EXPECT_TRUE(KeptAside(dir.Path(), "saves.txt").empty());
    }
    // The guard is static; without this, saving would stay off for the tests that run next.
    SaveGuard::Reset();
}

// A migration whose version cannot be stored (another instance holds the folder) says so, rather than
// that it was successful.
TEST_F(SaveLoadTest, AMigrationThatCannotBeStoredDoesNotSayItWasSuccessful) {
    using Orrery::Source::SaveGuard;
    SaveGuard::Reset();
    // Both ways to disk are closed before the service starts: direct writes to the store and saves
    // through the guard.
    SaveStore::Default().RefuseWrites("the folder is in use");
    SaveGuard::TurnSavingOff("the folder is in use");
    Log::ClearMemory();
    layer.Add<ProcessorSaveLoad>();
    EXPECT_EQ(TakeMessages(), (Strings{startLine, VersionLine(0),
                                       "Migration to version 1 ran, but the version could not be stored; the "
                                       "next start migrates again"}));
    // With no file, the next start finds no stored version and begins at 0 again, which is why the
    // stage will run once more.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "saves.txt"));
    SaveGuard::Reset();
}

}  // namespace
