/*
 * Loads assets on first request and keeps them in one table for the whole program. A request finds
 * a loader along the type's base chain, answers from the table if it can (with the asset or with
 * the error of the earlier attempt), and otherwise locates the file, runs the loader and stores
 * the outcome. Loaders may request further assets while they run; the stack of paths being loaded
 * exposes cycles and records which asset used which. Invalidate follows those records backwards to
 * drop what was built on a changed path. The shared state has no lock, so calls from several
 * threads must not overlap.
 */
#include "engine/content/AssetDatabase.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/content/AssetPath.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/ContentProblems.h"
#include "engine/content/JsonAssetLoader.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TextAsset.h"
#include "engine/core/BoundedFile.h"
#include "engine/scene/Template.h"

namespace Orrery::Engine {

namespace fs = std::filesystem;

namespace {

// The outcome of one load: either asset is set, or failure holds the text that later requests
// throw again. A broken file is therefore not read again until its entry is dropped or replaced.
struct Entry {
    std::unique_ptr<Asset> asset;
    std::string failure;  // the error text of a failed load
};

// An asset is cached under its path and the type whose loader read it: the same file may be read by
// two loaders (as a template and as text, say) and is then two assets.
using Key = std::pair<std::string, const TypeInfo*>;
// Loaders are found by type, and within a type by the file's extension ("" reads any file).
using LoaderKey = std::pair<const TypeInfo*, std::string>;
using Loaders = std::map<LoaderKey, AssetLoader>;

[[noreturn]] void Fail(std::string_view path, std::string_view message);

// Wraps a loader that reads a file by its disk path (the form modules such as audio offer) so that its
// errors name the asset path, as every content problem does.
AssetLoader FromFileLoader(AssetFileLoader load) {
    // The loader is captured by value, since the wrapper is stored and outlives this call.
    return [load](const AssetSource& source) -> std::unique_ptr<Asset> {
        try {
            return load(source.File());
        } catch (const ContentError& error) {
            std::string what = error.what();
            // A message that starts with the disk path loses it here, as Fail puts the asset path
            // in front; otherwise the file would be named twice. Exceptions other than
            // ContentError pass through to LoadAny, which words them itself.
            if (const std::string prefix = source.File().generic_string() + ": "; what.starts_with(prefix))
                what.erase(0, prefix.size());
            Fail(source.Path(), what);
        }
    };
}

// The state behind AssetDatabase. Entries own their assets through pointers, so an Asset& handed
// out stays valid while the table grows.
struct Database {
    Database() {
        // Assets are handle targets: the object registry must outlive this database at exit.
        (void)ObjectRegistry::LiveCount();
        // These three read files of any extension. The one for Asset itself is the last resort for
        // asset types without a nearer loader.
        loaders[{&Asset::StaticType(), ""}] = &JsonAssetLoader::Load;
        loaders[{&Template::StaticType(), ""}] = &SceneLoader::LoadTemplate;
        loaders[{&TextAsset::StaticType(), ""}] = &TextAsset::Load;
        RegisterAudioAssetLoaders(
            [this](std::string_view extension, const TypeInfo& type, AssetFileLoader load) {
                // Written through this rather than by RegisterLoader, which calls Db(): entering
                // Db() again while its static is still being constructed is undefined.
                loaders[{&type, std::string(extension)}] = FromFileLoader(load);
            });
    }

