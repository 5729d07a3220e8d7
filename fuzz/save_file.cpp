// A save file on disk at its size limit, read and written as the game does: the first two bytes of the
// input are the limit (0 to 65535 bytes), the rest is the file. The start-up check either leaves the
// file, repairs it or moves it aside, and never leaves behind a file it would refuse; a win's write
// afterwards either lands whole, readable under the same limit, or is refused with the file unchanged.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/storage/SaveFile.h"

using namespace Orrery::Engine;

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path _folder =
        std::filesystem::temp_directory_path() / ("orrery-fuzz-save-" + std::to_string(getpid()));
    return _folder;
}

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// As the game's rules do: an int kept from 0 to 100, a float below 0 removed, a bool of another type
/// removed.
SaveRepair Repair(DataSet& data, const std::vector<SkippedEntry>& /*skipped*/) {
    SaveRepair repair;
    std::vector<std::string> removed;
    std::vector<std::string> clamped;
    for (const auto& [tag, value] : data) {
        if (const std::int32_t* i = value.TryGet<std::int32_t>(); i && (*i < 0 || *i > 100))
            clamped.push_back(tag);
        if (const float* f = value.TryGet<float>(); f && *f < 0.0f) removed.push_back(tag);
    }
    for (const std::string& tag : clamped) {
        data.Set(tag, *data.At(tag).TryGet<std::int32_t>() < 0 ? 0 : 100);
        repair.changes.push_back(tag + " clamped");
    }
    for (const std::string& tag : removed) {
        data.Remove(tag);
        repair.changes.push_back(tag + " removed");
    }
    return repair;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t limit = data[0] | (std::size_t{data[1]} << 8);
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    const std::filesystem::path path = Folder() / "saves.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));
    }
    const SaveFile file(path, "saves.txt", limit);
    try {
        const std::optional<SaveFileCheck> check = file.CheckAtStart(Repair);
        if (check && !check->movedAside && !check->keptAt.empty()) {
            if (Bytes(check->keptAt).size() != size - 2) std::abort();  // the original, kept whole
            file.Load();  // a repaired file reads (throws, and so aborts below, if not)
        }
    } catch (const StorageError&) {
        // The check could not finish (a repair that would not fit the limit): the file is as it was.
        if (Bytes(path) != std::string(reinterpret_cast<const char*>(data + 2), size - 2)) std::abort();
    }
    if (std::filesystem::exists(path) && std::filesystem::file_size(path) > limit) std::abort();

    // A win's write.
    const std::string before = Bytes(path);
    try {
        file.Save("LevelBestTime1", 12.5f);
    } catch (const StorageError&) {
        if (Bytes(path) != before) std::abort();  // refused: nothing changed
        return 0;
    }
    if (std::filesystem::file_size(path) > limit) std::abort();
    if (file.Load().Get<float>("LevelBestTime1") != 12.5f) std::abort();
    return 0;
}
