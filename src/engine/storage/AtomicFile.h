#pragma once
// Whole-file reads and crash-safe whole-file replacement on POSIX file systems.
//
// Write goes through a temporary file in the same directory (".<name>.tmp"): write, fsync, rename over
// the target, fsync the directory. A crash at any moment leaves either the old file or the new one.
// A crash can leave the temporary file behind; it is overwritten by the next write of the same file
// and removed by RemoveStaleTemporaries.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Orrery::Engine {

class AtomicFile {
  public:
    /// Contents of `path`, or nothing when it does not exist. StorageError naming the path when it
    /// cannot be read or is larger than `maxBytes` (checked before anything is allocated).
    static std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes);

    /// Replaces `path` with `bytes` atomically and durably, creating its directory when missing.
    /// StorageError naming the path on failure; the old file is then untouched.
    static void Write(const std::filesystem::path& path, std::string_view bytes);

    /// Removes `path` durably; false when it did not exist. StorageError on failure.
    static bool Remove(const std::filesystem::path& path);

    /// Renames `from` to `to` durably, failing rather than replacing an existing `to`.
    static void MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

    /// The temporary file Write uses for `path`.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);

    /// Removes temporary files that a crash during Write left in `directory`; warns in the log about any
    /// it cannot remove. A missing directory is fine.
    static void RemoveStaleTemporaries(const std::filesystem::path& directory);
};

}  // namespace Orrery::Engine
