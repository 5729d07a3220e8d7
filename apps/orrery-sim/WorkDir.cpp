/*
 * Ties a uniquely named scratch folder to the lifetime of one object.
 */
#include "WorkDir.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Errors.h"

namespace Orrery::Sim {

WorkDir::WorkDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (!::mkdtemp(pattern.data())) throw Engine::StorageError(pattern + ": cannot create a work folder");
    path = pattern;
}

WorkDir::~WorkDir() {
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the program.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace Orrery::Sim
