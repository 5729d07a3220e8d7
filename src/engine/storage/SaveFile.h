#pragma once
// One keyed save file on disk: typed values under tags, read and written whole (JSON, atomic replace).
// Holds no data between calls: every operation goes to the file, so another SaveFile (or another run
// of the program) on the same path sees every change at once.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/DataSet.h"
#include "engine/storage/DataSetCodec.h"
#include "engine/storage/SaveValue.h"

namespace Orrery::Engine {

/// A damaged file that RecoverIfDamaged moved out of the way.
struct DamagedSaveFile {
    std::string error;              ///< Why the file could not be read (names the file and the place).
    std::filesystem::path movedTo;  ///< Where it is now: "<name>.corrupt-<YYYYMMDDTHHMMSSZ>".
};

/// What the start-up check (SaveFile::CheckAtStart) found in a file and did about it, for the caller
/// to log.
struct SaveFileCheck {
    /// One line for each problem found, naming the file and, for a problem of one entry, the tag.
    std::vector<std::string> problems;
    /// Where the file now is when it was moved aside as a whole, or where a copy of the original is
    /// kept when some of its entries were repaired; empty when the file was left as it was.
    std::filesystem::path keptAt;
    /// True when the whole file was moved aside (the game goes on without it).
    bool movedAside = false;
};

/// What a reader makes of a file's entries at start: it repairs `data` in place (a key of another type
/// removed, a value out of range clamped) and returns one line for each change; with `leaveAsItIs`
/// the file is not touched, whatever was found (a file from a newer game, say). `skipped` holds the
/// entries that could not be decoded at all; they are gone from `data`.
struct SaveRepair {
    std::vector<std::string> changes;
    bool leaveAsItIs = false;
};
using SaveRepairer = std::function<SaveRepair(DataSet& data, const std::vector<SkippedEntry>& skipped)>;

class SaveFile {
  public:
    /// `name` starts every error message ("saves.txt", "preferences"); the file need not exist yet. The
    /// file is never read, and never written, beyond `maxBytes`: one limit for both, so that nothing
    /// written can be refused when it is read back.
    SaveFile(std::filesystem::path path, std::string name, std::size_t maxBytes = MaxSaveDataBytes);

    const std::filesystem::path& Path() const noexcept { return path_; }
    const std::string& Name() const noexcept { return name_; }
    std::size_t MaxBytes() const noexcept { return maxBytes_; }

    /// True when the file exists (its content is not checked).
    bool IsPresent() const;
    /// Every tag in stored order; StorageError when the file is missing, unreadable or damaged.
    DataSet Load() const;
    /// As Load, but nothing when the file is missing.
    std::optional<DataSet> TryLoad() const;
    /// As TryLoad, but an entry that cannot be read is left out (and added to `skipped`) rather than
    /// failing the whole file; StorageError when the file cannot be read as an object of tags at all.
    std::optional<DataSet> TryLoadTolerant(std::vector<SkippedEntry>& skipped) const;
    /// True when the file exists and holds `tag`; StorageError when it exists but cannot be read.
    bool Exists(std::string_view tag) const;

    /// The value of `tag` as T; StorageError when the file or tag is missing or the tag holds another type.
    template <StorableValue T>
    T Load(std::string_view tag) const {
        const std::optional<DataSet> data = TryLoad();
        if (!data) ThrowMissing(tag);
        return data->Get<T>(tag);
    }
    /// The value of `tag` as T, or `defaultValue` when the file or the tag is missing (a tag of another
    /// type, or a damaged file, is still an error).
    template <StorableValue T>
    T Load(std::string_view tag, T defaultValue) const {
        const std::optional<DataSet> data = TryLoad();
        if (!data || !data->Contains(tag)) return defaultValue;
        return data->Get<T>(tag);
    }

    /// Writes `value` under `tag`, keeping every other tag; creates the file when missing.
    void Save(std::string_view tag, SaveValue value) const;
    /// Writes every tag of `changes` in one replacement: tags already in the file get the new value in
    /// their old place, new tags go at the end in `changes`' order, other tags stay as they were.
    void Merge(const DataSet& changes) const;
    /// Replaces the whole file with `data`. Errors about values that cannot be stored name `data`'s
    /// origin; a file that would be larger than MaxBytes is refused, and the old file is then kept.
    void Store(const DataSet& data) const;
    /// Removes the file; false when there was none.
    bool Delete() const;

    /// What a reader of the file expects of it beyond decoding: why `data` cannot be used, or nothing.
    using Expectation = std::function<std::optional<std::string>(const DataSet& data)>;

    /// Start-up check for the save service: when something other than a regular file has the name (a
    /// directory, a FIFO), or the file cannot be decoded, or `expected` refuses what it holds, moves it
    /// aside as "<name>.corrupt-<UTC timestamp>" (nothing is lost; the caller logs the error) so the
    /// game continues with an empty file. Nothing when the file is missing or sound. Errors reading or
    /// moving the file itself propagate.
    std::optional<DamagedSaveFile> RecoverIfDamaged(const Expectation& expected = {}) const;

    /// Start-up check that loses no more than it must. A file that cannot be used as a whole (not a
    /// regular file, a symbolic link that loops, larger than MaxBytes, not a JSON object of tags) is
    /// moved aside as RecoverIfDamaged does. Otherwise every entry is read on its own: entries that
    /// cannot be decoded are left out, `repair` fixes what decodes, and when anything was left out or
    /// changed a copy of the original goes to "<name>.corrupt-<UTC timestamp>" and the repaired data
    /// replaces the file (unless `repair` leaves it as it is). Nothing when the file is missing or sound.
    /// Errors reading, copying or writing the file itself propagate (a failed repair leaves the file as
    /// it was).
    std::optional<SaveFileCheck> CheckAtStart(const SaveRepairer& repair) const;

  private:
    /// The file as a start-up check reads it: its text, or why it cannot be used as a whole.
    struct CheckRead {
        bool present = false;
        std::string text;
        std::string unusable;
    };
    CheckRead ReadForCheck() const;
    /// Renames the file to its "<name>.corrupt-<time>" path and returns that path.
    std::filesystem::path MoveAside() const;
    DataSet Decode(const std::string& text) const;
    [[noreturn]] void ThrowMissing(std::string_view tag) const;

    std::filesystem::path path_;
    std::string name_;
    std::size_t maxBytes_;
};

}  // namespace Orrery::Engine
