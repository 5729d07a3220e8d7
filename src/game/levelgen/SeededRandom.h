#pragma once
// The level generator's own source of randomness: the same seed gives the same numbers in every build
// (64-bit integers only, no library generator, no clock). SplitMix64: small, fast, and every output of
// a 64-bit state is a good hash of it.

#include <cstdint>

namespace Orrery::Source {

class SeededRandom {
  public:
    explicit SeededRandom(std::uint64_t seed) noexcept : state_(seed) {}

    /// The next 64 random bits.
    std::uint64_t Next() noexcept;
    /// A number from 0 to `count` − 1, each as likely (`count` above 0).
    std::uint32_t Below(std::uint32_t count) noexcept;
    /// A whole number from `low` to `high`, both included.
    std::int32_t Between(std::int32_t low, std::int32_t high) noexcept;
    /// True with the chance `percent` in 100.
    bool Chance(std::uint32_t percent) noexcept { return Below(100) < percent; }

    /// A seed made of another and a number (a level's place in a run, an attempt): independent streams.
    static std::uint64_t Mix(std::uint64_t seed, std::uint64_t value) noexcept;

  private:
    std::uint64_t state_;
};

}  // namespace Orrery::Source
