/*
 * Reads, replaces, moves and deletes whole files with POSIX calls, throwing StorageError on
 * failure, while the sweep for stale files only logs. Write makes the directory, then builds a
 * Replacement, whose constructor creates the temporary file and whose Commit fills, syncs and
 * renames it. The temporary's name carries the writer's process id, which the sweep parses to tell
 * abandoned files from ones in use.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/BoundedFile.h"
#include "engine/core/Errors.h"
#include "engine/core/FileDescriptor.h"
#include "engine/core/Log.h"

namespace Orrery::Engine {

namespace {

constexpr std::string_view temporarySuffix = ".tmp";

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw StorageError(what + " " + path.string() + ": " + std::strerror(error));
}

std::filesystem::path DirectoryOf(const std::filesystem::path& path) {
    // A bare name such as "slot.dat" has an empty parent path, which cannot be opened as a
    // directory, so it maps to the current one.
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Makes a rename or unlink in `directory` durable. File systems that cannot sync a directory report
// EINVAL; there is nothing more to do on them.
void SyncDirectory(const std::filesystem::path& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) Fail("cannot open directory", directory, errno);
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) Fail("cannot sync directory", directory, errno);
}

// write may accept only part of the data, so the loop resumes at the first unwritten byte; a call
// interrupted by a signal (EINTR) is repeated.
void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n >= 0) {
            done += static_cast<std::size_t>(n);
        } else if (errno != EINTR) {
            Fail("cannot write", path, errno);
        }
    }
}

// The writing process in ".<name>.<pid>-<n>.tmp", or -1 when `name` carries none.
long WriterOf(std::string_view name) noexcept {
    // The name must already have passed IsTemporaryName, since remove_suffix needs that many
    // characters. Searching from the right keeps dots and dashes in the target's name harmless:
    // ".my-slot.dat.812-3.tmp" gives 812, the text between the last dot and the last dash.
    name.remove_suffix(temporarySuffix.size());
    const std::size_t dash = name.rfind('-');
    const std::size_t dot = name.rfind('.', dash);
    if (dash == std::string_view::npos || dot == std::string_view::npos) return -1;
    long pid = -1;
    const char* first = name.data() + dot + 1;
    const char* last = name.data() + dash;
    const auto [end, error] = std::from_chars(first, last, pid);
    return error == std::errc() && end == last && pid > 0 ? pid : -1;
}

// Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but may
// not be signalled. The id must be positive, as kill reads 0 and negative ids as groups.
bool ProcessRuns(long pid) noexcept {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A temporary file nobody can still be writing: its process is gone, or it is older than any write.
bool IsStale(const std::filesystem::path& path, std::string_view name) {
    const long pid = WriterOf(name);
    if (pid <= 0 || !ProcessRuns(pid)) return true;
    struct stat info {};
    // A file that cannot be examined, perhaps because its writer has just renamed it, is left
    // alone.
    if (::lstat(path.c_str(), &info) != 0) return false;
    // The age test covers an id the system has since given to another process. At exactly 600
    // seconds the file is still kept.
    return std::time(nullptr) - info.st_mtime > AtomicFile::staleAfterSeconds;
}

}  // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& path, long pid,
                                                unsigned long serial) {
    // Placed in the target's own directory, because rename cannot cross file systems. For
    // "saves/slot.dat", process 812 and serial 3 this is "saves/.slot.dat.812-3.tmp".
    return DirectoryOf(path) / ("." + path.filename().string() + "." + std::to_string(pid) + "-" +
                                std::to_string(serial) + std::string(temporarySuffix));
}

bool AtomicFile::IsTemporaryName(std::string_view name) noexcept {
    return name.size() > 1 + temporarySuffix.size() && name.front() == '.' && name.ends_with(temporarySuffix);
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    try {
        return BoundedFile::TryRead(path, maxBytes, "a save file");
    } catch (const BoundedFile::Error& error) {
        throw StorageError("cannot read " + path.string() + ": " + error.what());
    }
}

AtomicFile::Replacement::Replacement(std::filesystem::path path) : path_(std::move(path)) {
    // A name of our own: an earlier process with the same id may have left one behind.
    static std::atomic<unsigned long> _serial{0};
    for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
        temporary_ = TemporaryPath(path_, static_cast<long>(::getpid()), ++_serial);
        // O_EXCL fails on an existing name instead of opening it; EEXIST then leads to the next
        // serial, while another error ends the loop at once.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) Fail("cannot create", temporary_, errno);
}

AtomicFile::Replacement::~Replacement() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());  // not committed: the old file stays
}

void AtomicFile::Replacement::Commit(std::string_view bytes) {
    if (temporary_.empty()) throw StorageError("cannot replace " + path_.string() + ": already replaced");
    // Ownership passes to the local fd, so the destructor does not close the descriptor again.
    // temporary_ stays set until the rename succeeds, so an earlier failure still gets the file
    // unlinked.
    FileDescriptor fd(std::exchange(fd_, -1));
    WriteAll(fd.Get(), bytes, temporary_);
    // The data has to reach the disk before the rename, or a crash could leave the target's name
    // on incomplete content.
    if (::fsync(fd.Get()) != 0) Fail("cannot sync", temporary_, errno);
    if (fd.Close() != 0) Fail("cannot close", temporary_, errno);
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) Fail("cannot replace", path_, errno);
    temporary_.clear();
    SyncDirectory(DirectoryOf(path_));
}

void AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path directory = DirectoryOf(path);
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) Fail("cannot create directory", directory, ec.value());
    Replacement(path).Commit(bytes);
}

bool AtomicFile::Remove(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return false;
        Fail("cannot delete", path, errno);
    }
    SyncDirectory(DirectoryOf(path));
    return true;
}

void AtomicFile::MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The store runs on one thread, so checking first is enough to never replace a file already there
    // (portable where hard links or renameat2 are not allowed).
    struct stat info {};
    // lstat does not follow links, so a dangling link at the target also counts as taken.
    if (::lstat(to.c_str(), &info) == 0) Fail("cannot move " + from.string() + " to", to, EEXIST);
    if (errno != ENOENT) Fail("cannot move " + from.string() + " to", to, errno);
    if (::rename(from.c_str(), to.c_str()) != 0) Fail("cannot move " + from.string() + " to", to, errno);
    SyncDirectory(DirectoryOf(to));
}

void AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& directory) {
    std::error_code ec;
    std::filesystem::directory_iterator it(directory, ec);
    if (ec) return;  // no directory yet: nothing can be stale
    for (const std::filesystem::directory_iterator end; it != end;) {
        const std::filesystem::path path = it->path();
        const std::string name = path.filename().string();
        std::error_code entryError;
        // IsTemporaryName has to come before IsStale, whose parsing relies on the suffix. remove
        // returns false without an error when the file is already gone, so that case logs nothing.
        if (IsTemporaryName(name) && it->is_regular_file(entryError) && IsStale(path, name) &&
            !std::filesystem::remove(path, entryError) && entryError) {
            Log::Warning("save store: cannot remove stale temporary file " + path.string() + ": " +
                         entryError.message());
        }
        it.increment(ec);
        if (ec) {
            Log::Warning("save store: cannot list " + directory.string() + ": " + ec.message());
            break;
        }
    }
}

}  // namespace Orrery::Engine
