#pragma once
// A scratch folder under the system's temporary folder, removed however its user ends.

#include <filesystem>
#include <string>

namespace Orrery::Sim {

struct WorkDir {
    std::filesystem::path path;
    /// Makes "<temp>/<prefix>-XXXXXX"; StorageError when it cannot.
    explicit WorkDir(const std::string& prefix);
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
};

}  // namespace Orrery::Sim
