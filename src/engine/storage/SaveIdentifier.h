#pragma once
// Addresses of values in save files: "saves.txt?tag=LastLevelIndex" names file "saves.txt", tag
// "LastLevelIndex". Everything after the first "?tag=" is the tag, unescaped.

#include <string>
#include <string_view>

namespace Orrery::Engine {

struct SaveIdentifier {
    std::string file;
    std::string tag;

    /// Splits an identifier at its first "?tag=". Throws StorageError when the marker is missing,
    /// the tag is empty or the file name is not a valid save-file name (see ValidateFileName).
    static SaveIdentifier Parse(std::string_view identifier);

    /// The identifier text, "file?tag=tag".
    std::string ToString() const { return file + "?tag=" + tag; }

    friend bool operator==(const SaveIdentifier&, const SaveIdentifier&) = default;
};

/// Throws StorageError unless `file` is a plain name inside the save directory: not empty, no "/" or
/// "\\", no NUL or other control character, and not starting with "." (which also rules out "." and
/// "..", and keeps names apart from the store's own temporary files and preferences folder).
void ValidateFileName(std::string_view file);

}  // namespace Orrery::Engine
