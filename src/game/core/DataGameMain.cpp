/*
 * Registers the tuning fields with their allowed ranges and, in Plug, publishes the asset as the
 * default instance, looks up its physics layers and subscribes to local data updates.
 */
#include "game/core/DataGameMain.h"

#include "engine/core/FieldTraits.h"
#include "engine/scene/LayerTable.h"
#include "game/services/ProcessorSaveLoad.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(DataGameMain, "Orrery.Source.DataGameMain") {
    // A ball that does not move, or crosses a level in one step, makes every level unwinnable.
    type.Field("ballSpeed", &DataGameMain::ballSpeed, FieldRange::Above(0.0, 100.0));
    type.Field("autoDestroyBallDistance", &DataGameMain::autoDestroyBallDistance,
               FieldRange::Above(0.0, 100000.0));
    type.Field("audioOnPanelShow", &DataGameMain::audioOnPanelShow);
    type.Field("audioOnPanelHide", &DataGameMain::audioOnPanelHide);
    type.Field("ballsReflecting", &DataGameMain::ballsReflecting);
}

void DataGameMain::Plug() {
    _default.Reset(this);
    // Layers are looked up by name, so their indices may change in the layer table but these two
    // names may not.
    LayerFloor = LayerTable::NameToLayer("Floor");
    LayerSelector = LayerTable::NameToLayer("Selector");
    ProcessorSaveLoad::OnLocalDataUpdated += Action::Member<&DataGameMain::HandleLocalDataUpdated>(this);
}

}  // namespace Orrery::Source
