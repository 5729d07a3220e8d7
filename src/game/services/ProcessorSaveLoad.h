#pragma once
// The one place through which the game persists data: typed values under string keys, either as tags of
// the save file "saves.txt" or in the preferences store. Constructing the service brings the save file
// up to the newest version (a list of migration stages, one per version) and announces one frame later,
// through the deferred-operation service, that the local data is ready.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Reflection.h"
#include "engine/framework/Processor.h"
#include "engine/storage/DataSet.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/SaveValue.h"

namespace Orrery::Source {

class ProcessorSaveLoad : public Engine::Processor {
    ORRERY_TYPE(ProcessorSaveLoad, Engine::Processor)

    /// One migration stage: lifts the save file by one version; false when it did not succeed.
    using MigrateStage = Engine::Delegate<bool()>;

    /// The save file.
    static constexpr std::string_view filenameLocal = "saves.txt";
    /// Save-file key holding the file's version (a 32-bit integer; a file without it is at version 0).
    static constexpr std::string_view tagVersion = "SaveFileVersion";
    /// Printed by the migration pass as the last version.
    static constexpr std::int32_t lastVersion = 0;

    /// Checks "saves.txt" and the preferences (SaveStartCheck), then runs the migration pass with the
    /// stage list of SetupMigration. EngineError, after the pass, when no ProcessorDeferredOperation exists.
    ProcessorSaveLoad();
    /// The most recently constructed instance (never cleared; empty before the first).
    static ProcessorSaveLoad& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static ProcessorSaveLoad* DefaultOrNull() noexcept { return _default.Get(); }

    /// Raised one frame after every migration pass. Starts with a do-nothing handler.
    static Engine::Event<> OnLocalDataUpdated;

    // The save file: `key` is a tag of "saves.txt". Errors of the store (a file that cannot be read or
    // written, a tag of another type) propagate unchanged.

    /// Writes `value` under `key`, creating the file or the tag when absent.
    template <Engine::StorableValue T>
    static void Save(std::string_view key, T value) {
        Engine::SaveStore::Default().Save(FileIdentifier(key), std::move(value));
    }
    /// The value of `key` as T; StorageError when the file or the tag is missing.
    template <Engine::StorableValue T>
    static T Load(std::string_view key) {
        return Engine::SaveStore::Default().Load<T>(FileIdentifier(key));
    }
    /// The value of `key` when it exists, else `defaultValue`.
    template <Engine::StorableValue T>
    static T Load(std::string_view key, T defaultValue) {
        return Exists(key) ? Load<T>(key) : defaultValue;
    }
    /// True when "saves.txt" exists and holds `key`.
    static bool Exists(std::string_view key);

    // The preferences store: `key` is the preferences key itself.

    template <Engine::StorableValue T>
    static void SavePP(std::string_view key, T value) {
        Engine::SaveStore::Default().Save(key, std::move(value), PreferencesSettings());
    }
    /// The value under `key` when it exists, else `defaultValue`.
    template <Engine::StorableValue T>
    static T LoadPP(std::string_view key, T defaultValue) {
        return ExistsPP(key) ? Engine::SaveStore::Default().Load<T>(key, PreferencesSettings())
                             : defaultValue;
    }
    static bool ExistsPP(std::string_view key);

    /// The save file "saves.txt" of the store, for reads of many keys at once. Transient: do not keep.
    static Engine::SaveFile SaveFile() { return Engine::SaveStore::Default().File(filenameLocal); }
    /// The file of the preferences store. Transient: do not keep.
    static const Engine::SaveFile& PreferencesFile() {
        return Engine::SaveStore::Default().Preferences().File();
    }

    /// Deletes "saves.txt" and every preferences key (whoever wrote it), then logs that it did.
    static void CleanSaves();

    /// Replaces the stage list with the game's stages (MigrateTo1 only).
    void SetupMigration();
    /// The migration pass: runs every stage from the stored version on, storing each version reached by
    /// a successful stage, then schedules OnLocalDataUpdated. A stage's error propagates.
    void TryMigrate();
    bool MigrateTo1() noexcept { return true; }

    /// Writes every tag of `data` into "saves.txt" in one replacement (the file's other tags stay), then
    /// runs the migration pass. A write error propagates; the pass is then skipped.
    void SaveDataLocal(const Engine::DataSet& data);

    /// A data set as self-describing bytes (CBOR).
    static std::vector<std::uint8_t> GameDataToBytes(const Engine::DataSet& gameData);
    /// Bytes made by GameDataToBytes back as a data set; StorageError for anything else.
    static Engine::DataSet BytesToGameData(std::span<const std::uint8_t> gameData);

    /// Stores version 0, so that the next construction runs every stage again.
    static void TestMigration();
    /// Round-trips a fresh GUID through "test.txt" and the byte form; logs "Test Success!" or "Test Failed!".
    static void TestSerialization();
    /// Rewrites every tag of "saves.txt" with its own value and logs each tag whose value changed.
    /// StorageError when "saves.txt" is missing.
    static void TestSyncronization();

    /// Stage k lifts the file from version k to k + 1.
    std::vector<MigrateStage> migrationList;

  protected:
    /// As the public constructor, with `stages` in place of the game's stage list (for checking the pass).
    explicit ProcessorSaveLoad(std::vector<MigrateStage> stages);

  private:
    /// The construction steps after the stage list is built: the start-up check, then the migration pass.
    void StartUp();
    /// "saves.txt?tag=" followed by `key`, unescaped.
    static std::string FileIdentifier(std::string_view key);
    static Engine::SaveSettings PreferencesSettings() noexcept {
        return Engine::SaveSettings{Engine::SaveLocation::Preferences};
    }

    static inline Engine::Handle<ProcessorSaveLoad> _default;
};

}  // namespace Orrery::Source
