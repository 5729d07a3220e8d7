/*
 * Each draw steps a 64-bit state by a fixed amount and hashes it, so the stream depends only on
 * the seed and the draws before. Below and Between all go through Next, so an added call shifts
 * later results.
 */
#include "game/levelgen/SeededRandom.h"

namespace Orrery::Source {

namespace {
std::uint64_t Scramble(std::uint64_t z) noexcept {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
}  // namespace

std::uint64_t SeededRandom::Next() noexcept {
    state_ += 0x9e3779b97f4a7c15ULL;
    return Scramble(state_);
}

std::uint32_t SeededRandom::Below(std::uint32_t count) noexcept {
    // Draws past the last whole multiple of `count` are drawn again, so that no value is likelier.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % count;
    std::uint64_t draw = Next();
    while (draw >= limit)
        draw = Next();
    return static_cast<std::uint32_t>(draw % count);
}

std::int32_t SeededRandom::Between(std::int32_t low, std::int32_t high) noexcept {
    // Widened before subtracting, since high - low can overflow 32 bits; -2 to 3 gives a span of
    // 6.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(high) - low + 1);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(low) + Below(span));
}

// Hashing `value` first keeps (1, 2) and (2, 1) apart; a plain XOR would give both the same seed.
std::uint64_t SeededRandom::Mix(std::uint64_t seed, std::uint64_t value) noexcept {
    return Scramble(seed ^ Scramble(value + 0x9e3779b97f4a7c15ULL));
}

}  // namespace Orrery::Source
