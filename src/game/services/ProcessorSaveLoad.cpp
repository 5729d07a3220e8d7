/*
 * Brings the local save file up to date at construction and offers whole-file operations on it.
 * Both constructors publish the instance, set the list of migration stages and start up: the file
 * is checked first, then migrated from its stored version. Replacing the local data goes through
 * the same migration again. Each completed migration pass schedules OnLocalDataUpdated through
 * ProcessorDeferredOperation, which must therefore exist before this processor is constructed.
 */
#include "game/services/ProcessorSaveLoad.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/storage/DataSetCodec.h"
#include "game/services/ProcessorDebug.h"
#include "game/services/ProcessorDeferredOperation.h"
#include "game/services/SaveGuard.h"
#include "game/services/SaveLog.h"
#include "game/services/SaveStartCheck.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(ProcessorSaveLoad, "Orrery.Source.ProcessorSaveLoad") {}

Event<> ProcessorSaveLoad::OnLocalDataUpdated;

namespace {

/// Writes every tag of `data` into the save file in one replacement, reporting each tag through `log`.
/// The writer goes with the scope whether or not saving succeeds.
template <class LogLine>
void OverwriteLocal(const DataSet& data, const std::string& prefix, LogLine log) {
    SaveWriter writer = SaveStore::Default().OpenWriter(ProcessorSaveLoad::filenameLocal);
    for (const auto& [tag, value] : data) {
        writer.Write(tag, value);
        log(prefix + "::: Overwrite key " + tag + " with value: " + value.ToString());
    }
    writer.Save();
}

}  // namespace

ProcessorSaveLoad::ProcessorSaveLoad() {
    // Published before StartUp, so code reached during the check or a migration stage can already
    // find this instance.
    _default.Reset(this);
    SetupMigration();
    StartUp();
}

// Takes the given stages in place of the built-in list; the same rule holds, that a stage's index
// is the version it starts from.
ProcessorSaveLoad::ProcessorSaveLoad(std::vector<MigrateStage> stages) {
    _default.Reset(this);
    migrationList = std::move(stages);
    StartUp();
}

void ProcessorSaveLoad::StartUp() {
    // A file this game cannot use as a whole would make every launch fail, and one odd value must not
    // cost the rest: see SaveStartCheck.
    SaveStartCheck::Run(static_cast<std::int32_t>(migrationList.size()));
    TryMigrate();
}

// Addresses a single tag inside the local file: key "coins" gives the file name followed by
// "?tag=coins".
std::string ProcessorSaveLoad::FileIdentifier(std::string_view key) {
    std::string identifier(filenameLocal);
    identifier += "?tag=";
    identifier += key;
    return identifier;
}

bool ProcessorSaveLoad::Exists(std::string_view key) {
    return SaveStore::Default().Exists(FileIdentifier(key));
}

bool ProcessorSaveLoad::ExistsPP(std::string_view key) {
    return SaveStore::Default().Exists(key, PreferencesSettings());
}

// Removes the preferences along with the save file, so settings kept there go too. Values already
// loaded into memory, such as those of AccessSettings, stay until they are loaded again.
void ProcessorSaveLoad::CleanSaves() {
    SaveStore& store = SaveStore::Default();
    store.DeleteFile(filenameLocal);
    store.DeleteAllPreferences();
    ProcessorDebug::Log(DefaultOrNull(), "::: Local saves was deleted!");
}

void ProcessorSaveLoad::SetupMigration() {
    migrationList.clear();
    // Position is meaning here: entry 0 lifts version 0 to 1. Append new stages at the end;
    // inserting or removing one would shift the versions that existing files count by.
    migrationList.push_back(MigrateStage::Member<&ProcessorSaveLoad::MigrateTo1>(this));
}

