#pragma once
// Whole-file reads of files a program is handed by name (input scripts, recordings, content files,
// saves), with the checks a name from outside needs: only a regular file is read (a directory is named
// as one; a FIFO, a device or a socket is refused at once, never opened blocking), and only up to a
// size limit checked before anything is allocated, so no file can stall the program or take its memory.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Errors.h"

namespace Orrery::Engine {

class BoundedFile {
  public:
    BoundedFile() = delete;

    /// Why a file could not be read, without its name: the caller names the file in its own error.
    class Error : public EngineError {
      public:
        using EngineError::EngineError;
    };

    /// The file's bytes, or nothing when no file has the name. Error ("is a folder, not a file",
    /// "is not a regular file (a FIFO, a device or a socket)", "5000000 bytes, more than the 4194304 an
    /// input script may have", "cannot open: Permission denied", ...) otherwise; `what` names the kind
    /// of file in the size message ("an input script").
    static std::optional<std::string> TryRead(const std::filesystem::path& path, std::size_t maxBytes,
                                              std::string_view what);
    /// As TryRead; a missing file is the Error "no such file".
    static std::string Read(const std::filesystem::path& path, std::size_t maxBytes, std::string_view what);
};

}  // namespace Orrery::Engine
