#pragma once
// Saving that never ends the game. A full disk, an unwritable save folder or a save that would be larger
// than the store reads back makes a write fail; the game keeps playing, the first failure of a run of
// failures is logged (not every retry), the player sees a small notice while saving fails, and the next
// save simply tries again. Reads are guarded the same way: a save that cannot be read (changed under
// the game, say) gives the defaults, with one line for a run of failing reads. Saving can also be off
// (another instance of the game holds the save folder, the browser keeps no storage): one error says so, the
// notice stays, and neither this guard nor the save store tries a write, until saving is turned on again (the
// other instance is gone). Where the save folder is only a copy that is stored for good later (the
// browser's in-memory folder), that storing reports here too: the notice shows while it fails, whatever
// the writes into the copy do.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Errors.h"
#include "engine/storage/DataSet.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/SaveValue.h"
#include "game/services/ProcessorSaveLoad.h"

namespace Orrery::Source {

class SaveGuard {
  public:
    SaveGuard() = delete;

    /// ProcessorSaveLoad::Save; false when the store could not write (logged, see above).
    template <Engine::StorableValue T>
    static bool Save(std::string_view key, T value) {
        return Attempt([&] { ProcessorSaveLoad::Save<T>(key, std::move(value)); });
    }
    /// ProcessorSaveLoad::SavePP, guarded the same way.
    template <Engine::StorableValue T>
    static bool SavePP(std::string_view key, T value) {
        return Attempt([&] { ProcessorSaveLoad::SavePP<T>(key, std::move(value)); });
    }
    /// Writes every tag of `values` into "saves.txt" in one write, so that they land together or not at
    /// all; false, as Save, when the store could not write.
    static bool SaveAll(const Engine::DataSet& values);

    /// ProcessorSaveLoad::Load with a default, reading each key on its own: the default, with the error
    /// logged, when the store cannot be read (a folder that cannot be opened, a file changed or damaged
    /// under the game) or the key itself cannot (another type, a value that does not fit its type);
    /// other keys that cannot be read do not matter.
    template <Engine::StorableValue T>
    static T Load(std::string_view key, T defaultValue) {
        return Fallback([&] { return Pick<T>(ProcessorSaveLoad::SaveFile(), key, defaultValue); },
                        defaultValue);
    }
    /// ProcessorSaveLoad::LoadPP, guarded the same way.
    template <Engine::StorableValue T>
    static T LoadPP(std::string_view key, T defaultValue) {
        return Fallback([&] { return Pick<T>(ProcessorSaveLoad::PreferencesFile(), key, defaultValue); },
                        defaultValue);
    }
    /// Every tag of "saves.txt" (one read for many keys); empty, with the error logged as for Load, when
    /// the file is missing or cannot be read.
    static Engine::DataSet LoadAll();
    /// The value of `key` in `data` (from LoadAll) when it holds a T; `defaultValue` when it is missing,
    /// and also, logged as for Load, when it holds another type.
    template <Engine::StorableValue T>
    static T Value(const Engine::DataSet& data, std::string_view key, T defaultValue) {
        const Engine::SaveValue* value = data.Find(key);
        if (!value) return defaultValue;
        if (const T* typed = value->TryGet<T>()) return *typed;
        return Fallback([&]() -> T { return data.Get<T>(key); }, defaultValue);
    }

    /// True while saves are not kept: from a failed write until the next successful one, while saving is
    /// off, and while the storage behind the save folder fails.
    static bool Failing() noexcept { return _writeFailing || _off || _storageFailing; }
    /// Raised with the new state whenever Failing changes.
    static Engine::Event<bool>& OnFailingChanged() noexcept;
    /// Turns saving off: logs `reason` once as an error, Failing is true from now on (the notice shows),
    /// Save and SavePP return false without trying and the default save store refuses every write.
    static void TurnSavingOff(const std::string& reason);
    /// Turns saving on again after TurnSavingOff (the save folder is this instance's now): the store
    /// takes writes and the next save writes.
    static void TurnSavingOn();
    /// True after TurnSavingOff, until TurnSavingOn or Reset.
    static bool SavingOff() noexcept { return _off; }
    /// The storage behind the save folder failed to keep what was saved (`error` says why): Failing is
    /// true until ReportStorageSuccess; the first failure of a run is logged.
    static void ReportStorageFailure(const std::string& error);
    /// The storage behind the save folder holds everything saved so far.
    static void ReportStorageSuccess();
    /// Forgets the state (a new game scene starts with saving assumed to work).
    static void Reset() noexcept;

  private:
    /// The value of `key` in `file`, every other entry read or left out on its own; StorageError when the
    /// file cannot be read at all, or `key` holds another type or a value that cannot be read.
    template <Engine::StorableValue T>
    static T Pick(const Engine::SaveFile& file, std::string_view key, T defaultValue) {
        std::vector<Engine::SkippedEntry> skipped;
        const std::optional<Engine::DataSet> data = file.TryLoadTolerant(skipped);
        if (data && data->Contains(key)) return data->Get<T>(key);
        for (const Engine::SkippedEntry& entry : skipped)
            if (entry.tag == key) throw Engine::StorageError(entry.problem);
        return defaultValue;
    }
    template <class Write>
    static bool Attempt(Write write) {
        if (_off) return false;
        try {
            write();
        } catch (const Engine::StorageError& error) {
            ReportFailure(error.what());
            return false;
        }
        ReportSuccess();
        return true;
    }
    template <class Read, class T>
    static T Fallback(Read read, T defaultValue) {
        try {
            return read();
        } catch (const Engine::StorageError& error) {
            ReportReadFailure(error.what());
            return defaultValue;
        }
    }
    static void ReportFailure(const std::string& error);
    static void ReportSuccess();
    /// Logs a read problem the first time it comes in a run (a level select reads a damaged save dozens
    /// of times; one line says it).
    static void ReportReadFailure(const std::string& error);
    /// Sets one source of failure (the writes, saving off, the storage): logs `line` when it changes,
    /// as an error when it starts failing, and raises OnFailingChanged when Failing changes.
    static void Change(bool& source, bool failing, const std::string& line);

    static inline bool _writeFailing = false;
    static inline bool _off = false;
    static inline bool _storageFailing = false;
};

}  // namespace Orrery::Source
