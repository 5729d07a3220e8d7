#pragma once
// Watches integer values and calls back when one changes. Polled once per frame by the layer, after
// the per-frame ticks; a watch reports only changes, never the value it started with.

#include <cstdint>
#include <vector>

#include "engine/core/Delegate.h"

namespace Orrery::Engine {

class ValueObserver {
  public:
    using Getter = Delegate<int()>;
    using Callback = Delegate<void(int)>;

    /// Starts watching; returns an id for Unwatch. Watches whose getter's owner is gone are dropped.
    int Watch(Getter getter, Callback onChanged);
    void Unwatch(int id) noexcept;
    /// Compares every watched value with the last one seen and reports changes, in watch order.
    void Poll();
    std::size_t Count() const noexcept { return watches_.size(); }

  private:
    struct Watch_ {
        int id;
        Getter getter;
        Callback onChanged;
        int last;
    };
    std::vector<Watch_> watches_;
    int nextId_ = 1;
};

}  // namespace Orrery::Engine
