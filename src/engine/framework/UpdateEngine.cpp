/*
 * Keeps a separate list for each of the three hooks, each list using its own slot inside the
 * registered object. Remove can therefore go through all three without asking which hooks the
 * object has.
 */
#include "engine/framework/UpdateEngine.h"

#include "engine/scene/TickFailure.h"

namespace Orrery::Engine {

void UpdateEngine::Add(Updatable& item) {
    // The cast goes sideways from Updatable to the interface and gives null when the object does
    // not implement it.
    if (auto* t = dynamic_cast<ITick*>(&item)) tick_.Add(t, item.tickSlot_);
    if (auto* f = dynamic_cast<ITickFixed*>(&item)) fixed_.Add(f, item.fixedSlot_);
    if (auto* l = dynamic_cast<ITickLate*>(&item)) late_.Add(l, item.lateSlot_);
}

void UpdateEngine::Remove(Updatable& item) noexcept {
    tick_.Remove(item.tickSlot_);
    fixed_.Remove(item.fixedSlot_);
    late_.Remove(item.lateSlot_);
}

void UpdateEngine::Tick(float dt) {
    tick_.ForEach([dt](ITick& t) {
        try {
            t.Tick(dt);
        } catch (...) {
            // Called inside the handler, while the caught exception is still the current one.
            RethrowTickFailureOf(t, "Tick");
        }
    });
}
void UpdateEngine::TickFixed(float dt) {
    fixed_.ForEach([dt](ITickFixed& t) {
        try {
            t.TickFixed(dt);
        } catch (...) {
            RethrowTickFailureOf(t, "TickFixed");
        }
    });
}
void UpdateEngine::TickLate(float dt) {
    late_.ForEach([dt](ITickLate& t) {
        try {
            t.TickLate(dt);
        } catch (...) {
            RethrowTickFailureOf(t, "TickLate");
        }
    });
}

void UpdateEngine::Reserve(std::size_t n) {
    tick_.Reserve(n);
    fixed_.Reserve(n);
    late_.Reserve(n);
}

}  // namespace Orrery::Engine
