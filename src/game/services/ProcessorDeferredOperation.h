#pragma once
// Runs actions later: after a number of frames, or after seconds of game or real time, once or
// repeatedly. Ticked once per frame; a failing action is logged and dropped, never propagated.

#include <cstdint>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Reflection.h"
#include "engine/framework/Processor.h"
#include "engine/framework/Tickable.h"

namespace Orrery::Source {

class ProcessorDeferredOperation : public Engine::Processor, public Engine::ITick {
    ORRERY_TYPE(ProcessorDeferredOperation, Engine::Processor)

    struct Item {
        Engine::Action action;
        bool triggerOnce = true;
        bool isUnscaledDelta = false;
        float triggerPeriod = 0.0f;
        std::int32_t triggerPeriodFrames = 0;
        float curPeriodBuffer = 0.0f;
        std::int32_t curFramesBuffer = 0;
    };

    ProcessorDeferredOperation();
    static ProcessorDeferredOperation& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static ProcessorDeferredOperation* DefaultOrNull() noexcept { return _default.Get(); }

    /// Runs on the second tick that sees it (one frame counted first).
    void Add(Engine::Action action, bool triggerOnce);
    /// Runs once `triggerPeriodFrames` ticks have been counted (on tick n + 1).
    void Add(Engine::Action action, bool triggerOnce, std::int32_t triggerPeriodFrames);
    /// Runs once `triggerPeriod` seconds (real time when `isUnscaledDelta`) have been counted.
    void Add(Engine::Action action, bool triggerOnce, bool isUnscaledDelta, float triggerPeriod);
    /// Removes the first registration of `action` (same function on the same object).
    void Remove(const Engine::Action& action);

    void Tick(float delta) override;

    const std::vector<Item>& Items() const noexcept { return items; }

  private:
    void Append(Item item);

    std::vector<Item> items;
    std::size_t cursor_ = 0;  // position of the pass, kept so Remove during a pass stays correct
    bool ticking_ = false;
    bool currentRemoved_ = false;
    static inline Engine::Handle<ProcessorDeferredOperation> _default;
};

}  // namespace Orrery::Source
