/*
 * Turns authored pairs of layer names into exclusions in the scene's 3D collision matrix. The
 * content check reports names the layer table does not know, and waking resolves the same names
 * again, throws on an unknown one and switches each remaining pair off.
 */
#include "engine/physics/PhysicsLayerSettings.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Scene.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(PhysicsLayerSettings, "Orrery.Engine.PhysicsLayerSettings") {
    type.Field("ignore", &PhysicsLayerSettings::ignore);
}
ORRERY_DEFINE_TYPE(PhysicsLayerSettings::LayerPair, "Orrery.Engine.PhysicsLayerSettings.LayerPair") {
    type.Field("a", &LayerPair::a);
    type.Field("b", &LayerPair::b);
}

void PhysicsLayerSettings::CheckContent(ContentCheck& check) const {
    for (const LayerPair& p : ignore)
        for (const std::string* name : {&p.a, &p.b})
            if (LayerTable::NameToLayer(*name) < 0)
                check.FieldError("ignore", "unknown physics layer \"" + *name + "\"");
}

void PhysicsLayerSettings::Awake() {
    PhysicsSystem& physics = PhysicsSystem::Of(GetScene());
    // Pairs take effect one by one, so an unknown name throws after the pairs listed before it
    // were already applied.
    for (const LayerPair& p : ignore) {
        const int a = LayerTable::NameToLayer(p.a);
        const int b = LayerTable::NameToLayer(p.b);
        if (a < 0 || b < 0)
            throw EngineError(ToString() + ": unknown physics layer in \"" + p.a + "\" / \"" + p.b + "\"");
        physics.SetLayersCollide(a, b, false);
    }
}

}  // namespace Orrery::Engine
