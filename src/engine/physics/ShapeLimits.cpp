/*
 * Turns size limits and values into readable text, with every number going through the scalar
 * Text.
 */
#include "engine/physics/ShapeLimits.h"

#include <cstdio>

namespace Orrery::Engine {

std::string ShapeLimits::Range() {
    return "above 0 and at most " + Text(maxExtent);
}

std::string ShapeLimits::Text(float value) {
    char text[32];
    // %g drops trailing zeros, so 10000.0f prints as "10000"; six significant digits always fit
    // the buffer.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string ShapeLimits::Text(Vec2 v) {
    return "(" + Text(v.x) + ", " + Text(v.y) + ")";
}

std::string ShapeLimits::Text(Vec3 v) {
    return "(" + Text(v.x) + ", " + Text(v.y) + ", " + Text(v.z) + ")";
}

}  // namespace Orrery::Engine
