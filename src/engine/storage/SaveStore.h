#pragma once
// The save-file store: typed values under tags in named files of one save directory, and the
// preferences store beside them. Every call goes to disk (nothing is cached), every write is atomic.
//
//   SaveStore::SetSaveDirectory(path);                      // once, by the application
//   auto& store = SaveStore::Default();
//   store.Save("saves.txt?tag=LastLevelIndex", 3);
//   int level = store.Load("saves.txt?tag=LastLevelIndex", 0);
//   SaveSettings prefs; prefs.location = SaveLocation::Preferences;
//   store.Save("volume", 0.5f, prefs);

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/DataSet.h"
#include "engine/storage/PreferencesStore.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/SaveIdentifier.h"
#include "engine/storage/SaveSettings.h"
#include "engine/storage/SaveWriter.h"

namespace Orrery::Engine {

class SaveStore {
  public:
    /// A store over `directory` (created on the first write). Removes temporary files a crash left there.
    explicit SaveStore(std::filesystem::path directory);

    /// The class-wide store; StorageError when SetSaveDirectory was never called. Transient: do not keep
    /// the reference across SetSaveDirectory.
    static SaveStore& Default();
    /// Points the class-wide store at `directory` (the application passes its per-user data path; tests
    /// and the headless runner a temporary folder).
    static void SetSaveDirectory(std::filesystem::path directory);
    static bool HasDefault() noexcept;

    const std::filesystem::path& Directory() const noexcept { return directory_; }

    // Keyed values. With the default settings `identifier` is "file?tag=tag"; with
    // SaveLocation::Preferences it is the preferences key itself. A bad identifier is a StorageError.

    /// Writes `value`, creating the file or the tag when absent and replacing the tag's previous value.
    void Save(std::string_view identifier, SaveValue value, const SaveSettings& settings = {});
    /// The value as T; StorageError naming file and tag when the file or tag is missing, and naming
    /// both types when the tag holds another type.
    template <StorableValue T>
    T Load(std::string_view identifier, const SaveSettings& settings = {}) const {
        std::string tag;
        return Resolve(identifier, settings, tag).Load<T>(tag);
    }
    /// The value as T, or `defaultValue` when the file or tag is missing.
    template <StorableValue T>
    T Load(std::string_view identifier, T defaultValue, const SaveSettings& settings = {}) const {
        std::string tag;
        return Resolve(identifier, settings, tag).Load<T>(tag, std::move(defaultValue));
    }
    /// True when the file (or preferences store) holds the tag.
    bool Exists(std::string_view identifier, const SaveSettings& settings = {}) const;

    // Whole files, by plain file name ("saves.txt").

    /// The file's handle; StorageError when the name would leave the save directory.
    SaveFile File(std::string_view file) const;
    /// True when the file exists.
    bool FileExists(std::string_view file) const { return File(file).IsPresent(); }
    /// Every tag in stored order; StorageError when the file is missing or damaged.
    DataSet LoadAll(std::string_view file) const { return File(file).Load(); }
    /// Removes the file; false when there was none.
    bool DeleteFile(std::string_view file) {
        CheckWritable();
        return File(file).Delete();
    }
    /// A batched writer on the file (see SaveWriter).
    SaveWriter OpenWriter(std::string_view file) const {
        CheckWritable();
        return SaveWriter(File(file));
    }
    /// See SaveFile::RecoverIfDamaged.
    std::optional<DamagedSaveFile> RecoverIfDamaged(std::string_view file,
                                                    const SaveFile::Expectation& expected = {}) {
        CheckWritable();
        return File(file).RecoverIfDamaged(expected);
    }

    /// See SaveFile::CheckAtStart.
    std::optional<SaveFileCheck> CheckAtStart(std::string_view file, const SaveRepairer& repair) {
        CheckWritable();
        return File(file).CheckAtStart(repair);
    }

    // The preferences store.

    const PreferencesStore& Preferences() const noexcept { return preferences_; }
    /// Removes every preferences key.
    void DeleteAllPreferences() {
        CheckWritable();
        preferences_.DeleteAll();
    }
    /// See PreferencesStore::RecoverIfDamaged.
    std::optional<DamagedSaveFile> RecoverPreferencesIfDamaged(const SaveFile::Expectation& expected = {}) {
        CheckWritable();
        return preferences_.RecoverIfDamaged(expected);
    }

    /// See PreferencesStore::CheckAtStart.
    std::optional<SaveFileCheck> CheckPreferencesAtStart(const SaveRepairer& repair) {
        CheckWritable();
        return preferences_.CheckAtStart(repair);
    }

    /// Turns writing off: every write, removal or move above is then a
    /// StorageError with `reason` as its message, and nothing on disk changes; reads go on. For an
    /// instance of the game whose save folder another instance holds (see SaveFolderLock).
    void RefuseWrites(std::string reason) { refusal_ = std::move(reason); }
    /// Takes writes again after RefuseWrites (the folder is this instance's now).
    void AcceptWrites() noexcept { refusal_.clear(); }
    /// False from RefuseWrites until AcceptWrites.
    bool Writable() const noexcept { return refusal_.empty(); }

  private:
    /// The file an identifier addresses, with its tag in `tag`.
    SaveFile Resolve(std::string_view identifier, const SaveSettings& settings, std::string& tag) const;
    /// StorageError with the refusal when writes are refused.
    void CheckWritable() const;

    std::filesystem::path directory_;
    PreferencesStore preferences_;
    std::string refusal_;
};

}  // namespace Orrery::Engine
