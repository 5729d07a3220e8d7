#pragma once
// A data asset of the framework: authored values loaded from content, plugged in once when the scene
// starts (before the layer's Setup).

#include "engine/core/Asset.h"

namespace Orrery::Engine {

class DataAsset : public Asset {
    ORRERY_TYPE(DataAsset, Asset)

    /// Called once when the framework plugs its data assets in.
    virtual void Plug() {}
};

}  // namespace Orrery::Engine
