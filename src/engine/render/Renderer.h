#pragma once
// Base of everything drawn in the world: a colour, a material, a place in the drawing order and a world
// bounding box for culling. The renderer backend reads these; nothing here draws.

#include <string>
#include "engine/core/ChangeStamp.h"

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class Renderer : public Behaviour {
    ORRERY_TYPE(Renderer, Behaviour)

    /// World-space box around what this renderer draws, from its current transform.
    virtual Bounds WorldBounds() const noexcept = 0;

    /// Tint multiplied with the material's (and a sprite's) colour; alpha fades it.
    Color GetColor() const noexcept { return color_; }
    void SetColor(Color color) noexcept { ChangeStamp::Assign(color_, color); }

    /// The material drawn with; none draws with the backend's plain default for this kind of renderer.
    Material* GetMaterial() const noexcept { return material_.Get(); }
    void SetMaterial(Material* material) noexcept {
        if (material_.Get() != material) {
            material_.Reset(material);
            ChangeStamp::Next();
        }
    }

    /// Sorting layer by name (see SortingLayers); a name the table does not hold sorts as "Default".
    const std::string& SortingLayerName() const noexcept { return sortingLayerName_; }
    void SetSortingLayerName(const std::string& name) { ChangeStamp::Assign(sortingLayerName_, name); }
    /// Position of the sorting layer in drawing order (that of "Default" for an unknown name).
    int SortingLayerValue() const noexcept;
    /// Order inside the sorting layer: higher draws over lower.
    int SortingOrder() const noexcept { return sortingOrder_; }
    void SetSortingOrder(int order) noexcept { ChangeStamp::Assign(sortingOrder_, order); }

    /// True when `a` draws before (under) `b`: by sorting layer, then by sorting order.
    static bool DrawsBefore(const Renderer& a, const Renderer& b) noexcept;

  private:
    Color color_;
    Handle<Material> material_;
    std::string sortingLayerName_{"Default"};
    int sortingOrder_ = 0;
};

}  // namespace Orrery::Engine
