#pragma once
// Saving that never ends the game. A full disk or an unwritable save folder makes a write fail; the
// game keeps playing, the first failure of a run of failures is logged (not every retry), the player
// sees a small notice while saving fails, and the next save simply tries again. Saving can also be
// off (another instance of the game holds the save folder, the browser keeps no storage): one error
// says so, the notice stays, and neither this guard nor the save store tries a write, until saving is
// turned on again (the other instance is gone). Where the save folder is only a copy that is stored
// for good later (the browser's in-memory folder), that storing reports here too: the notice shows
// while it fails, whatever the writes into the copy do.

#include <string>
#include <string_view>

#include "engine/core/Delegate.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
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

    /// ProcessorSaveLoad::Load with a default; the default, with the error logged, when the store cannot
    /// be read (a folder that cannot be opened, a file the start-up check could not move aside, a key of
    /// another type).
    template <Engine::StorableValue T>
    static T Load(std::string_view key, T defaultValue) {
        return Fallback([&] { return ProcessorSaveLoad::Load<T>(key, defaultValue); }, defaultValue);
    }
    /// ProcessorSaveLoad::LoadPP, guarded the same way.
    template <Engine::StorableValue T>
    static T LoadPP(std::string_view key, T defaultValue) {
        return Fallback([&] { return ProcessorSaveLoad::LoadPP<T>(key, defaultValue); }, defaultValue);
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
    static void Reset();

  private:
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
            Engine::Log::Error(std::string("save: ") + error.what() + "; going on with the default");
            return defaultValue;
        }
    }
    static void ReportFailure(const std::string& error);
    static void ReportSuccess();
    /// Sets one source of failure (the writes, saving off, the storage): logs `line` when it changes,
    /// as an error when it starts failing, and raises OnFailingChanged when Failing changes.
    static void Change(bool& source, bool failing, const std::string& line);

    static inline bool _writeFailing = false;
    static inline bool _off = false;
    static inline bool _storageFailing = false;
};

}  // namespace Orrery::Source
