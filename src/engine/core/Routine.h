#pragma once
// Resumable routines: C++20 coroutines started on an owner (a behaviour), resumed by the scene's
// scheduler. The first step runs at once when the routine is started; a routine then waits with
//   co_await NextFrame{};        // resumed after the next frame's per-frame updates
//   co_await WaitSeconds{0.2f};  // resumed in the first frame at least 0.2 s of scaled time later
//   co_await NextFixedStep{};    // resumed at the end of the next physics step
// and ends by returning. A routine dies with its owner or when stopped; an exception inside it ends
// it and propagates from the resume point to the frame loop.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SlotTable.h"

namespace Orrery::Engine {

class RoutineScheduler;

/// Identifies a started routine; stays valid (and reports not running) after the routine ends.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const noexcept { return slot != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

enum class RoutineWait : std::uint8_t { None, Frame, Seconds, FixedStep };

class Routine {
  public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        RoutineWait wait = RoutineWait::None;
        double wakeTime = 0.0;
        std::int64_t stamp = 0;
        std::exception_ptr error;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        // Frames come from size-class free lists, so starting routines does not reach the heap in
        // steady state.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() noexcept = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    /// Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() noexcept {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    explicit operator bool() const noexcept { return static_cast<bool>(handle_); }

  private:
    explicit Routine(Handle h) noexcept : handle_(h) {}
    Handle handle_ = nullptr;
};

namespace Detail {
void SuspendRoutine(Routine::Handle h, RoutineWait wait, double seconds) noexcept;
}

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        Detail::SuspendRoutine(h, RoutineWait::Frame, 0.0);
    }
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        Detail::SuspendRoutine(h, RoutineWait::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        Detail::SuspendRoutine(h, RoutineWait::FixedStep, 0.0);
    }
    void await_resume() const noexcept {}
};

/// Owns and resumes the routines of one scene. Main thread only.
class RoutineScheduler {
  public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes the routine, runs its first step now and returns its handle (empty when it finished in
    /// that first step).
    RoutineHandle Start(Routine routine, Object* owner);
    void Stop(RoutineHandle handle) noexcept;
    /// Stops every routine started on `owner`.
    void StopAll(const Object* owner) noexcept;
    bool IsRunning(RoutineHandle handle) const noexcept;
    /// Routines alive now.
    std::size_t Count() const noexcept { return records_.Count() - 1; }

    /// Resumes routines waiting for a frame and those whose seconds have passed by `scaledTime`.
    void ResumeFrame(std::int64_t frame, double scaledTime);
    /// Resumes routines waiting for the end of a physics step.
    void ResumeFixedStep(std::int64_t step);

    // Called from awaiters.
    void Suspend(std::uint32_t slot, RoutineWait wait, double seconds) noexcept;

  private:
    struct Record {
        Routine::Handle handle = nullptr;
        Handle<Object> owner;
        bool hasOwner = false;
    };
    struct Waiter {
        std::uint32_t slot;
        std::uint32_t generation;
    };

    void Resume(std::uint32_t slot);
    void Destroy(std::uint32_t slot) noexcept;
    void ResumeList(std::vector<Waiter>& list, std::int64_t stamp);

    // Slot 0 is held by an empty record, so that no routine has it: a zero handle is "no routine".
    SlotTable<Record> records_;
    std::vector<Waiter> frameWaiters_, fixedWaiters_, scratch_;
    std::int64_t frame_ = 0;
    std::int64_t fixedStep_ = 0;
    double now_ = 0.0;
};

}  // namespace Orrery::Engine
