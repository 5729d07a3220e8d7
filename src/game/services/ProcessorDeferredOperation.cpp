/*
 * Keeps a list of actions with their own frame and time counters and walks it once per Tick; an
 * item either counts this tick or runs. Actions are run from inside the walk and may themselves
 * call Add or Remove, so the position is held in a member instead of a local. Items that are
 * finished or have thrown are erased in place, which keeps the rest in the order they were added.
 */
#include "game/services/ProcessorDeferredOperation.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "engine/core/DateTime.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Time.h"
#include "game/services/ProcessorDebug.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(ProcessorDeferredOperation, "Orrery.Source.ProcessorDeferredOperation") {}

ProcessorDeferredOperation::ProcessorDeferredOperation() {
    _default.Reset(this);
    items.reserve(32);
    ProcessorDebug::Log(this, "[" + DateTime::LocalNowText() +
                                  " Tick: " + std::to_string(DateTime::LocalNowTicks()) +
                                  "]: [PROCESSING] [" + ToString() + "]----Setup End");
}

void ProcessorDeferredOperation::Append(Item item) {
    items.push_back(std::move(item));
}

void ProcessorDeferredOperation::Add(Action action, bool triggerOnce) {
    Append({std::move(action), triggerOnce, false, 0.0f, 1});
}

void ProcessorDeferredOperation::Add(Action action, bool triggerOnce, std::int32_t triggerPeriodFrames) {
    // With 3 frames, ticks 1 to 3 count and tick 4 runs; a repeating item then counts ticks 5 to 7
    // and runs again on tick 8.
    Append({std::move(action), triggerOnce, false, 0.0f, triggerPeriodFrames});
}

void ProcessorDeferredOperation::Add(Action action, bool triggerOnce, bool isUnscaledDelta,
                                     float triggerPeriod) {
    // Zero frames leave only the time test. For 1.0 s at 0.4 s per tick, three ticks count up to
    // 1.2 and the fourth runs the action.
    Append({std::move(action), triggerOnce, isUnscaledDelta, triggerPeriod, 0});
}

void ProcessorDeferredOperation::Remove(const Action& action) {
    // Only the first match goes, so an action registered twice needs two calls.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].action == action) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            // An item removed before the pass position shifts the later ones down: follow them.
            if (ticking_ && i < cursor_) --cursor_;
            if (ticking_ && i == cursor_) currentRemoved_ = true;
            return;
        }
}

namespace {
// C++ exceptions carry no stack trace; the error's type stands in its place.
std::string ErrorTrace(const std::exception* e) {
    const char* mangled = e ? typeid(*e).name() : "unknown exception";
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. The
    // placeholder text is not a mangled name, so it fails to demangle and is returned as it
    // stands.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : mangled;
}
}  // namespace

void ProcessorDeferredOperation::Tick(float delta) {
    const float unscaled = Time::UnscaledDeltaTime();
    ticking_ = true;
    // Clears ticking_ on every way out of Tick, an exception included.
    struct Done {
        bool& t;
        ~Done() { t = false; }
    } done{ticking_};
    // The size is read again on each round, so an item added by an action is reached, and counts
    // its first frame, in the same tick.
    for (cursor_ = 0; cursor_ < items.size();) {
        Item& item = items[cursor_];
        // Both thresholds must be met before the action runs.
        if (item.curPeriodBuffer < item.triggerPeriod || item.curFramesBuffer < item.triggerPeriodFrames) {
            item.curFramesBuffer += 1;
            item.curPeriodBuffer += item.isUnscaledDelta ? unscaled : delta;
            ++cursor_;
            continue;
        }
        // Reset to zero rather than reduced by the period, so time counted beyond the period is
        // not carried into the next one.
        item.curPeriodBuffer = 0.0f;
        item.curFramesBuffer = 0;
        // The action may add items (the vector may grow): keep a copy to run.
        const Action action = item.action;
        currentRemoved_ = false;
        bool failed = false;
        try {
            action();
        } catch (const std::exception& e) {
            failed = true;
            ProcessorDebug::LogError(this, std::string(e.what()) + " ::: " + ErrorTrace(&e));
        } catch (...) {
            failed = true;
            ProcessorDebug::LogError(this, "unknown error ::: " + ErrorTrace(nullptr));
        }
        // The action may have removed its own item (then the pass goes on at the same position); removals
        // before it have moved cursor_ along with it.
        if (currentRemoved_) continue;
        // Indexed afresh because an Add inside the action may have reallocated the vector and left
        // `item` dangling. A throwing action is dropped even when it was registered to repeat.
        if (failed || items[cursor_].triggerOnce) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(cursor_));
        } else {
            ++cursor_;
        }
    }
}

}  // namespace Orrery::Source
