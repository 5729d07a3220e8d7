#pragma once
// Base of every loaded asset (data assets, materials, clips, curves, templates, fonts, sprites).
// Assets are owned by the asset database for the life of the process; content refers to them by path.

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace Orrery::Engine {

class Asset : public Object {
    ORRERY_TYPE(Asset, Object)

    /// Path relative to the assets folder, with forward slashes ("sounds/panel_show.wav").
    const std::string& Path() const noexcept { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    std::string ToString() const override { return path_ + " (" + Type().Name() + ")"; }

  private:
    std::string path_;
};

}  // namespace Orrery::Engine
