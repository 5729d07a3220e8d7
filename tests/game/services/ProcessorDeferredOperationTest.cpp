/*
 * Exercises a queue of actions that run after a number of passes or a span of time, once or
 * repeatedly. The tests add actions, many made by Mark, which notes its id in `runs`, then call
 * Tick for single passes or advance whole frames and compare the ids in the order they ran. Later
 * tests change the queue while it is being walked or let an action fail.
 */
#include "game/services/ProcessorDeferredOperation.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/core/Log.h"

using namespace Orrery::Engine;
using Orrery::Source::ProcessorDeferredOperation;

namespace {

class DeferredTest : public Orrery::Testing::EngineFixture {
  protected:
    DeferredTest() : service(StartLayer().Add<ProcessorDeferredOperation>()) {}
    ProcessorDeferredOperation& service;
    std::vector<int> runs;
    // A call makes a new lambda, which matters to Remove: two results for the same id are not
    // equal, while copies of one result are.
    Action Mark(int id) {
        return [this, id] { runs.push_back(id); };
    }
};

TEST_F(DeferredTest, ConstructionLogsSetupEnd) {
    EXPECT_TRUE(
        Log::MemoryContains("]: [PROCESSING] [Orrery.Source.ProcessorDeferredOperation]----Setup End"));
    EXPECT_TRUE(Log::MemoryContains(" Tick: 63"));
    EXPECT_EQ(ProcessorDeferredOperation::DefaultOrNull(), &service);
}

TEST_F(DeferredTest, PassesCountBeforeTheyRun) {
    service.Add(Mark(1), true);      // second pass
    service.Add(Mark(2), true, 0);   // first pass
    service.Add(Mark(3), true, 3);   // fourth pass
    service.Add(Mark(4), false, 0);  // every pass
    service.Add(Mark(5), false, 1);  // every second pass
    std::vector<std::vector<int>> perPass;
    for (int i = 0; i < 4; ++i) {
        runs.clear();
        service.Tick(0.0f);
        perPass.push_back(runs);
    }
    // A delay of n runs in pass n + 1, and a repeating item then counts again: delay 1 gives
    // passes 2 and 4. A delay left out counts as 1. Within a pass, items run in the order they
    // were added.
    EXPECT_EQ(perPass, (std::vector<std::vector<int>>{{2, 4}, {1, 4, 5}, {4}, {3, 4, 5}}));
}

TEST_F(DeferredTest, ItemsAddedDuringAPassAreCountedInThatPass) {
    service.Add(
        [this] {
            runs.push_back(1);
            service.Add(Mark(2), true, 0);
            // The default delay of one counts the pass now running, so this item is due in the
            // next.
            service.Add(Mark(3), true);
        },
        true, 0);
    service.Tick(0.0f);
    EXPECT_EQ(runs, (std::vector<int>{1, 2})) << "a zero-frame item added in a pass runs in it";
    service.Tick(0.0f);
    EXPECT_EQ(runs, (std::vector<int>{1, 2, 3}));
}

TEST_F(DeferredTest, TimeIsScaledOrRealAsAsked) {
    service.Add(Mark(1), true, false, 1.0f);
    service.Add(Mark(2), true, true, 1.0f);
    Time::SetTimeScale(0.0f);
    Frames(80, 0.02);  // 1.6 s of real time, no game time
    EXPECT_EQ(runs, (std::vector<int>{2}));
    Time::SetTimeScale(1.0f);
    // 49 × 0.02 = 0.98 s falls short of the second; three more frames make 1.04, which leaves room
    // for rounding.
    Frames(49, 0.02);
    EXPECT_EQ(runs, (std::vector<int>{2})) << "less than a second of game time counted";
    Frames(3, 0.02);
    EXPECT_EQ(runs, (std::vector<int>{2, 1}));
}

TEST_F(DeferredTest, FailingActionsAreLoggedAndDropped) {
    int calls = 0;
    service.Add(
        [&] {
            ++calls;
            throw std::runtime_error("boom");
        },
        false, 0);
    // An action without a target is treated like one that throws: it is logged and dropped, and
    // the item after it still runs.
    service.Add(Action(), true, 0);
    service.Add(Mark(7), false, 0);
    service.Tick(0.0f);
    service.Tick(0.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(runs, (std::vector<int>{7, 7}));
    EXPECT_TRUE(Log::MemoryContains("boom ::: std::runtime_error"));
    EXPECT_TRUE(Log::MemoryContains("delegate has no target"));
    EXPECT_EQ(service.Items().size(), 1u);
}

TEST_F(DeferredTest, RemoveTakesTheFirstRegistrationOnly) {
    const Action a = Mark(1);
    service.Add(a, true, 0);
    service.Add(a, true, 0);
    service.Remove(Mark(1));  // another lambda: not equal, nothing removed
    EXPECT_EQ(service.Items().size(), 2u);
    service.Remove(a);
    service.Tick(0.0f);
    EXPECT_EQ(runs, (std::vector<int>{1}));
}

TEST_F(DeferredTest, RemoveDuringAPassKeepsTheWalkOnTrack) {
    const Action b = Mark(2);
    service.Add(Mark(1), true, 0);
    service.Add(b, true, 0);
    // Taking out an earlier item moves the later ones down a place; a walk that did not allow for
    // this would skip Mark(4). In the second pass `b` is no longer queued and the removal does
    // nothing.
    service.Add([&] { service.Remove(b); }, false, 0);  // removes an item before it
    service.Add(Mark(4), true, 0);
    service.Tick(0.0f);
    EXPECT_EQ(runs, (std::vector<int>{1, 2, 4}));
    runs.clear();
    service.Add(Mark(5), true, 0);
    service.Tick(0.0f);
    EXPECT_EQ(runs, (std::vector<int>{5})) << "only the repeating remover is left, plus the new item";
    EXPECT_EQ(service.Items().size(), 1u);
}

}  // namespace
