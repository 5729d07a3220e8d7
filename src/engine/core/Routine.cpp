/*
 * Runs coroutines in steps. Start stores the frame in a slot table and resumes it once; an awaiter
 * then leads back to Suspend, which stamps the promise and queues its slot and generation.
 * ResumeFrame and ResumeFixedStep walk their own queue and resume what is due. Stopping a routine
 * erases its slot but leaves the queue alone, where the stale entry is dropped when next visited.
 * Coroutine frames are recycled through free lists shared by all schedulers.
 */
#include "engine/core/Routine.h"

#include <array>
#include <new>

#include "engine/core/Time.h"

namespace Orrery::Engine {

// ---- frame allocation -----------------------------------------------------------------------

namespace {
constexpr std::size_t Granule = 64;
constexpr std::size_t Classes = 32;  // up to 2 KiB from the free lists

struct FramePool {
    std::array<std::vector<void*>, Classes> free;
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list)
                ::operator delete(p);
    }
};
FramePool& Pool() {
    static FramePool pool;
    return pool;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    // Rounds up to whole granules: 200 bytes gives (200 + 63) / 64 = 4, a 256-byte block. Sizes
    // above 1984 bytes reach class 32 and bypass the lists.
    const std::size_t cls = (size + Granule - 1) / Granule;
    if (cls >= Classes) return ::operator new(size);
    auto& list = Pool().free[cls];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new(cls* Granule);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    // Must match the rounding in operator new, since the class alone tells which list a block
    // belongs to.
    const std::size_t cls = (size + Granule - 1) / Granule;
    if (cls >= Classes) return ::operator delete(p);
    auto& list = Pool().free[cls];
    try {
        list.push_back(p);
    } catch (...) {
        ::operator delete(p);
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Detail::SuspendRoutine(Routine::Handle h, RoutineWait wait, double seconds) noexcept {
    Routine::promise_type& p = h.promise();
    p.scheduler->Suspend(p.slot, wait, seconds);
}

// ---- scheduler ------------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler() {
    records_.Insert({});  // slot 0: "no routine"
    frameWaiters_.reserve(64);
    fixedWaiters_.reserve(64);
    scratch_.reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
    for (std::uint32_t s = 1; s < records_.Size(); ++s)
        Destroy(s);
}

RoutineHandle RoutineScheduler::Start(Routine routine, Object* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const std::uint32_t slot = records_.Insert(Record{h, Handle<Object>(owner), owner != nullptr});
    // The awaiters find the scheduler through the promise, so both fields must be set before the
    // first resume.
    h.promise().scheduler = this;
    h.promise().slot = slot;
    // Stamps are taken from the clock so that a routine started inside a frame or a physics step is
    // not resumed by that same frame's or step's pass.
    frame_ = Time::Main().frameCount;
    fixedStep_ = Time::Main().fixedStepCount;
    now_ = Time::Main().time;
    // Taken before Resume, because a routine that finishes in its first step moves the slot's
    // generation on.
    const RoutineHandle handle{slot, records_.Generation(slot)};
    Resume(slot);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

void RoutineScheduler::Suspend(std::uint32_t slot, RoutineWait wait, double seconds) noexcept {
    Routine::promise_type& p = records_.At(slot).handle.promise();
    const Waiter waiter{slot, records_.Generation(slot)};
    p.wait = wait;
    switch (wait) {
        case RoutineWait::Frame:
            // A wait begun in frame 10 is passed over by the pass for frame 10 and resumed by that
            // for frame 11.
            p.stamp = frame_;
            frameWaiters_.push_back(waiter);
            break;
        case RoutineWait::Seconds:
            p.stamp = frame_;
            p.wakeTime = now_ + seconds;
            frameWaiters_.push_back(waiter);
            break;
        case RoutineWait::FixedStep:
            p.stamp = fixedStep_;
            fixedWaiters_.push_back(waiter);
            break;
        case RoutineWait::None:
            break;
    }
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    // A copy, not a reference into the table: the routine may start others and make the records
    // move.
    Routine::Handle h = records_.At(slot).handle;
    h.promise().wait = RoutineWait::None;
    h.resume();
    if (h.done()) {
        // The exception lives in the promise, so it is copied out before Destroy frees the frame.
        std::exception_ptr error = h.promise().error;
        Destroy(slot);
        if (error) std::rethrow_exception(error);
    }
}

void RoutineScheduler::Destroy(std::uint32_t slot) noexcept {
    if (!records_.Alive(slot)) return;
    records_.At(slot).handle.destroy();
    records_.Erase(slot);
}

void RoutineScheduler::Stop(RoutineHandle handle) noexcept {
    if (IsRunning(handle)) Destroy(handle.slot);
}

void RoutineScheduler::StopAll(const Object* owner) noexcept {
    if (!owner) return;
    for (std::uint32_t s = 1; s < records_.Size(); ++s) {
        const Record& r = records_.At(s);
        // Also sweeps up routines whose owner has died, whichever owner was asked for; those
        // started without an owner are left running.
        if (records_.Alive(s) && r.hasOwner && (r.owner.Get() == owner || !r.owner.Alive())) Destroy(s);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const noexcept {
    return handle.slot != 0 && records_.Find(handle.slot, handle.generation) != nullptr;
}

void RoutineScheduler::ResumeList(std::vector<Waiter>& list, std::int64_t stamp) {
    // Walk a snapshot: routines that wait again while being resumed go back to `list` for a later pass.
    scratch_.swap(list);
    list.clear();
    std::size_t i = 0;
    try {
        for (; i < scratch_.size(); ++i) {
            const Waiter w = scratch_[i];
            const Record* r = records_.Find(w.slot, w.generation);
            if (!r) continue;
            if (r->hasOwner && !r->owner.Alive()) {
                Destroy(w.slot);
                continue;
            }
            // The stamp makes even a zero-second wait last until a later pass. With a wake time of
            // 1.2, a frame at 1.1999995 already counts as due.
            const Routine::promise_type& p = r->handle.promise();
            // a microsecond of slack absorbs float frame times that add up to the wait
            const bool due = p.stamp < stamp && (p.wait != RoutineWait::Seconds || now_ + 1e-6 >= p.wakeTime);
            if (!due) {
                list.push_back(w);
                continue;
            }
            Resume(w.slot);
        }
    } catch (...) {
        // keep the waiters not yet visited
        for (++i; i < scratch_.size(); ++i)
            list.push_back(scratch_[i]);
        scratch_.clear();
        throw;
    }
    scratch_.clear();
}

void RoutineScheduler::ResumeFrame(std::int64_t frame, double scaledTime) {
    frame_ = frame;
    now_ = scaledTime;
    // Frame and seconds waits share one list, so routines resume in the order they began to wait.
    ResumeList(frameWaiters_, frame);
}

void RoutineScheduler::ResumeFixedStep(std::int64_t step) {
    fixedStep_ = step;
    ResumeList(fixedWaiters_, step);
}

}  // namespace Orrery::Engine
