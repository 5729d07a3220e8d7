#pragma once
// Saving that never ends the game. A full disk or an unwritable save folder makes a write fail; the
// game keeps playing, the first failure of a run of failures is logged (not every retry), the player
// sees a small notice while saving fails, and the next save simply tries again.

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
        try {
            ProcessorSaveLoad::Save<T>(key, std::move(value));
        } catch (const Engine::StorageError& error) {
            ReportFailure(error.what());
            return false;
        }
        ReportSuccess();
        return true;
    }

    /// ProcessorSaveLoad::Load with a default; the default, with the error logged, when the store cannot
    /// be read (a folder that cannot be opened, a file the start-up check could not move aside).
    template <Engine::StorableValue T>
    static T Load(std::string_view key, T defaultValue) {
        try {
            return ProcessorSaveLoad::Load<T>(key, defaultValue);
        } catch (const Engine::StorageError& error) {
            Engine::Log::Error(std::string("save: ") + error.what() + "; going on with the default");
            return defaultValue;
        }
    }

    /// True from a failed write until the next successful one.
    static bool Failing() noexcept { return _failing; }
    /// Raised with the new state whenever Failing changes.
    static Engine::Event<bool>& OnFailingChanged() noexcept;
    /// Forgets the state (a new game scene starts with saving assumed to work).
    static void Reset() noexcept { _failing = false; }

  private:
    static void ReportFailure(const std::string& error);
    static void ReportSuccess();

    static inline bool _failing = false;
};

}  // namespace Orrery::Source
