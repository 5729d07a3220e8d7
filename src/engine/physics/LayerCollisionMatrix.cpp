/*
 * Changes pairs in the layer table and raises the error for a layer outside it.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include <string>

#include "engine/core/Errors.h"

namespace Orrery::Engine {

namespace {
std::uint32_t Bit(int layer) noexcept {
    return 1u << static_cast<unsigned>(layer);
}
}  // namespace

void LayerCollisionMatrix::OutOfRange(int layer, const char* where) {
    throw EngineError(std::string("LayerCollisionMatrix::") + where + ": physics layer " +
                      std::to_string(layer) + " is out of range 0..31");
}

void LayerCollisionMatrix::SetCollides(int a, int b, bool collides) {
    Check(a, "SetCollides");
    Check(b, "SetCollides");
    // Both rows change together so the table stays symmetric: the pair (2, 5) touches bit 5 of row
    // 2 and bit 2 of row 5.
    if (collides) {
        rows_[a] |= Bit(b);
        rows_[b] |= Bit(a);
    } else {
        rows_[a] &= ~Bit(b);
        rows_[b] &= ~Bit(a);
    }
}

}  // namespace Orrery::Engine
