#include "engine/storage/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/Errors.h"

namespace Orrery::Engine {

std::filesystem::path SaveFolderLock::FileIn(const std::filesystem::path& directory) {
    return directory / ".lock";
}

std::optional<SaveFolderLock> SaveFolderLock::TryAcquire(const std::filesystem::path& directory) {
    const std::filesystem::path file = FileIn(directory);
    // Non-blocking: a FIFO or device under the name must not hang the start.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
    if (fd < 0)
        throw StorageError("save folder lock: cannot open " + file.string() + ": " + std::strerror(errno));
    // flock, not fcntl locks: they belong to this open file, so a second lock in the same process is
    // refused as well, and closing some other descriptor of the file cannot drop them.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return SaveFolderLock(fd);
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return std::nullopt;
    throw StorageError("save folder lock: cannot lock " + file.string() + ": " + std::strerror(error));
}

SaveFolderLock& SaveFolderLock::operator=(SaveFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

SaveFolderLock::~SaveFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace Orrery::Engine
