#pragma once
// How a surface is drawn: a shading model, a colour and an optional texture. A sky material (shading
// Sky) instead holds the two colours of the vertical gradient drawn behind the scene; the scene's
// RenderSettings names the one in use.

#include "engine/core/Asset.h"
#include "engine/core/ChangeStamp.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture.h"

namespace Orrery::Engine {

enum class MaterialShading {
    /// Lit by the scene's light: colour × texture × light.
    Lit,
    /// Flat: colour × texture, no lighting.
    Unlit,
    /// A sky: a vertical gradient from BottomColor() (looking down) to TopColor() (looking up).
    Sky,
};

class Material : public Asset {
    ORRERY_TYPE(Material, Asset)

    Material() = default;

    MaterialShading Shading() const noexcept { return shading_; }
    void SetShading(MaterialShading shading) noexcept { ChangeStamp::Assign(shading_, shading); }
    bool IsSky() const noexcept { return shading_ == MaterialShading::Sky; }

    /// Base colour, multiplied with the texture and with a renderer's own colour.
    Color GetColor() const noexcept { return color_; }
    void SetColor(Color color) noexcept { ChangeStamp::Assign(color_, color); }
    /// The image; empty for an untextured surface.
    const Texture& GetTexture() const noexcept { return texture_; }
    void SetTexture(const Texture& texture) { ChangeStamp::Assign(texture_, texture); }
    /// Drawn after opaque surfaces, blended by alpha.
    bool Transparent() const noexcept { return transparent_; }
    void SetTransparent(bool transparent) noexcept { ChangeStamp::Assign(transparent_, transparent); }

    /// Opacity of the soft dark footprint drawn on the ground under an opaque surface of this material
    /// (balls, obstacles, walls), 0 for none.
    float ContactShadow() const noexcept { return contactShadow_; }
    void SetContactShadow(float opacity) noexcept { ChangeStamp::Assign(contactShadow_, opacity); }
    /// A highlight from the sun and a bright rim where the surface turns away from the eye (balls).
    bool Glossy() const noexcept { return glossy_; }
    void SetGlossy(bool glossy) noexcept { ChangeStamp::Assign(glossy_, glossy); }

    /// Sky gradient colours (read when the shading is Sky).
    Color TopColor() const noexcept { return topColor_; }
    void SetTopColor(Color color) noexcept { ChangeStamp::Assign(topColor_, color); }
    Color BottomColor() const noexcept { return bottomColor_; }
    void SetBottomColor(Color color) noexcept { ChangeStamp::Assign(bottomColor_, color); }

  private:
    MaterialShading shading_ = MaterialShading::Lit;
    Color color_;
    Texture texture_;
    bool transparent_ = false;
    float contactShadow_ = 0.0f;
    bool glossy_ = false;
    Color topColor_{0.45f, 0.65f, 0.95f, 1.0f};
    Color bottomColor_{0.85f, 0.9f, 1.0f, 1.0f};
};

}  // namespace Orrery::Engine

ORRERY_ENUM_NAMES(Orrery::Engine::MaterialShading, {"Lit", 0}, {"Unlit", 1}, {"Sky", 2})
