#pragma once
// The process's assets: each asset path is loaded once, by the loader registered for the type asked
// for, and kept for the life of the process (until the root changes, or live reload invalidates the
// file). Content refers to assets by path relative to the assets folder; game code goes through
// Resources.
//
// Loaders: JSON files of any reflected, creatable Asset type ({"type": "DataGameMain", ...fields}),
// templates (object files), text assets and the audio module's clips come built in. Other kinds (fonts,
// textures) register a loader for their type: the nearest type on the requested type's base chain that
// has a loader reads the file, a loader for the file's extension ahead of a general one.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Errors.h"

namespace Orrery::Engine {

/// One file to load, as a loader sees it. Transient: valid during the loader call only.
class AssetSource {
  public:
    AssetSource(std::string_view path, std::filesystem::path file, const TypeInfo& requested) noexcept
        : path_(path), file_(std::move(file)), requested_(requested) {}

    /// The asset path ("templates/ball.json").
    std::string_view Path() const noexcept { return path_; }
    /// Where the file is on disk.
    const std::filesystem::path& File() const noexcept { return file_; }
    /// The type asked for; the loaded asset must be one.
    const TypeInfo& Requested() const noexcept { return requested_; }
    /// The whole file; a ContentError naming the file when it cannot be read.
    std::string ReadBytes() const;

  private:
    std::string_view path_;
    std::filesystem::path file_;
    const TypeInfo& requested_;
};

/// Makes the asset of one file; throws ContentError (lines "file: /pointer: message") when it cannot.
using AssetLoader = std::function<std::unique_ptr<Asset>(const AssetSource& source)>;

class AssetDatabase {
  public:
    /// The assets folder. Setting it unloads every asset: handles to them go empty.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    /// Registers (or replaces) the loader for `type` and for its subtypes that have none of their own.
    /// With an `extension` (".wav") it reads only files ending so, ahead of the type's general loader.
    static void RegisterLoader(const TypeInfo& type, AssetLoader loader, std::string_view extension = {});
    template <class T>
    static void RegisterLoader(AssetLoader loader, std::string_view extension = {}) {
        RegisterLoader(T::StaticType(), std::move(loader), extension);
    }

    /// The asset at `path`, loaded on first use. Throws ContentError naming the file when the path is
    /// bad, the file is missing or broken, or it holds something other than a `type`. A failed load is
    /// remembered: asking again gives the same error.
    static Asset& Load(std::string_view path, const TypeInfo& type);
    template <class T>
    static T& Load(std::string_view path) {
        return static_cast<T&>(Load(path, T::StaticType()));
    }
    /// The same without the final type check (content readers report a wrong type at the reference).
    static Asset& LoadAny(std::string_view path, const TypeInfo& type);

    /// Where an asset path leads on disk.
    struct Location {
        std::filesystem::path file;
        /// Why the path cannot be used (bad path, leads outside the folder, names a folder), or "".
        std::string problem;
        /// A regular file is there.
        bool exists = false;
    };
    static Location Locate(std::string_view path);
    /// True when `path` is loaded already or a file is there.
    static bool Exists(std::string_view path, const TypeInfo& type);

    /// Asset paths of every file under `folder` ("" for the whole folder), subfolders included, in name
    /// order; names starting with "." are left out. Empty when the folder does not exist.
    static std::vector<std::string> List(std::string_view folder);

    /// Adds an asset made in memory under `path` (built-in defaults, generated assets); it is found
    /// by Load as if read from a file by the loader of its type. Replaces an asset already there.
    static Asset& Add(std::string_view path, std::unique_ptr<Asset> asset);

    /// Puts a file held in memory at asset path `path` (a generated level, say): the loaders, includes
    /// and Locate find it as if it were on disk there, ahead of a file of that name. Replacing one
    /// forgets what was loaded from it (Invalidate). Kept until removed, across SetRoot. EngineError for
    /// a bad path.
    static void PutText(std::string_view path, std::string text);
    static void RemoveText(std::string_view path);

    /// Forgets every loaded asset (and every remembered failure); handles to them go empty.
    static void UnloadAll();

    /// Forgets the asset (or the remembered failure) at `path` and, in turn, every asset whose load used
    /// it, so that the next Load reads their files again (live reload of an edited file). Returns those
    /// paths, `path` first; empty when nothing was loaded from it. The forgotten assets themselves stay
    /// alive, unchanged, until UnloadAll: content built on them keeps running on the old version.
    static std::vector<std::string> Invalidate(std::string_view path);
    /// The asset paths the load of `path` asked for (a template's materials and clips), in name order.
    static std::vector<std::string> Uses(std::string_view path);
};

}  // namespace Orrery::Engine
