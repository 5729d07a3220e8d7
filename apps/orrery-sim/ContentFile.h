#pragma once
// Content files on disk as the runner's tools read and write them: read within the content size limit,
// written whole; either fails with an error naming the file.

#include <filesystem>
#include <string>

namespace Orrery::Sim {

/// A content file on disk, read within the content size limit; a ContentError naming it otherwise.
std::string ReadContentFile(const std::filesystem::path& file);

/// Writes `text` as the whole of `file`; a StorageError naming it when it cannot.
void WriteContentFile(const std::filesystem::path& file, const std::string& text);

}  // namespace Orrery::Sim
