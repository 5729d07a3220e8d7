#pragma once
// Where a program finds its game data when it is not told: beside its own location in an installed
// (and possibly moved) tree, then in the install prefix it was configured for, then, only when it runs
// from its build folder, in the source tree. The program gives its own folder, so the engine needs no
// device library to learn it.

#include <filesystem>
#include <optional>
#include <vector>

namespace Orrery::Engine {

/// The places a program may keep its game data; a member left empty is not tried.
struct DataSearch {
    /// The running program's folder (SDL's base path, the folder of /proc/self/exe).
    std::filesystem::path programDir;
    /// The data folder relative to the program's folder in an installed tree ("../share/orrery").
    std::filesystem::path dataFromProgram;
    /// The data folder of the configured install prefix ("/usr/share/orrery").
    std::filesystem::path installedData;
    /// The build folder; a program inside it also looks in `sourceData`.
    std::filesystem::path buildDir;
    /// The data folder of the source tree the build came from.
    std::filesystem::path sourceData;
    /// A file every data folder holds, relative to it.
    std::filesystem::path marker = "scenes/game.json";
};

class DataFolder {
  public:
    /// The folders `search` tries, in order, each once.
    static std::vector<std::filesystem::path> Candidates(const DataSearch& search);
    /// The first candidate holding the marker file, or nothing.
    static std::optional<std::filesystem::path> Find(const DataSearch& search);
    /// The first candidate holding the marker file. Throws ContentError naming the marker and every
    /// folder tried when none holds it.
    static std::filesystem::path Locate(const DataSearch& search);
};

}  // namespace Orrery::Engine
