#pragma once
// Authored layer pairs that never meet in the scene's physics (balls and the floor, for example).
// Applied to the scene's physics world when the component wakes.

#include <string>
#include <vector>

#include "engine/content/ContentCheck.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class PhysicsLayerSettings : public Behaviour, public IContentCheck {
    ORRERY_TYPE(PhysicsLayerSettings, Behaviour)

    struct LayerPair {
        ORRERY_RECORD(LayerPair)
        std::string a;
        std::string b;
    };

    /// Pairs of layer names that do not collide or trigger each other.
    std::vector<LayerPair> ignore;

    void CheckContent(ContentCheck& check) const override;

  protected:
    void Awake() override;
};

}  // namespace Orrery::Engine