    fs::path root = "assets";
    Loaders loaders;
    std::map<Key, Entry> entries;
    std::vector<std::string> loading;  // paths being loaded, outermost first
    // What each load asked for (asset path -> the asset paths it loaded), for Invalidate and Uses.
    std::map<std::string, std::set<std::string>, std::less<>> uses;
    // Invalidated assets, kept alive for the content still built on them.
    std::vector<std::unique_ptr<Asset>> retired;
    // Files held in memory, by asset path.
    std::map<std::string, std::string, std::less<>> texts;
};

// Constructed on first use, so it is ready however early in the program the first call comes.
Database& Db() {
    static Database db;
    return db;
}

// The extension keeps its dot and its case: "a/b.wav" gives ".wav", "a.b.json" gives ".json". In
// "v1.2/notes" the last dot belongs to the folder, so the result is empty.
std::string Extension(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return std::string(path.substr(dot));
}

// The loader that reads `path` as a `type`: the nearest type on the base chain with a loader for the
// file's extension or for any file; nullptr when there is none.
const Loaders::value_type* FindLoader(std::string_view path, const TypeInfo& type) {
    // The result points into a std::map, so registering more loaders does not invalidate it. The
    // type in its key, not the requested one, is what entries are cached under.
    const Loaders& loaders = Db().loaders;
    const std::string extension = Extension(path);
    // Nearness of type counts before extension: a type's loader for any file wins over a base
    // type's loader for exactly this extension.
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        if (!extension.empty())
            if (auto it = loaders.find(LoaderKey(t, extension)); it != loaders.end()) return &*it;
        if (auto it = loaders.find(LoaderKey(t, "")); it != loaders.end()) return &*it;
    }
    return nullptr;
}

[[noreturn]] void Fail(std::string_view path, std::string_view message) {
    throw ContentError(ContentProblems::Line(path, "/", message));
}

// Compares the paths as text only, so both must be canonical already. With root /g/assets,
// /g/assets/a/b gives "a/b" and is inside, while /g/other gives "../other" and is not. An empty
// result means that no relative path exists.
bool Inside(const fs::path& file, const fs::path& root) {
    const fs::path relative = file.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

// A text held in memory hides the file on disk. It has to keep to the same size limit, so that
// content does not load from memory and then fail from disk.
std::string AssetSource::ReadBytes() const {
    if (const auto text = Db().texts.find(path_); text != Db().texts.end()) {
        if (text->second.size() > ContentLimits::maxFileBytes)
            Fail(path_, "cannot read the file: " + std::to_string(text->second.size()) +
                            " bytes, more than the " + std::to_string(ContentLimits::maxFileBytes) +
                            " a content file may have");
        return text->second;
    }
    try {
        return BoundedFile::Read(file_, ContentLimits::maxFileBytes, "a content file");
    } catch (const BoundedFile::Error& e) {
        Fail(path_, std::string("cannot read the file: ") + e.what());
    }
}

// Unloading comes first so that nothing cached from the old folder answers for the new one. If
// UnloadAll throws because a load is running, the root stays as it was. Texts held in memory are
// kept.
void AssetDatabase::SetRoot(fs::path root) {
    UnloadAll();
    Db().root = std::move(root);
}

const fs::path& AssetDatabase::Root() {
    return Db().root;
}

// The extension is given with its dot, as Extension returns it, or empty for any file. A loader
// already registered for the same pair is replaced, but assets it has loaded stay cached. The
// address of type is kept as a key, so type must outlive the database.
void AssetDatabase::RegisterLoader(const TypeInfo& type, AssetLoader loader, std::string_view extension) {
    if (!type.IsA(Asset::StaticType()))
        throw EngineError("a loader can only be registered for an asset type, not " + type.Name());
    if (!loader) throw EngineError("no loader given for " + type.Name());
    Db().loaders[LoaderKey(&type, std::string(extension))] = std::move(loader);
}

// Three outcomes: a problem text means that the path may not be used; no problem but exists false
// means that nothing is there; exists true means that it can be read.
AssetDatabase::Location AssetDatabase::Locate(std::string_view path) {
    Location location;
    location.problem = AssetPath::Problem(path);
    if (!location.problem.empty()) return location;
    const fs::path& root = Db().root;
    location.file = root / fs::path(std::string(path));
    // A text in memory needs no file, so the disk is not looked at; file still tells where it
    // would be.
    if (Db().texts.count(path)) {
        location.exists = true;
        return location;
    }
    // With an error code, a missing file comes back as a status instead of an exception.
    std::error_code ec;
    const fs::file_status status = fs::status(location.file, ec);
    if (fs::is_directory(status)) {
        location.problem = "it names a folder, not a file";
        return location;
    }
    if (!fs::is_regular_file(status)) return location;
    // Symbolic links may point anywhere: what the path finally leads to must be inside the folder.
    const fs::path real = fs::canonical(location.file, ec);
    // The root is resolved too: if it were reached through a link, no resolved file would seem to
    // lie inside it.
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec || !Inside(real, realRoot)) {
        location.problem = "it leads outside the assets folder";
        return location;
    }
    location.exists = true;
    return location;
}

// A cached asset counts even without a file, as after Add. A cached failure does not decide; the
// file is then looked for, so true does not promise that loading succeeds.
bool AssetDatabase::Exists(std::string_view path, const TypeInfo& type) {
    if (const auto* loader = FindLoader(path, type)) {
        const auto& entries = Db().entries;
        if (auto it = entries.find(Key(std::string(path), loader->first.first));
            it != entries.end() && it->second.asset)
            return true;
    }
    return Locate(path).exists;
}

// Returns whatever the loader made, without checking it against type; Load adds that check.
Asset& AssetDatabase::LoadAny(std::string_view path, const TypeInfo& type) {
    Database& db = Db();
    const auto* found = FindLoader(path, type);
    if (!found) Fail(path, "no loader reads assets of type " + type.Name());
    const Key key(std::string(path), found->first.first);
    // Noted before the table is consulted, so that using a cached or failed asset counts as well.
    // A path is not recorded as using itself: Invalidate drops all entries of one path together
    // anyway.
    if (!db.loading.empty() && db.loading.back() != key.first) db.uses[db.loading.back()].insert(key.first);
    if (auto it = db.entries.find(key); it != db.entries.end()) {
        if (it->second.asset) return *it->second.asset;
        throw ContentError(it->second.failure);
    }

    // Compared by path alone, so a file that requests itself as another type while loading is a
    // cycle too, unless that entry is already cached. If a needs b and b needs a, the message ends
    // in "a -> b -> a".
    if (std::find(db.loading.begin(), db.loading.end(), key.first) != db.loading.end()) {
        std::string chain;
        for (const std::string& p : db.loading)
            chain += p + " -> ";
        Fail(path, "assets refer to each other in a cycle: " + chain + key.first);
    }
    // Errors up to here are thrown before an entry is stored. A file that was missing is looked
    // for again at the next request.
    const Location location = Locate(path);
    if (!location.problem.empty()) Fail(path, "bad asset path: " + location.problem);
    if (!location.exists)
        Fail(path, "missing asset: no such file in the assets folder " + db.root.generic_string());

    // Copy the loader: a loader may register others while it runs.
    const AssetLoader loader = found->second;
    db.loading.push_back(key.first);
    // Pops the path however the function is left. A path left behind would make later loads of it
    // look like cycles, and UnloadAll and Invalidate would refuse to run.
    struct Leave {
        Database& d;
        ~Leave() { d.loading.pop_back(); }
    } leave{db};
    Entry entry;
    try {
        entry.asset = loader(AssetSource(key.first, location.file, type));
        if (!entry.asset) Fail(path, "its loader made nothing");
        entry.asset->SetPath(key.first);
    } catch (const ContentError& error) {
        // SetPath may have thrown with the asset already made; an entry with a failure must hold
        // no asset, as a set asset means success.
        entry.asset.reset();
        entry.failure = error.what();
    } catch (const std::exception& error) {
        entry.asset.reset();
        entry.failure = ContentProblems::Line(key.first, "/", std::string("cannot load: ") + error.what());
    }
    // Stored only after the loader has returned, because loads nested in it add entries of their
    // own. A failure is stored before it is thrown.
    Entry& stored = db.entries[key] = std::move(entry);
    if (!stored.asset) throw ContentError(stored.failure);
    return *stored.asset;
}

// The check is needed because a loader found through a base type may make another kind of asset.
// On a mismatch the asset stays cached, ready for a request that fits it.
Asset& AssetDatabase::Load(std::string_view path, const TypeInfo& type) {
    Asset& asset = LoadAny(path, type);
    if (!asset.Type().IsA(type))
        Fail(path,
             "it is a " + std::string(asset.Type().ShortName()) + ", not a " + std::string(type.ShortName()));
    return asset;
}

// Lists files on disk only, not texts held in memory, as paths from the root. An empty folder name
// lists the whole root, "sounds/" is the same as "sounds", and a folder that does not exist gives
// an empty list.
std::vector<std::string> AssetDatabase::List(std::string_view folder) {
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    if (!prefix.empty()) {
        if (const std::string problem = AssetPath::Problem(prefix); !problem.empty())
            Fail(folder, "bad asset folder: " + problem);
        prefix += '/';
    }
    const fs::path dir = Db().root / fs::path(prefix);
    std::vector<std::string> paths;
    std::error_code ec;
    if (!fs::exists(dir, ec)) return paths;
    if (!fs::is_directory(dir, ec)) Fail(folder, "it is a file, not a folder");
    fs::recursive_directory_iterator it(dir, ec), end;
    if (ec) Fail(folder, "cannot list the folder: " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) Fail(folder, "cannot list the folder: " + ec.message());
        const std::string name = it->path().filename().string();
        if (name.starts_with('.')) {
            // Skipping the name alone would still descend into a hidden folder and list its files.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        paths.push_back(prefix + it->path().lexically_relative(dir).generic_string());
    }
    // The order of a directory walk is unspecified; sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Takes ownership. An asset already held under the same key is destroyed here, not moved to
// retired.
Asset& AssetDatabase::Add(std::string_view path, std::unique_ptr<Asset> asset) {
    if (!asset) throw EngineError("no asset given for " + std::string(path));
    if (const std::string problem = AssetPath::Problem(path); !problem.empty())
        throw EngineError("bad asset path \"" + std::string(path) + "\": " + problem);
    const auto* loader = FindLoader(path, asset->Type());
    asset->SetPath(std::string(path));
    // The key is the one LoadAny would look up, so a later request finds this asset without going
    // to disk. The asset's own type serves only when no loader fits.
    Entry& entry = Db().entries[Key(std::string(path), loader ? loader->first.first : &asset->Type())];
    entry.asset = std::move(asset);
    entry.failure.clear();
    return *entry.asset;
}

void AssetDatabase::PutText(std::string_view path, std::string text) {
    if (const std::string problem = AssetPath::Problem(path); !problem.empty())
        throw EngineError("bad asset path \"" + std::string(path) + "\": " + problem);
    Db().texts[std::string(path)] = std::move(text);
    // Without this, assets made from the earlier text or file, and cached failures, would go on
    // answering.
    Invalidate(path);
}

void AssetDatabase::RemoveText(std::string_view path) {
    Database& db = Db();
    if (const auto it = db.texts.find(path); it != db.texts.end()) {
        db.texts.erase(it);
        // The file on disk, if there is one, shows again at the next load.
        Invalidate(path);
    }
}

void AssetDatabase::UnloadAll() {
    Database& db = Db();
    // A running loader may hold references to assets it has already loaded.
    if (!db.loading.empty()) throw EngineError("assets cannot be unloaded while an asset is loading");
    // Moved out first: destroying an asset must not find the table half cleared.
    auto entries = std::move(db.entries);
    auto retired = std::move(db.retired);
    // A moved-from map is valid but its contents are unspecified, hence the explicit clear.
    db.entries.clear();
    db.retired.clear();
    db.uses.clear();
    entries.clear();
    retired.clear();
}

// Returns the forgotten paths, the given one first, or nothing when it was not cached. If a level
// uses a door and the door uses a sound, invalidating the sound gives sound, door, level. The
// assets stay alive in retired until UnloadAll. The uses are kept, so an asset can also be dropped
// for something that only an earlier load of it requested.
std::vector<std::string> AssetDatabase::Invalidate(std::string_view path) {
    Database& db = Db();
    if (!db.loading.empty()) throw EngineError("assets cannot be invalidated while an asset is loading");
    std::vector<std::string> gone;
    const auto forget = [&db](const std::string& p) {
        bool found = false;
        // Keys sort by path first, so the entries of one path stand side by side, whichever
        // loaders made them.
        for (auto it = db.entries.lower_bound(Key(p, nullptr));
             it != db.entries.end() && it->first.first == p;) {
            if (it->second.asset) db.retired.push_back(std::move(it->second.asset));
            it = db.entries.erase(it);
            found = true;
        }
        return found;
    };
    if (!forget(std::string(path))) return gone;
    // The walk below goes by index, because push_back may move the storage of gone.
    gone.emplace_back(path);
    // Every asset that used one already forgotten goes too (breadth first: `gone` grows as it is walked).
    for (std::size_t i = 0; i < gone.size(); ++i)
        for (const auto& [user, used] : db.uses)
            if (used.count(gone[i]) && std::find(gone.begin(), gone.end(), user) == gone.end() &&
                forget(user))
                gone.push_back(user);
    return gone;
}

// Direct uses only, sorted by path, gathered over all loads since the last UnloadAll.
std::vector<std::string> AssetDatabase::Uses(std::string_view path) {
    const auto& uses = Db().uses;
    const auto it = uses.find(path);
    if (it == uses.end()) return {};
    return {it->second.begin(), it->second.end()};
}

}  // namespace Orrery::Engine
