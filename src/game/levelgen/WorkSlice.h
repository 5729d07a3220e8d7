#pragma once
// How much of a long piece of work (making a level, proving one) a frame does: a slice of wall-clock
// time, or, in the headless runner and the tests, a number of pieces of work (ByWork), so that their
// runs are the same on every machine. Asked at every pause of the work whether to go on.

#include <chrono>
#include <cstdint>

namespace Orrery::Source {

class WorkSlice {
  public:
    /// A slice of `milliseconds` from now, or of the pieces of work ByWork set.
    explicit WorkSlice(float milliseconds)
        : until_(std::chrono::steady_clock::now() +
                 std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                     std::chrono::duration<double, std::milli>(static_cast<double>(milliseconds)))) {}

    /// Whether the work may go on.
    bool operator()() { return _units > 0 ? ++done_ < _units : std::chrono::steady_clock::now() < until_; }

    /// Works `units` pieces of work a frame instead of by time (0: by time again), for every slice.
    static void ByWork(std::int32_t units) noexcept { _units = units; }

  private:
    std::chrono::steady_clock::time_point until_;
    std::int32_t done_ = 0;
    static inline std::int32_t _units = 0;
};

}  // namespace Orrery::Source
