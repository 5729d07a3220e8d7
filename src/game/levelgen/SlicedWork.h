#pragma once
// Long work done a slice at a time: a coroutine that, at each `co_await SlicedWork::Pause{}`, asks
// whether its caller wants it to go on and otherwise stops there until the next Resume. The game runs
// level generation so between frames (the web build has no threads); a tool runs it to the end. Where
// the slices fall changes nothing in the result.

#include <coroutine>
#include <exception>
#include <functional>

namespace Orrery::Source {

class SlicedWork {
  public:
    struct promise_type {
        const std::function<bool()>* goOn = nullptr;
        std::exception_ptr error;

        SlicedWork get_return_object() noexcept {
            return SlicedWork(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    /// Stops here unless the caller wants more now.
    struct Pause {
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<promise_type> h) const {
            return !h.promise().goOn || !(*h.promise().goOn)();
        }
        void await_resume() const noexcept {}
    };

    SlicedWork() noexcept = default;
    SlicedWork(SlicedWork&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    SlicedWork& operator=(SlicedWork&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    SlicedWork(const SlicedWork&) = delete;
    SlicedWork& operator=(const SlicedWork&) = delete;
    ~SlicedWork() {
        if (handle_) handle_.destroy();
    }

    /// Works on while `goOn()` is true at a pause; true once the work is done. An exception the work
    /// threw comes out here.
    bool Resume(const std::function<bool()>& goOn) {
        if (!handle_ || handle_.done()) return true;
        handle_.promise().goOn = &goOn;
        handle_.resume();
        handle_.promise().goOn = nullptr;
        if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
        return handle_.done();
    }
    bool Done() const noexcept { return !handle_ || handle_.done(); }

  private:
    explicit SlicedWork(std::coroutine_handle<promise_type> h) noexcept : handle_(h) {}
    std::coroutine_handle<promise_type> handle_ = nullptr;
};

}  // namespace Orrery::Source
