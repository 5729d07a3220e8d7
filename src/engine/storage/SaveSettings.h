#pragma once
// Where a save-store call reads and writes.

#include <cstdint>

namespace Orrery::Engine {

enum class SaveLocation : std::uint8_t {
    File,         ///< A named file in the save directory; identifiers are "file?tag=tag".
    Preferences,  ///< The preferences store; identifiers are the key itself.
};

/// Options of one save-store call; a default-constructed object means "a file in the save directory".
struct SaveSettings {
    SaveLocation location = SaveLocation::File;
};

}  // namespace Orrery::Engine
