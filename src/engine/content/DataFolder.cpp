#include "engine/content/DataFolder.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "engine/core/Errors.h"

namespace Orrery::Engine {

namespace {

/// `path` with symbolic links and "." / ".." resolved as far as it exists; `path` itself when that fails.
std::filesystem::path Resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& root) {
    const std::filesystem::path p = Resolved(path);
    const std::filesystem::path r = Resolved(root);
    const auto rootEnd = std::find_if(r.begin(), r.end(), [](const auto& part) { return part.empty(); });
    return std::mismatch(r.begin(), rootEnd, p.begin(), p.end()).first == rootEnd;
}

}  // namespace

std::vector<std::filesystem::path> DataFolder::Candidates(const DataSearch& search) {
    std::vector<std::filesystem::path> folders;
    const auto add = [&folders](const std::filesystem::path& folder) {
        if (folder.empty()) return;
        const std::filesystem::path resolved = Resolved(folder);
        if (std::find(folders.begin(), folders.end(), resolved) == folders.end()) folders.push_back(resolved);
    };
    if (!search.programDir.empty() && !search.dataFromProgram.empty())
        add(search.programDir / search.dataFromProgram);
    add(search.installedData);
    // The source tree serves only a program that has not left its build folder: an installed or moved
    // copy must never pick up a checkout's data, which may belong to another version.
    if (!search.programDir.empty() && !search.buildDir.empty() &&
        IsWithin(search.programDir, search.buildDir))
        add(search.sourceData);
    return folders;
}

std::optional<std::filesystem::path> DataFolder::Find(const DataSearch& search) {
    for (const std::filesystem::path& folder : Candidates(search)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder / search.marker, error)) return folder;
    }
    return std::nullopt;
}

std::filesystem::path DataFolder::Locate(const DataSearch& search) {
    if (std::optional<std::filesystem::path> folder = Find(search)) return *folder;
    std::string tried;
    for (const std::filesystem::path& folder : Candidates(search))
        tried += (tried.empty() ? "" : ", ") + folder.string();
    throw ContentError(search.marker.generic_string() + ": no game data found (looked in " +
                       (tried.empty() ? std::string("no folder") : tried) + ")");
}

}  // namespace Orrery::Engine
