#pragma once
// Rounded rectangles as the soft-shapes program draws them, for UI images and rounded sprites alike: the
// fill that rounds a rectangle's corners, and its soft drop shadow, a quad one radius larger all round
// and dropped by half a radius, fading over that margin.

#include <glm/gtc/matrix_transform.hpp>

#include "backends/sdl/render/InstanceBatches.h"

namespace Orrery::Sdl::RoundedRects {

/// The unit quad onto the rectangle from `min` of `size`, in the space `toWorld` carries to the world.
inline Engine::Mat4 RectModel(const Engine::Mat4& toWorld, Engine::Vec2 min, Engine::Vec2 size) noexcept {
    return glm::scale(glm::translate(toWorld, Engine::Vec3(min + size * 0.5f, 0.0f)),
                      Engine::Vec3(size, 1.0f));
}

/// Fill parameters of a rectangle of `size` with corners of `radius` (the same units).
inline Engine::Vec4 Fill(Engine::Vec2 size, float radius) noexcept {
    return Engine::Vec4(static_cast<float>(FillMode::Rounded), size.x, size.y, radius);
}

/// The shadow of that rectangle (from `min`, in `toWorld`'s space) at `opacity`, in the ink colour.
inline Instance Shadow(const Engine::Mat4& toWorld, Engine::Vec2 min, Engine::Vec2 size, float radius,
                       float opacity) noexcept {
    Instance under;
    under.color = Engine::Vec4(0.05f, 0.07f, 0.15f, opacity);
    under.model =
        RectModel(toWorld, min - Engine::Vec2(radius, 1.5f * radius), size + Engine::Vec2(2.0f * radius));
    under.fill = Engine::Vec4(static_cast<float>(FillMode::RoundedShadow), size.x, size.y, radius);
    return under;
}

}  // namespace Orrery::Sdl::RoundedRects
