/*
 * Reads, rewrites and checks one JSON save file; the object itself holds only the path, the name
 * for messages and the size limit. A change to tags loads the whole file, alters the set in memory
 * and passes it to Store, which encodes it and replaces the file. The two start-up checks go
 * through ReadForCheck instead, which separates a missing file from one that is there but
 * unusable. What cannot be used ends up under a timestamped name from CorruptPath, while errors of
 * the file system itself are thrown.
 */
#include "engine/storage/SaveFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataSetCodec.h"

namespace Orrery::Engine {

namespace {

// "20240131T235959Z"
std::string UtcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // strftime returns the length without the terminating NUL: 16 for this format, well inside the
    // buffer.
    const std::size_t size = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text, size);
}

// "<name>.corrupt-<timestamp>", with "-2", "-3", ... when files were moved aside within the same second.
std::filesystem::path CorruptPath(const std::filesystem::path& path) {
    const std::string base = path.filename().string() + ".corrupt-" + UtcTimestamp();
    std::filesystem::path candidate = path.parent_path() / base;
    std::error_code ec;
    // symlink_status looks at a link itself, so even a link to nothing counts as a taken name.
    // With the base name and "-2" both taken, the loop stops at "-3".
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n) {
        candidate = path.parent_path() / (base + "-" + std::to_string(n));
    }
    return candidate;
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path path, std::string name, std::size_t maxBytes)
    : path_(std::move(path)), name_(std::move(name)), maxBytes_(maxBytes) {}

bool SaveFile::IsPresent() const {
    std::error_code ec;
    // A missing file is a plain false here and sets no error; `ec` is for failures such as a
    // folder that may not be searched.
    const bool present = std::filesystem::exists(path_, ec);
    if (ec) throw StorageError(name_ + ": cannot check " + path_.string() + ": " + ec.message());
    return present;
}

DataSet SaveFile::Decode(const std::string& text) const {
    return DataSetFromJson(text, name_);
}

std::optional<DataSet> SaveFile::TryLoad() const {
    const std::optional<std::string> text = AtomicFile::Read(path_, maxBytes_);
    if (!text) return std::nullopt;
    return Decode(*text);
}

std::optional<DataSet> SaveFile::TryLoadTolerant(std::vector<SkippedEntry>& skipped) const {
    const std::optional<std::string> text = AtomicFile::Read(path_, maxBytes_);
    if (!text) return std::nullopt;
    return DataSetFromJsonTolerant(*text, name_, skipped);
}

DataSet SaveFile::Load() const {
    if (std::optional<DataSet> data = TryLoad()) return std::move(*data);
    throw StorageError(name_ + ": file not found (" + path_.string() + ")");
}

void SaveFile::ThrowMissing(std::string_view tag) const {
    throw StorageError(TagPlace(name_, tag) + "file not found (" + path_.string() + ")");
}

bool SaveFile::Exists(std::string_view tag) const {
    // A missing file and a missing tag both give false, but a damaged file throws out of TryLoad.
    const std::optional<DataSet> data = TryLoad();
    return data && data->Contains(tag);
}

void SaveFile::Save(std::string_view tag, SaveValue value) const {
    // Only a missing file starts from an empty set. A damaged one throws here, before Store, so
    // saving one tag cannot wipe out the rest.
    DataSet data = TryLoad().value_or(DataSet(name_));
    data.Set(tag, std::move(value));
    Store(data);
}

void SaveFile::Merge(const DataSet& changes) const {
    DataSet data = TryLoad().value_or(DataSet(name_));
    for (const auto& [tag, value] : changes)
        data.Set(tag, value);
    Store(data);
}

void SaveFile::Store(const DataSet& data) const {
    // Encoding and the size check come before any write. The limit is inclusive: with a limit of
    // 100 bytes, 100 are written and 101 refused.
    const std::string text = DataSetToJson(data);
    // What could not be read back is not written: the file that is there stays usable.
    if (text.size() > maxBytes_)
        throw StorageError(name_ + ": the file would take " + std::to_string(text.size()) +
                           " bytes, more than the " + std::to_string(maxBytes_) +
                           " a save file may have; it was not written");
    AtomicFile::Write(path_, text);
}

bool SaveFile::Delete() const {
    return AtomicFile::Remove(path_);
}

