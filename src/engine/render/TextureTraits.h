#pragma once
// Reading textures from content. Include this, next to engine/core/FieldTraits.h, in the .cpp files that
// register a Texture field. A texture is written as its image path: "sprites/arrow.png" (or "" / null
// for none).

#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/render/Texture.h"

namespace Orrery::Engine {

template <>
struct FieldTraits<Texture> {
    static void Read(Texture& texture, const nlohmann::json& j, ReadContext& ctx);
    static void Clone(Texture& d, const Texture& s, const CloneContext&) { d = s; }
    static std::string Kind() { return "texture path"; }
};

}  // namespace Orrery::Engine
