#pragma once
// Saving that never ends the game. A full disk or an unwritable save folder makes a write fail; the
// game keeps playing, the first failure of a run of failures is logged (not every retry), the player
// sees a small notice while saving fails, and the next save simply tries again. Saving can also be
// off for a whole run (another instance of the game holds the save folder): one error says so, the
// notice stays, and no write is tried.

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

    /// True from a failed write until the next successful one.
    static bool Failing() noexcept { return _failing; }
    /// Raised with the new state whenever Failing changes.
    static Engine::Event<bool>& OnFailingChanged() noexcept;
    /// Turns saving off for the rest of the run: logs `reason` once as an error, Failing is true from now
    /// on (the notice shows) and Save and SavePP return false without trying.
    static void TurnSavingOff(const std::string& reason);
    /// True after TurnSavingOff, until Reset.
    static bool SavingOff() noexcept { return _off; }
    /// Forgets the state (a new game scene starts with saving assumed to work).
    static void Reset() noexcept {
        _failing = false;
        _off = false;
    }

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

    static inline bool _failing = false;
    static inline bool _off = false;
};

}  // namespace Orrery::Source
