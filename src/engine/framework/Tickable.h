#pragma once
// The three update hooks of the entity/update framework and the registration slots that the update
// engine keeps inside every object it can tick.

#include "engine/core/TickList.h"

namespace Orrery::Engine {

/// Called once per frame with the scaled frame time.
class ITick {
  public:
    virtual ~ITick() = default;
    virtual void Tick(float dt) = 0;
};

/// Called once per physics step with the scaled step time.
class ITickFixed {
  public:
    virtual ~ITickFixed() = default;
    virtual void TickFixed(float dt) = 0;
};

/// Called once per frame after every per-frame tick.
class ITickLate {
  public:
    virtual ~ITickLate() = default;
    virtual void TickLate(float dt) = 0;
};

/// Base of everything the update engine can register (cached behaviours and services).
class Updatable {
  public:
    virtual ~Updatable() = default;

  private:
    friend class UpdateEngine;
    TickSlot tickSlot_, fixedSlot_, lateSlot_;
};

}  // namespace Orrery::Engine
