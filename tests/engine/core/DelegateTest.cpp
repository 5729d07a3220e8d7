/*
 * Exercises delegates through what a caller can observe: which ones compare equal, what a call
 * does once its object is gone, whether copies share state and whether the heap is touched. The
 * callables mostly add to a local counter captured by pointer or reference, so the totals show
 * which of them ran. Copies are made on purpose, since equality, removal from an event and shared
 * state all depend on them.
 */
#include "engine/core/Delegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/AllocationCounter.h"

using namespace Orrery::Engine;
using Orrery::Testing::AllocationCounter;

namespace {

class Target : public Object {
  public:
    void Add(int v) { sum += v; }
    int sum = 0;
};

TEST(Delegate, LambdasAreEqualOnlyToTheirOwnCopiesWhetherSmallOrLarge) {
    int calls = 0;
    int* counter = &calls;
    const std::string label(64, 'x');  // too big to keep inside the delegate
    using D = Delegate<void(int)>;
    const D small([counter](int v) { *counter += v; });
    const D smallTwin([counter](int v) { *counter += v; });
    // The label is used so that it is really captured; its size less 64 is 0, so the call still
    // adds just v.
    const D large([counter, label](int v) { *counter += v + static_cast<int>(label.size()) - 64; });
    // The copies are what is compared.
    const D smallCopy = small;  // NOLINT(performance-unnecessary-copy-initialization)
    const D largeCopy = large;  // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_TRUE(small == smallCopy);
    EXPECT_FALSE(small == smallTwin) << "the same capture, made twice, is two callables";
    EXPECT_TRUE(large == largeCopy);
    EXPECT_FALSE(small == large);
    smallCopy(2);
    largeCopy(3);
    EXPECT_EQ(calls, 5);

    Event<int> event;
    event += small;
    event += smallTwin;
    event -= smallCopy;  // removes `small`, not its twin
    event.Invoke(10);
    EXPECT_EQ(calls, 15);
    EXPECT_EQ(event.HandlerCount(), 2u);
}

TEST(Delegate, BoundLambdasAndMembersGoQuietWithTheirObject) {
    auto target = std::make_unique<Target>();
    int calls = 0;
    const auto bound = Delegate<void()>::Bound(target.get(), [&calls] { ++calls; });
    const auto member = Delegate<void(int)>::Member<&Target::Add>(target.get());
    EXPECT_TRUE(member == Delegate<void(int)>::Member<&Target::Add>(target.get()));
    bound();
    member(4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(target->sum, 4);
    // Both delegates outlive the object here. Calling them afterwards must do nothing, so the
    // counter stays at 1.
    target.reset();
    EXPECT_FALSE(bound.TargetAlive());
    bound();
    member(4);
    EXPECT_EQ(calls, 1);
}

TEST(Delegate, MutableLambdasKeepOneStateAcrossCopies) {
    int seen = 0;
    // If each copy had its own n, both calls would set seen to 1.
    const Delegate<void()> d([&seen, n = 0]() mutable { seen = ++n; });
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is what is tested
    const Delegate<void()> copy = d;
    d();
    copy();
    EXPECT_EQ(seen, 2);
}

TEST(Delegate, SmallLambdasAreMadeCopiedAndCalledWithoutTheHeap) {
    Target target;
    Handle<Object> handle(&target);
    int calls = 0;
    Delegate<void()> stored;
    // Counting starts after the handle and the empty delegate exist, and it runs past the end of
    // the inner scope, so destroying d and bound is covered too.
    AllocationCounter::Start();
    {
        Delegate<void()> d([&calls, handle] {
            if (handle.Alive()) ++calls;
        });
        const auto bound = Delegate<void()>::Bound(&target, [&calls] { ++calls; });
        stored = d;
        d();
        bound();
    }
    // The stored copy must still work after d is destroyed; it makes the third call.
    stored();
    EXPECT_EQ(AllocationCounter::Stop(), 0u);
    EXPECT_EQ(calls, 3);
}

}  // namespace
