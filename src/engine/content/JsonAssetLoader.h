#pragma once
// The loader of JSON assets of reflected types, data assets above all:
//   {"type": "DataGameMain", "ballSpeed": 4, "audioOnPanelShow": {"clip": "sounds/panel_show.wav"}}
// "type" names any creatable Asset type (short or full name); the other members are its fields.
// Such files can refer to assets by path, never to scene objects.

#include <memory>

namespace Orrery::Engine {

class Asset;
class AssetSource;

class JsonAssetLoader {
  public:
    static std::unique_ptr<Asset> Load(const AssetSource& source);
};

}  // namespace Orrery::Engine
