#pragma once
// One running instance of the game per save folder. Each save replaces a whole file, so two instances
// on one folder would overwrite each other's progress (the last write wins); the instance holding this
// lock saves, another one plays with saving off. The lock is an advisory lock on "<folder>/.lock" (a
// name no save file can have): the operating system drops it when its holder ends, however it ends
// (kill -9 included), so no crash can lock a folder for good.

#include <filesystem>
#include <optional>

namespace Orrery::Engine {

class SaveFolderLock {
  public:
    /// The lock of `directory`, or nothing when another open lock (another process, as a rule) holds
    /// it. StorageError naming the lock file when it cannot be created or locked for another reason.
    static std::optional<SaveFolderLock> TryAcquire(const std::filesystem::path& directory);

    SaveFolderLock(SaveFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    SaveFolderLock& operator=(SaveFolderLock&& other) noexcept;
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;
    /// Releases the lock.
    ~SaveFolderLock();

    /// The lock file of `directory`.
    static std::filesystem::path FileIn(const std::filesystem::path& directory);

  private:
    explicit SaveFolderLock(int fd) noexcept : fd_(fd) {}
    int fd_;
};

}  // namespace Orrery::Engine
