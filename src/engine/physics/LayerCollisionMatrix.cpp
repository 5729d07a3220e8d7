/*
 * Stores the layer pairs as one 32-bit row per layer. SetCollides updates the rows of both layers,
 * which keeps the table symmetric and lets Collides read just one of them.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include <string>

#include "engine/core/Errors.h"

namespace Orrery::Engine {

namespace {
void CheckLayer(int layer, const char* where) {
    if (layer < 0 || layer >= LayerCollisionMatrix::LayerCount)
        throw EngineError(std::string("LayerCollisionMatrix::") + where + ": physics layer " +
                          std::to_string(layer) + " is out of range 0..31");
}
std::uint32_t Bit(int layer) noexcept {
    // The range must be checked first, as shifting by 32 or more is undefined.
    return 1u << static_cast<unsigned>(layer);
}
}  // namespace

bool LayerCollisionMatrix::Collides(int a, int b) const {
    CheckLayer(a, "Collides");
    CheckLayer(b, "Collides");
    return (rows_[a] & Bit(b)) != 0;
}

void LayerCollisionMatrix::SetCollides(int a, int b, bool collides) {
    CheckLayer(a, "SetCollides");
    CheckLayer(b, "SetCollides");
    if (collides) {
        // For layers 2 and 5, row 2 gains bit 5 and row 5 gains bit 2.
        rows_[a] |= Bit(b);
        rows_[b] |= Bit(a);
    } else {
        rows_[a] &= ~Bit(b);
        rows_[b] &= ~Bit(a);
    }
}

std::uint32_t LayerCollisionMatrix::Mask(int layer) const {
    CheckLayer(layer, "Mask");
    return rows_[layer];
}

}  // namespace Orrery::Engine
