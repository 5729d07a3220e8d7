/*
 * Registers the fields shared by renderers and orders two renderers by layer position, then by
 * sorting order.
 */
#include "engine/render/Renderer.h"

#include "engine/core/FieldTraits.h"
#include "engine/render/SortingLayers.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Renderer, "Orrery.Engine.Renderer") {
    type.Field("color", &Renderer::color_);
    type.Field("material", &Renderer::material_);
    type.Field("sortingLayerName", &Renderer::sortingLayerName_);
    type.Field("sortingOrder", &Renderer::sortingOrder_);
}

int Renderer::SortingLayerValue() const noexcept {
    const int index = SortingLayers::IndexOf(sortingLayerName_);
    // An unknown name gives -1, so it takes the position of "Default", which SetNames and Reset
    // keep in the table.
    return index >= 0 ? index : SortingLayers::IndexOf(SortingLayers::DefaultName);
}

bool Renderer::DrawsBefore(const Renderer& a, const Renderer& b) noexcept {
    const int la = a.SortingLayerValue(), lb = b.SortingLayerValue();
    if (la != lb) return la < lb;
    // Equal layer and order give false both ways, as a sort comparison requires.
    return a.sortingOrder_ < b.sortingOrder_;
}

}  // namespace Orrery::Engine
