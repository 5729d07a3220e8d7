#pragma once
// What the game expects of "saves.txt" (the type of every key it reads and a version it knows) and of
// the preferences store (the type of every key it reads). A file that breaks either would fail on every
// launch, or quietly give defaults on every read, so the save service moves it aside at start instead.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/storage/DataSet.h"
#include "engine/storage/SaveValue.h"

namespace Orrery::Source {

class SaveSchema {
  public:
    SaveSchema() = delete;

    struct Key {
        std::string_view tag;
        Engine::SaveValueType type;
    };

    /// Keys of "saves.txt" the game reads, each with the one type it must hold. Add a key here when the
    /// game starts reading it.
    static std::span<const Key> Keys() noexcept;

    /// Why a game whose newest save version is `newestVersion` cannot use `data` (a key of another type,
    /// a version from a newer game), or nothing. The message names the file and the tag.
    static std::optional<std::string> Problem(const Engine::DataSet& data, std::int32_t newestVersion);

    /// Keys of the preferences store the game reads, each with its one type. Add a key here when the
    /// game starts reading it.
    static std::span<const Key> PreferencesKeys() noexcept;
    /// Why the game cannot use the preferences in `data` (a key of another type), or nothing.
    static std::optional<std::string> PreferencesProblem(const Engine::DataSet& data);

  private:
    /// The first key of `keys` that `data` holds with another type, as a message naming file and tag.
    static std::optional<std::string> TypeProblem(const Engine::DataSet& data, std::span<const Key> keys);
};

}  // namespace Orrery::Source
