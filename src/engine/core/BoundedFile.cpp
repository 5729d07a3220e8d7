#include "engine/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/FileDescriptor.h"

namespace Orrery::Engine {

namespace {

[[noreturn]] void Fail(const char* what, int error) {
    throw BoundedFile::Error(std::string(what) + ": " + std::strerror(error));
}

}  // namespace

std::optional<std::string> BoundedFile::TryRead(const std::filesystem::path& path, std::size_t maxBytes,
                                                std::string_view what) {
    // Non-blocking, so that a FIFO or a device under the name cannot stall the open; the type is
    // checked on the open descriptor, so nothing can be swapped in between.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) {
        // A path through something that is not a folder names no file either.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        Fail("cannot open", errno);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) Fail("cannot read", errno);
    if (S_ISDIR(info.st_mode)) throw Error("is a folder, not a file");
    if (!S_ISREG(info.st_mode)) throw Error("is not a regular file (a FIFO, a device or a socket)");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        throw Error(std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " " +
                    std::string(what) + " may have");
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;  // shrank while being read; what was read is what there is
        } else if (errno != EINTR) {
            Fail("cannot read", errno);
        }
    }
    bytes.resize(done);
    return bytes;
}

std::string BoundedFile::Read(const std::filesystem::path& path, std::size_t maxBytes,
                              std::string_view what) {
    std::optional<std::string> bytes = TryRead(path, maxBytes, what);
    if (!bytes) throw Error("no such file");
    return std::move(*bytes);
}

}  // namespace Orrery::Engine