// Runs the stages from the stored version to the end of the list. With one stage, a file at
// version 0 runs entry 0 and stores 1; a file at 1 runs none. A version beyond the list also runs
// none.
void ProcessorSaveLoad::TryMigrate() {
    ProcessorDebug::Log(this, "Start Migration(Updating save file version).");
    std::int32_t version = SaveGuard::Load(tagVersion, std::int32_t{0});
    ProcessorDebug::Log(this, "Current save file version: " + std::to_string(version) +
                                  "\nLast save file version: " + std::to_string(lastVersion));
    if (version < 0) {
        // No stage lifts a file from below version 0; treat it as the oldest file rather than index out.
        SaveLog::Warning(TagPlace(filenameLocal, tagVersion) + "version " + std::to_string(version) +
                         " is below 0; migrating from version 0");
        version = 0;
    }
    while (version < static_cast<std::int32_t>(migrationList.size())) {
        const bool succeeded = migrationList[static_cast<std::size_t>(version)]();
        ++version;
        if (succeeded) {
            // Said as it is: a version that could not be stored is migrated again at the next start.
            if (SaveGuard::Save(tagVersion, version))
                ProcessorDebug::Log(this,
                                    "Migration to version " + std::to_string(version) + " was successful!");
            else
                ProcessorDebug::Log(this, "Migration to version " + std::to_string(version) +
                                              " ran, but the version could not be stored; the next start "
                                              "migrates again");
        } else {
            ProcessorDebug::Log(this,
                                "Migration to version " + std::to_string(version) + " was NOT successful!");
        }
    }
    // Looked up without assuming it exists, so a wrong layer order ends in an error that names the
    // remedy.
    ProcessorDeferredOperation* deferred = ProcessorDeferredOperation::DefaultOrNull();
    if (!deferred)
        throw EngineError(ToString() +
                          ": no ProcessorDeferredOperation exists to raise OnLocalDataUpdated; add that "
                          "service to the layer before this one");
    // Raised even when no stage ran. It fires on the second tick that sees it, not inside this
    // call, which lets objects created after this processor subscribe first. The lambda captures
    // nothing, so it doesn't depend on this instance.
    deferred->Add([] { OnLocalDataUpdated.Invoke(); }, true);
}

void ProcessorSaveLoad::SaveDataLocal(const DataSet& data) {
    const std::string self = ToString();
    ProcessorDebug::Log(this, self + "::: Overwriting local data start...");
    OverwriteLocal(data, self, [this](const std::string& line) { ProcessorDebug::Log(this, line); });
    ProcessorDebug::Log(this, self + "::: Overwriting local data end!");
    // The data just written may carry an older version tag, so it is migrated like a file found at
    // start; this also schedules the update event.
    TryMigrate();
}

std::vector<std::uint8_t> ProcessorSaveLoad::GameDataToBytes(const DataSet& gameData) {
    return DataSetToBytes(gameData);
}

DataSet ProcessorSaveLoad::BytesToGameData(std::span<const std::uint8_t> gameData) {
    return DataSetFromBytes(gameData, "game data bytes");
}

// Only rewinds the stored version; the stages run again at the next TryMigrate, such as the next
// start or SaveDataLocal.
void ProcessorSaveLoad::TestMigration() {
    Save(tagVersion, std::int32_t{0});
}

// Sends a fresh GUID through the store and both byte conversions; a new value each time means a
// leftover from an earlier run cannot pass for success.
void ProcessorSaveLoad::TestSerialization() {
    const std::string guid = Guid::NewGuid().ToString();
    SaveStore& store = SaveStore::Default();
    store.Save("test.txt?tag=guid", guid);
    const DataSet data = BytesToGameData(GameDataToBytes(store.LoadAll("test.txt")));
    Engine::Log::Info(data.Get<std::string>("guid") == guid ? "Test Success!" : "Test Failed!");
}

// Rewrites the real local file with its own contents, then reads it back and compares each tag by
// its text form. Differences are logged one by one, and the closing line appears whether or not
// there were any.
void ProcessorSaveLoad::TestSyncronization() {
    const DataSet reference = SaveStore::Default().LoadAll(filenameLocal);
    Engine::Log::Info("::: Overwriting local originalData start...");
    OverwriteLocal(reference, "", [](const std::string& line) { Engine::Log::Info(line); });
    Engine::Log::Info("::: Overwriting local originalData end!");
    const DataSet written = SaveStore::Default().LoadAll(filenameLocal);
    for (const auto& [tag, value] : reference) {
        const std::string original = value.ToString();
        const std::string readBack = written.At(tag).ToString();
        if (readBack != original)
            Engine::Log::Error("Key: " + tag + " Original value: " + original + " Writed value: " + readBack);
    }
    Engine::Log::Info("Sync test ended!");
}

}  // namespace Orrery::Source
