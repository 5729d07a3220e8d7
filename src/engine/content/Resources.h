#pragma once
// What game code loads by path: assets of a type, and every asset of a type in a folder (the
// localization tables: every text asset under "Localization"). A thin face over the asset database;
// assets are owned there and live as long as the process.

#include <string_view>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/TextAsset.h"

namespace Orrery::Engine {

class Resources {
  public:
    /// The asset at `path`; a ContentError naming the file when it is missing, broken or not a T.
    template <class T>
    static T& Load(std::string_view path) {
        return AssetDatabase::Load<T>(path);
    }
    /// The same, but nullptr when there is no such file (a broken one is still an error).
    template <class T>
    static T* TryLoad(std::string_view path) {
        if (!AssetDatabase::Exists(path, T::StaticType())) {
            if (const AssetDatabase::Location location = AssetDatabase::Locate(path);
                !location.problem.empty())
                return &AssetDatabase::Load<T>(path);  // throws, naming the problem
            return nullptr;
        }
        return &AssetDatabase::Load<T>(path);
    }
    /// Every file under `folder` (subfolders included) as a T, in name order; empty when the folder does
    /// not exist.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> assets;
        for (const std::string& path : AssetDatabase::List(folder))
            assets.push_back(&AssetDatabase::Load<T>(path));
        return assets;
    }
    /// Every text asset under `folder`, in name order.
    static std::vector<TextAsset*> LoadAllText(std::string_view folder) { return LoadAll<TextAsset>(folder); }
};

}  // namespace Orrery::Engine
