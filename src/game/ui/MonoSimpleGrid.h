#pragma once
// Places the children of a UI rectangle on a simple grid, every frame while active: `rowCount` cells
// per row from the top-left corner, each cell scaled by `cellScale` (which scales every offset too).
// With `dynamicSize` the grid also sets its own height from its cells.

#include <cstdint>

#include "engine/content/ContentCheck.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Orrery::Source {

class MonoSimpleGrid : public Engine::Behaviour, public Engine::IContentCheck {
    ORRERY_TYPE(MonoSimpleGrid, Engine::Behaviour)

    MonoSimpleGrid() { ReceiveUpdates(true, false); }

    /// Whether the grid sets its own height from its cells.
    bool dynamicSize = false;
    /// Uniform scale of every cell; also multiplies all offsets.
    float cellScale = 1.0f;
    /// Authored; nothing reads it.
    std::int32_t cellCount = 0;
    /// Cells per row (the column count); at least 1 once the grid has children.
    std::int32_t rowCount = 0;
    /// Horizontal step between the cells of a row, before scaling.
    float offsetByCellX = 0.0f;
    /// Vertical step between rows, before scaling.
    float offsetByCellY = 0.0f;
    /// Distance of the first row from the top edge, before scaling.
    float offsetTop = 0.0f;
    /// Distance of the first column from the left edge, before scaling.
    float offsetlLeft = 0.0f;

    /// Lays out the children (all of them, inactive ones included, in child order) unless the grid has
    /// already done so this frame or its object is inactive. Throws EngineError for a `rowCount` below 1
    /// while there are children, or a child without a rect transform.
    void UpdateView();
    void CheckContent(Engine::ContentCheck& check) const override;

  protected:
    void Update(float dt) override;

  private:
    bool wasUpdated = false;
    [[maybe_unused]] bool prevGOState = false;  // authored state of an older version; unused
    Engine::Handle<Engine::RectTransform> localRect;
};

}  // namespace Orrery::Source
