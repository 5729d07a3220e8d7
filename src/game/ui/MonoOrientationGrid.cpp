/*
 * Switches the row count and cell scale of the MonoSimpleGrid on the same object between two
 * shapes as the screen turns. Setup captures the authored shape as portrait, then Tick compares
 * width and height and writes a shape only when the orientation changes.
 */
#include "game/ui/MonoOrientationGrid.h"

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Screen.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/MonoSimpleGrid.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoOrientationGrid::Shape, "Orrery.Source.MonoOrientationGrid.Shape") {
    type.Field("rowCount", &Shape::rowCount);
    type.Field("cellScale", &Shape::cellScale);
}

ORRERY_DEFINE_TYPE(MonoOrientationGrid, "Orrery.Source.MonoOrientationGrid") {
    type.Field("landscape", &MonoOrientationGrid::landscape);
}

void MonoOrientationGrid::Setup() {
    const MonoSimpleGrid* grid = Owner().GetComponent<MonoSimpleGrid>();
    if (!grid) throw EngineError(ToString() + ": needs a MonoSimpleGrid on its object");
    // Must be read before the first Tick, which may overwrite these grid fields with the landscape
    // shape.
    portrait = {grid->rowCount, grid->cellScale};
    Tick(0.0f);
}

void MonoOrientationGrid::Tick(float /*dt*/) {
    // A square screen counts as portrait, since the comparison is strict: 1920x1080 gives 1,
    // 1080x1080 gives 0.
    const int wanted = Screen::Width() > Screen::Height() ? 1 : 0;
    if (wanted == applied) return;
    MonoSimpleGrid* grid = Owner().GetComponent<MonoSimpleGrid>();
    // Without a grid, `applied` stays as it was, so the switch is tried again on the next tick.
    if (!grid) return;
    applied = wanted;
    const Shape& shape = wanted == 1 ? landscape : portrait;
    grid->rowCount = shape.rowCount;
    grid->cellScale = shape.cellScale;
}

}  // namespace Orrery::Source
