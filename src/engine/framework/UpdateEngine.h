#pragma once
// Calls every registered object once per frame (Tick), once per physics step (TickFixed) and once after
// the frame's per-frame ticks (TickLate), in registration order.
//
// Changes during a pass: an object added during a pass is first ticked by the next pass of that kind;
// an object removed during a pass is not ticked again (in that pass or later). Registering twice, or
// removing an object that is not registered, does nothing. No allocation in steady state.

#include <cstddef>

#include "engine/core/TickList.h"
#include "engine/framework/Tickable.h"

namespace Orrery::Engine {

class UpdateEngine {
  public:
    /// Registers `item` for each of ITick, ITickFixed and ITickLate that it implements.
    void Add(Updatable& item);
    void Remove(Updatable& item) noexcept;

    void Tick(float dt);
    void TickFixed(float dt);
    void TickLate(float dt);

    std::size_t TickCount() const noexcept { return tick_.Count(); }
    std::size_t FixedCount() const noexcept { return fixed_.Count(); }
    std::size_t LateCount() const noexcept { return late_.Count(); }
    void Reserve(std::size_t n);

  private:
    TickList<ITick> tick_;
    TickList<ITickFixed> fixed_;
    TickList<ITickLate> late_;
};

}  // namespace Orrery::Engine
