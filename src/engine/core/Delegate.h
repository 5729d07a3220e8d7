#pragma once
// Comparable callables and multicast events.
//
// A Delegate is either a member function bound to an object, a free function, or a lambda. Member
// functions of Objects are held through a weak handle: calling one whose object is gone does nothing.
// Two delegates are equal when they call the same function on the same object (lambdas: when one is a
// copy of the other), which is what Remove/Unsubscribe compare.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"

namespace Orrery::Engine {

template <class Signature>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
  public:
    Delegate() noexcept = default;
    Delegate(std::nullptr_t) noexcept {}

    /// A lambda or other callable; equal only to its own copies. Small callables that copy as plain
    /// bytes and are called as const (lambdas capturing a few pointers, handles or numbers) are kept
    /// inside the delegate and never reach the heap; others are shared between copies.
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F&, A...> &&
                                                !std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F&& f) {
        using Fn = std::decay_t<F>;
        if constexpr (FitsInline<Fn>()) {
            ::new (static_cast<void*>(inline_)) Fn(std::forward<F>(f));
            invoke_ = &InvokeInline<Fn>;
            key_ = reinterpret_cast<const void*>(&InvokeInline<Fn>);
            // a token of this construction, kept by copies, tells it apart from equal-looking lambdas
            target_ = reinterpret_cast<void*>(NextToken());
        } else {
            callable_ = std::make_shared<std::function<R(A...)>>(std::forward<F>(f));
            invoke_ = &InvokeCallable;
            key_ = callable_.get();
        }
    }

    /// A callable tied to the life of `owner`: once `owner` is destroyed, calling does nothing.
    template <class F>
    static Delegate Bound(Object* owner, F&& f) {
        Delegate d(std::forward<F>(f));
        d.owner_.Reset(owner);
        d.hasOwner_ = true;
        return d;
    }

    /// Member function `M` of `object`.
    template <auto M, class C>
    static Delegate Member(C* object) {
        Delegate d;
        d.invoke_ = &InvokeMember<M, C>;
        d.key_ = reinterpret_cast<const void*>(&InvokeMember<M, C>);
        d.target_ = object;
        if constexpr (std::is_base_of_v<Object, C>) {
            d.owner_.Reset(object);
            d.hasOwner_ = true;
        }
        return d;
    }

    /// Free function.
    static Delegate Function(R (*f)(A...)) {
        Delegate d;
        d.invoke_ = &InvokeFunction;
        d.key_ = reinterpret_cast<const void*>(f);
        d.target_ = reinterpret_cast<void*>(f);
        return d;
    }

    /// Calls the target. An empty delegate raises an EngineError; a dead owner makes it a no-op.
    R operator()(A... args) const {
        if (!invoke_) throw EngineError("delegate has no target");
        if (hasOwner_ && !owner_.Alive()) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return invoke_(*this, std::forward<A>(args)...);
    }

    explicit operator bool() const noexcept { return invoke_ != nullptr; }
    /// False for a delegate whose owner has been destroyed.
    bool TargetAlive() const noexcept { return invoke_ && (!hasOwner_ || owner_.Alive()); }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        return a.key_ == b.key_ && a.target_ == b.target_ && a.owner_ == b.owner_;
    }

  private:
    using Invoker = R (*)(const Delegate&, A&&...);

    static R InvokeCallable(const Delegate& d, A&&... args) {
        return (*d.callable_)(std::forward<A>(args)...);
    }
    template <class Fn>
    static R InvokeInline(const Delegate& d, A&&... args) {
        return (*std::launder(reinterpret_cast<const Fn*>(d.inline_)))(std::forward<A>(args)...);
    }
    static constexpr std::size_t InlineSize = 24;
    template <class Fn>
    static constexpr bool FitsInline() noexcept {
        return sizeof(Fn) <= InlineSize && alignof(Fn) <= alignof(void*) &&
               std::is_trivially_copyable_v<Fn> && std::is_trivially_destructible_v<Fn> &&
               std::is_invocable_r_v<R, const Fn&, A...>;
    }
    static std::uintptr_t NextToken() noexcept {
        static std::uintptr_t token = 0;
        return ++token;
    }
    static R InvokeFunction(const Delegate& d, A&&... args) {
        return reinterpret_cast<R (*)(A...)>(d.target_)(std::forward<A>(args)...);
    }
    template <auto M, class C>
    static R InvokeMember(const Delegate& d, A&&... args) {
        return (static_cast<C*>(d.target_)->*M)(std::forward<A>(args)...);
    }

    Invoker invoke_ = nullptr;
    const void* key_ = nullptr;
    void* target_ = nullptr;
    Handle<Object> owner_;
    bool hasOwner_ = false;
    alignas(void*) unsigned char inline_[InlineSize] = {};
    std::shared_ptr<std::function<R(A...)>> callable_;
};

using Action = Delegate<void()>;
template <class T>
using ActionOf = Delegate<void(T)>;

/// Multicast event. Starts with one do-nothing handler, so raising it never needs a subscriber check.
/// Handlers run in subscription order; changes made while the event is being raised apply to the next
/// raise (a handler removed during a raise is not called if it has not run yet).
template <class... A>
class Event {
  public:
    using Handler = Delegate<void(A...)>;

    Event() { handlers_.push_back(Handler::Function(&Nothing)); }

    void Subscribe(Handler h) { handlers_.push_back(std::move(h)); }
    Event& operator+=(Handler h) {
        Subscribe(std::move(h));
        return *this;
    }
    /// Removes the last subscription equal to `h`; nothing happens when there is none.
    void Unsubscribe(const Handler& h) {
        for (std::size_t i = handlers_.size(); i-- > 0;)
            if (handlers_[i] && handlers_[i] == h) {
                if (raising_ > 0) {
                    handlers_[i] = Handler();
                    dirty_ = true;
                } else {
                    handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
    }
    Event& operator-=(const Handler& h) {
        Unsubscribe(h);
        return *this;
    }

    void Invoke(A... args) {
        ++raising_;
        struct Done {
            Event& e;
            ~Done() {
                if (--e.raising_ == 0 && e.dirty_) {
                    std::erase_if(e.handlers_, [](const Handler& h) { return !h; });
                    e.dirty_ = false;
                }
            }
        } done{*this};
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count && i < handlers_.size(); ++i)
            if (handlers_[i]) handlers_[i](args...);
    }
    void operator()(A... args) { Invoke(args...); }

    /// Number of handlers, the initial do-nothing one included.
    std::size_t HandlerCount() const noexcept { return handlers_.size(); }

  private:
    static void Nothing(A...) {}
    std::vector<Handler> handlers_;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace Orrery::Engine
