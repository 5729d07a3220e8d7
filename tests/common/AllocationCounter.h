#pragma once
// Counts heap allocations made by the current thread between Start and Stop. The counting replacement
// of operator new lives in AllocationCounter.cpp and is linked into every test executable.

#include <cstddef>

namespace Orrery::Testing {

class AllocationCounter {
  public:
    /// Begins counting (resets the count).
    static void Start() noexcept;
    /// Stops counting and returns the allocations made since Start.
    static std::size_t Stop() noexcept;
};

}  // namespace Orrery::Testing