SaveFile::CheckRead SaveFile::ReadForCheck() const {
    CheckRead read;
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        // Kept at once, because the lstat below can overwrite errno.
        const int error = errno;
        struct stat link {};
        const bool isLink = ::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        // A link of its own that loops can be moved aside like any unusable file; a folder on the way
        // that loops cannot, and a link to nothing is no file (a write replaces it).
        if (isLink && error == ELOOP) {
            read.present = true;
            read.unusable = name_ + ": " + path_.string() + " is a symbolic link that loops";
        } else if (error != ENOENT && error != ENOTDIR) {
            // A failure such as denied access tells nothing about the content, so it is neither
            // "missing" nor "damaged", and the callers move nothing.
            throw StorageError(name_ + ": cannot check " + path_.string() + ": " + std::strerror(error));
        }
        return read;
    }
    read.present = true;
    // stat followed any link, so a link to a regular file passes. Type and size are tested before
    // the content is read.
    if (!S_ISREG(info.st_mode)) {
        read.unusable = name_ + ": " + path_.string() + " is not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes_) {
        read.unusable = name_ + ": " + std::to_string(info.st_size) + " bytes, more than the " +
                        std::to_string(maxBytes_) + " a save file may have";
    } else if (std::optional<std::string> text = AtomicFile::Read(path_, maxBytes_)) {
        read.text = std::move(*text);
    } else {
        read.present = false;  // gone meanwhile
    }
    return read;
}

std::filesystem::path SaveFile::MoveAside() const {
    std::filesystem::path movedTo = CorruptPath(path_);
    AtomicFile::MoveNoReplace(path_, movedTo);
    return movedTo;
}

std::optional<DamagedSaveFile> SaveFile::RecoverIfDamaged(const Expectation& expected) const {
    CheckRead read = ReadForCheck();
    if (!read.present) return std::nullopt;
    std::string error = std::move(read.unusable);
    if (error.empty()) {
        try {
            const DataSet data = Decode(read.text);
            // An empty `expected` is skipped, since calling an empty std::function throws.
            std::optional<std::string> refused = expected ? expected(data) : std::nullopt;
            if (!refused) return std::nullopt;
            error = std::move(*refused);
        } catch (const StorageError& e) {
            // Only a StorageError counts as damage; any other exception leaves the function with
            // the file still in place.
            error = e.what();
        }
    }
    return DamagedSaveFile{std::move(error), MoveAside()};
}

std::optional<SaveFileCheck> SaveFile::CheckAtStart(const SaveRepairer& repair) const {
    CheckRead read = ReadForCheck();
    if (!read.present) return std::nullopt;
    SaveFileCheck check;
    std::vector<SkippedEntry> skipped;
    std::optional<DataSet> data;
    if (read.unusable.empty()) {
        try {
            data = DataSetFromJsonTolerant(read.text, name_, skipped);
        } catch (const StorageError& e) {
            read.unusable = e.what();
        }
    }
    // Covers both ways to get no data: ReadForCheck found the file unusable, or decoding threw.
    // Either way the reason is in read.unusable.
    if (!data) {
        check.problems.push_back(std::move(read.unusable));
        check.keptAt = MoveAside();
        check.movedAside = true;
        return check;
    }
    // Without a repairer, only the skipped entries can count as problems.
    SaveRepair repaired = repair ? repair(*data, skipped) : SaveRepair{};
    for (SkippedEntry& entry : skipped)
        check.problems.push_back(std::move(entry.problem));
    for (std::string& change : repaired.changes)
        check.problems.push_back(std::move(change));
    // Reported lines alone decide whether the file is rewritten: an edit `repair` makes to the
    // data without returning a line for it is dropped here if nothing else was found.
    if (check.problems.empty()) return std::nullopt;
    // The problems are still returned, with keptAt empty and movedAside false.
    if (repaired.leaveAsItIs) return check;
    // The original first, so that nothing of it is lost whatever happens to the repair.
    const std::filesystem::path copy = CorruptPath(path_);
    // Written from the text that was decoded, not from a second read, so the copy matches what the
    // repair started from.
    AtomicFile::Write(copy, read.text);
    Store(*data);
    check.keptAt = copy;
    return check;
}

}  // namespace Orrery::Engine
