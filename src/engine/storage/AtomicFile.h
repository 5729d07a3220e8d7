#pragma once
// Whole-file reads and crash-safe whole-file replacement on POSIX file systems.
//
// Write goes through a temporary file in the same directory (".<name>.<pid>-<n>.tmp", unique to the
// writing process and the write): write, fsync, rename over the target, fsync the directory. A crash at
// any moment leaves either the old file or the new one, and two processes writing the same file never
// share a temporary file, so the last complete write wins. A crash can leave a temporary file behind;
// RemoveStaleTemporaries removes it once no live process can still be writing it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Orrery::Engine {

class AtomicFile {
  public:
    /// Contents of `path`, or nothing when it does not exist. StorageError naming the path when it
    /// cannot be read, is not a regular file (a directory, a FIFO, a device: never opened blocking) or is
    /// larger than `maxBytes` (checked before anything is allocated).
    static std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes);

    /// Replaces `path` with `bytes` atomically and durably, creating its directory when missing.
    /// StorageError naming the path on failure; the old file is then untouched.
    static void Write(const std::filesystem::path& path, std::string_view bytes);

    /// A replacement of one file begun now and finished by Commit, for a writer that must know before
    /// it has the content whether the file can be written (a recording made during play): the
    /// temporary file is made at once. Destroyed without a Commit, it removes the temporary file and
    /// leaves the old file as it was.
    class Replacement {
      public:
        /// StorageError naming the temporary file when it cannot be made (a folder that is missing or
        /// cannot be written).
        explicit Replacement(std::filesystem::path path);
        Replacement(const Replacement&) = delete;
        Replacement& operator=(const Replacement&) = delete;
        ~Replacement();
        /// Writes `bytes`, syncs them and renames the temporary file over the target durably; once only.
        /// StorageError naming the file on failure (a full disk): the old file is then untouched.
        void Commit(std::string_view bytes);

      private:
        std::filesystem::path path_;
        std::filesystem::path temporary_;
        int fd_ = -1;
    };

    /// Removes `path` durably; false when it did not exist. StorageError on failure.
    static bool Remove(const std::filesystem::path& path);

    /// Renames `from` to `to` durably, failing rather than replacing an existing `to`.
    static void MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

    /// The temporary file write number `serial` of process `pid` uses for `path`.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path, long pid,
                                               unsigned long serial);
    /// True when `name` is a file name TemporaryPath makes (for any target, process and write).
    static bool IsTemporaryName(std::string_view name) noexcept;

    /// Removes temporary files that a crash during Write left in `directory`: those of processes that no
    /// longer run, and any older than `minimumAge` (no write takes that long). Warns in the log about
    /// any it cannot remove. A missing directory is fine.
    static void RemoveStaleTemporaries(const std::filesystem::path& directory);

    /// How old a temporary file of a running process must be before it counts as stale.
    static constexpr long staleAfterSeconds = 600;
};

}  // namespace Orrery::Engine
