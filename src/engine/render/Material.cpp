/*
 * Names Material's fields for the engine's reflection; the accessors are inline in the class. The
 * strings are separate from the member names, so renaming a member does not change them.
 */
#include "engine/render/Material.h"

#include "engine/core/FieldTraits.h"
#include "engine/render/TextureTraits.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Material, "Orrery.Engine.Material") {
    type.Field("shading", &Material::shading_);
    type.Field("color", &Material::color_);
    type.Field("texture", &Material::texture_);
    type.Field("transparent", &Material::transparent_);
    type.Field("contactShadow", &Material::contactShadow_);
    type.Field("glossy", &Material::glossy_);
    type.Field("topColor", &Material::topColor_);
    type.Field("bottomColor", &Material::bottomColor_);
}

}  // namespace Orrery::Engine
