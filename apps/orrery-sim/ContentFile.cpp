/*
 * Moves content files between disk and memory as whole strings, turning a failed read or write
 * into an error that names the file.
 */
#include "ContentFile.h"

#include <fstream>

#include "engine/content/ContentLimits.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Errors.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;

std::string ReadContentFile(const std::filesystem::path& file) {
    try {
        return BoundedFile::Read(file, ContentLimits::maxFileBytes, "a content file");
    } catch (const BoundedFile::Error& e) {
        throw ContentError(file.string() + ": /: cannot read the file: " + e.what());
    }
}

void WriteContentFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Closed before the test, so that a failure of the last flush, as on a full disk, is noticed
    // too.
    out.close();
    if (!out) throw StorageError(file.string() + ": cannot write the file");
}

}  // namespace Orrery::Sim
