#pragma once
// What the game expects of "saves.txt": the type of every key it reads and a version it knows. A file
// that breaks either would fail on every launch, so the save service moves it aside at start instead.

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
};

}  // namespace Orrery::Source
