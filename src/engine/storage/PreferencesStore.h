#pragma once
// The preferences store: typed values under keys, a name space of its own beside the save files.
// It lives in "<save directory>/.preferences/preferences.json"; save-file names cannot start with ".",
// so no save file can collide with it.

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/storage/SaveFile.h"

namespace Orrery::Engine {

class PreferencesStore {
  public:
    explicit PreferencesStore(const std::filesystem::path& saveDirectory);

    /// The folder that holds the store.
    static std::filesystem::path FolderIn(const std::filesystem::path& saveDirectory);

    void Save(std::string_view key, SaveValue value) const { file_.Save(key, std::move(value)); }
    /// StorageError when the key is missing or holds another type.
    template <StorableValue T>
    T Load(std::string_view key) const {
        return LoadAll().Get<T>(key);
    }
    /// `defaultValue` when the key is missing; a key of another type is still an error.
    template <StorableValue T>
    T Load(std::string_view key, T defaultValue) const {
        return file_.Load<T>(key, std::move(defaultValue));
    }
    bool Exists(std::string_view key) const { return file_.Exists(key); }
    /// Every key in stored order (empty when nothing was ever saved).
    DataSet LoadAll() const { return file_.TryLoad().value_or(DataSet(file_.Name())); }
    /// Removes one key; false when it was not there.
    bool Delete(std::string_view key) const;
    /// Removes every key, whoever wrote it (works on a damaged store too).
    void DeleteAll() const { file_.Delete(); }

    /// See SaveFile::RecoverIfDamaged.
    std::optional<DamagedSaveFile> RecoverIfDamaged(const SaveFile::Expectation& expected = {}) const {
        return file_.RecoverIfDamaged(expected);
    }

    /// See SaveFile::CheckAtStart.
    std::optional<SaveFileCheck> CheckAtStart(const SaveRepairer& repair) const {
        return file_.CheckAtStart(repair);
    }

    /// The file behind the store. Transient: do not keep.
    const SaveFile& File() const noexcept { return file_; }

  private:
    SaveFile file_;
};

}  // namespace Orrery::Engine
