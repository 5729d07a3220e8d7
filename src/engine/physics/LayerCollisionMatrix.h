#pragma once
// Which of the 32 physics layers meet: a symmetric 32 × 32 table of bits, everything meeting everything
// by default. The physics worlds use it for contacts and trigger overlaps; ray casts take a plain mask.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Orrery::Engine {

class LayerCollisionMatrix {
  public:
    static constexpr int LayerCount = 32;

    /// All pairs meet.
    LayerCollisionMatrix() noexcept { rows_.fill(~0u); }

    /// Throws EngineError for a layer outside 0..31.
    bool Collides(int a, int b) const {
        Check(a, "Collides");
        Check(b, "Collides");
        return (rows_[static_cast<std::size_t>(a)] >> static_cast<unsigned>(b) & 1u) != 0;
    }
    /// Sets the pair both ways. Throws EngineError for a layer outside 0..31.
    void SetCollides(int a, int b, bool collides);
    /// Bit i set when `layer` meets layer i. Throws EngineError for a layer outside 0..31.
    std::uint32_t Mask(int layer) const {
        Check(layer, "Mask");
        return rows_[static_cast<std::size_t>(layer)];
    }

    friend bool operator==(const LayerCollisionMatrix&, const LayerCollisionMatrix&) = default;

  private:
    // Inline: the physics step asks for masks of every moving object.
    static void Check(int layer, const char* where) {
        if (layer < 0 || layer >= LayerCount) [[unlikely]]
            OutOfRange(layer, where);
    }
    [[noreturn]] static void OutOfRange(int layer, const char* where);

    std::array<std::uint32_t, LayerCount> rows_{};
};

}  // namespace Orrery::Engine
