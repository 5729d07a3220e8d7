#pragma once
// What the game expects of each key it reads in "saves.txt" and in the preferences store: its one type,
// and for numbers the range the game can use (a count of unlocked levels is at least 1, a volume from 0
// to 1). At start the save service puts a file right key by key against this table, so that one odd
// value costs that value and nothing else (see docs/save-format.md).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/DataSet.h"
#include "engine/storage/SaveValue.h"

namespace Orrery::Source {

class SaveSchema {
  public:
    SaveSchema() = delete;

    /// What becomes of a number outside its key's range.
    enum class OutOfRange : std::uint8_t {
        Clamp,   ///< the nearest value in range is kept
        Remove,  ///< the key is removed, so the game reads its default
    };

    struct Key {
        /// The tag; with `numbered`, the prefix of tags "<prefix><N>" for levels N = 1, 2, ...
        std::string_view tag;
        Engine::SaveValueType type;
        bool numbered = false;
        /// The values the game can use, from `minimum` to `maximum`, for an int or float key with `ranged`.
        bool ranged = false;
        double minimum = 0.0;
        double maximum = 0.0;
        OutOfRange outOfRange = OutOfRange::Clamp;
    };

    /// Keys of "saves.txt" the game reads. Add a key here when the game starts reading it.
    static std::span<const Key> Keys() noexcept;
    /// Keys of the preferences store the game reads. Add a key here when the game starts reading it.
    static std::span<const Key> PreferencesKeys() noexcept;

    /// The key of `keys` that `tag` is, or nullptr.
    static const Key* Find(std::span<const Key> keys, std::string_view tag) noexcept;
    /// Puts `data` right against `keys`: a key held with another type is removed (the game then reads
    /// its default), a number out of range is clamped or removed; other tags stay. One line for each
    /// change, naming the file and the tag and saying what the game goes on with.
    static std::vector<std::string> Repair(Engine::DataSet& data, std::span<const Key> keys);
    /// One line for each key of `keys` that `data` holds with another type; nothing is changed.
    static std::vector<std::string> TypeProblems(const Engine::DataSet& data, std::span<const Key> keys);
    /// The file's version: "SaveFileVersion" when it is an int, else 0.
    static std::int32_t Version(const Engine::DataSet& data) noexcept;
};

}  // namespace Orrery::Source
