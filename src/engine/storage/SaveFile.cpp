/*
 * Reads and writes a save file as a whole. Reading goes through TryLoad, which fetches the text
 * and decodes it; Save and Merge load the set, change it in memory and hand it to Store. They
 * treat a missing file as an empty set, but a file that fails to decode throws before Store, so it
 * is not overwritten. No lock spans load and store, so writers of one path must take turns.
 */
#include "engine/storage/SaveFile.h"

#include <chrono>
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
    // gmtime_r fills the caller's struct, where gmtime would share a static one between threads.
    gmtime_r(&now, &utc);
    char text[32];
    const std::size_t size = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text, size);
}

// "<name>.corrupt-<timestamp>", with "-2", "-3", ... when files were moved aside within the same second.
std::filesystem::path CorruptPath(const std::filesystem::path& path) {
    const std::string base = path.filename().string() + ".corrupt-" + UtcTimestamp();
    std::filesystem::path candidate = path.parent_path() / base;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name. The
    // names tried are base, base-2, base-3 and so on.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n) {
        candidate = path.parent_path() / (base + "-" + std::to_string(n));
    }
    return candidate;
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path path, std::string name)
    : path_(std::move(path)), name_(std::move(name)) {}

bool SaveFile::IsPresent() const {
    std::error_code ec;
    const bool present = std::filesystem::exists(path_, ec);
    // A missing file does not set ec; it is set when the check itself failed, which must not pass
    // for "absent".
    if (ec) throw StorageError(name_ + ": cannot check " + path_.string() + ": " + ec.message());
    return present;
}

DataSet SaveFile::Decode(const std::string& text) const {
    return DataSetFromJson(text, name_);
}

std::optional<DataSet> SaveFile::TryLoad() const {
    const std::optional<std::string> text = AtomicFile::Read(path_, MaxSaveDataBytes);
    if (!text) return std::nullopt;
    return Decode(*text);
}

DataSet SaveFile::Load() const {
    if (std::optional<DataSet> data = TryLoad()) return std::move(*data);
    throw StorageError(name_ + ": file not found (" + path_.string() + ")");
}

void SaveFile::ThrowMissing(std::string_view tag) const {
    throw StorageError(TagPlace(name_, tag) + "file not found (" + path_.string() + ")");
}

bool SaveFile::Exists(std::string_view tag) const {
    const std::optional<DataSet> data = TryLoad();
    return data && data->Contains(tag);
}

void SaveFile::Save(std::string_view tag, SaveValue value) const {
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
    // The JSON is complete before Write is called, so a value that cannot be encoded throws while
    // the old file is still untouched.
    AtomicFile::Write(path_, DataSetToJson(data));
}

bool SaveFile::Delete() const {
    return AtomicFile::Remove(path_);
}

std::optional<DamagedSaveFile> SaveFile::RecoverIfDamaged(const Expectation& expected) const {
    std::string error;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path_, ec);
    // Must come before the ec test, because status may set ec for a missing file too.
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (ec) throw StorageError(name_ + ": cannot check " + path_.string() + ": " + ec.message());
    // Only a regular file has its size taken. If that fails, ec sends control on to Read instead
    // of comparing a meaningless size.
    const std::uintmax_t size =
        std::filesystem::is_regular_file(status) ? std::filesystem::file_size(path_, ec) : 0;
    if (!std::filesystem::is_regular_file(status)) {
        error = name_ + ": " + path_.string() + " is not a regular file";
    } else if (!ec && size > MaxSaveDataBytes) {
        error = name_ + ": " + std::to_string(size) + " bytes, more than the " +
                std::to_string(MaxSaveDataBytes) + " a save file may have";
    } else {
        // Read stays outside the try block: a failure to read the file propagates and does not get
        // it moved aside as damaged.
        const std::optional<std::string> text = AtomicFile::Read(path_, MaxSaveDataBytes);
        // The file went away after the status check, so there is nothing to recover.
        if (!text) return std::nullopt;
        try {
            const DataSet data = Decode(*text);
            // A StorageError thrown by `expected` is caught below and counts as a refusal.
            std::optional<std::string> refused = expected ? expected(data) : std::nullopt;
            if (!refused) return std::nullopt;
            error = std::move(*refused);
        } catch (const StorageError& e) {
            error = e.what();
        }
    }
    const std::filesystem::path movedTo = CorruptPath(path_);
    AtomicFile::MoveNoReplace(path_, movedTo);
    return DamagedSaveFile{std::move(error), movedTo};
}

}  // namespace Orrery::Engine
