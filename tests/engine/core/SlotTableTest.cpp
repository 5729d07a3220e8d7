/*
 * Checks the rules by which a SlotTable hands out, ends and reuses its slots. A slot number and
 * the generation read from it form an id, which finds its record only while that same record
 * lives. A record ends either in one step by Erase, or in two by Retire and then Free, with its
 * storage still readable in between. The other tests fix the order of reuse, erasing during a
 * visit, and the operations that must not allocate.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/AllocationCounter.h"
#include "engine/core/SlotTable.h"

using namespace Orrery::Engine;
using Orrery::Testing::AllocationCounter;

namespace {

struct Id {
    std::uint32_t slot, generation;
};

// The generation is read after Insert because it belongs to the new occupant; one read earlier
// would not match once the slot is reused.
template <class T>
Id Put(SlotTable<T>& table, T value) {
    const std::uint32_t slot = table.Insert(std::move(value));
    return {slot, table.Generation(slot)};
}

}  // namespace

TEST(SlotTableTest, AnIdKeptFromBeforeFindsNothingOnceItsSlotIsReused) {
    SlotTable<std::string> table;
    const Id first = Put(table, std::string("first"));
    table.Erase(first.slot);
    EXPECT_EQ(table.Find(first.slot, first.generation), nullptr);

    const Id second = Put(table, std::string("second"));
    // The checks below prove something only if the slot really was reused, hence ASSERT.
    ASSERT_EQ(second.slot, first.slot);
    EXPECT_NE(second.generation, first.generation);
    EXPECT_EQ(table.Find(first.slot, first.generation), nullptr);
    ASSERT_NE(table.Find(second.slot, second.generation), nullptr);
    EXPECT_EQ(*table.Find(second.slot, second.generation), "second");
    // A zeroed id, and ids past the end, find nothing either.
    EXPECT_EQ(table.Find(second.slot, 0), nullptr);
    // Just one slot was ever used, so a lookup has to check the range before it compares
    // generations.
    EXPECT_EQ(table.Find(99, second.generation), nullptr);
    EXPECT_EQ(table.Find(NoSlot, 1), nullptr);
}

TEST(SlotTableTest, FreedSlotsAreTakenMostRecentlyFreedFirstAndGrownOnesLowestFirst) {
    // Runs replay the same ids only if slots are handed out in a fixed order.
    SlotTable<int> table;
    for (int i = 0; i < 4; ++i)
        table.Insert(i);
    // Slot 3 is freed last and so goes out first, then 1; with no free slot left the table grows
    // to slot 4.
    table.Erase(1);
    table.Erase(3);
    EXPECT_EQ(table.Insert(10), 3u);
    EXPECT_EQ(table.Insert(11), 1u);
    EXPECT_EQ(table.Insert(12), 4u);

    SlotTable<int> grown;
    // Grow adds empty slots: Size counts all three, Count only live records. They go out as 0,
    // then 1, not last one first.
    grown.Grow(3);
    EXPECT_EQ(grown.Count(), 0u);
    EXPECT_EQ(grown.Size(), 3u);
    EXPECT_EQ(grown.Insert(7), 0u);
    EXPECT_EQ(grown.Insert(8), 1u);
    EXPECT_EQ(grown.Count(), 2u);
}

TEST(SlotTableTest, EraseReleasesTheValueAtOnce) {
    SlotTable<std::shared_ptr<int>> table;
    const auto resource = std::make_shared<int>(5);
    const std::uint32_t slot = table.Insert(resource);
    EXPECT_EQ(resource.use_count(), 2);
    table.Erase(slot);
    // The value has to be dropped by Erase itself; if it waited for the slot's next use, the count
    // would still be 2.
    EXPECT_EQ(resource.use_count(), 1);
    EXPECT_FALSE(table.Alive(slot));
}

TEST(SlotTableTest, ARetiredSlotGoesStaleAtOnceButIsReusedOnlyOnceFreedWithItsStorage) {
    SlotTable<std::vector<int>> table;
    const std::uint32_t slot = table.Acquire();
    const std::uint32_t generation = table.Generation(slot);
    table.At(slot).assign(100, 1);
    table.Retire(slot);
    EXPECT_EQ(table.Find(slot, generation), nullptr);
    EXPECT_EQ(table.Count(), 0u);
    // Still the retired record's: what runs on it may go on reading it.
    EXPECT_EQ(table.At(slot).size(), 100u);
    // A retired slot is not yet free, so the next Acquire has to take another one.
    EXPECT_FALSE(table.HasFree());
    EXPECT_NE(table.Acquire(), slot);

    table.Free(slot);
    // clear() keeps a vector's capacity, so the check below shows that the slot kept its old
    // storage instead of getting a fresh value.
    table.At(slot).clear();
    ASSERT_EQ(table.Acquire(), slot);
    EXPECT_GE(table.At(slot).capacity(), 100u);
}

TEST(SlotTableTest, ForEachVisitsTheLiveRecordsInSlotOrderAndMayEraseThem) {
    SlotTable<int> table;
    for (int i = 0; i < 5; ++i)
        table.Insert(i * 10);
    table.Erase(2);
    std::vector<int> seen;
    table.ForEach([&](std::uint32_t slot, int value) {
        seen.push_back(value);
        // Slots 1 and 3 are erased while they are being visited; the visit must still go on to 4.
        // Four records are seen and two remain.
        if (slot % 2 == 1) table.Erase(slot);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 10, 30, 40}));
    EXPECT_EQ(table.Count(), 2u);
}

TEST(SlotTableTest, ErasingNeverAllocatesAndWithinTheReserveNeitherDoesInserting) {
    SlotTable<int> grown;
    for (int i = 0; i < 100; ++i)
        grown.Insert(i);
    // Counting starts after the inserts, so any bookkeeping that Erase needs must already have its
    // room.
    AllocationCounter::Start();
    for (std::uint32_t slot = 0; slot < 100; ++slot)
        grown.Erase(slot);
    EXPECT_EQ(AllocationCounter::Stop(), 0u);

    SlotTable<int> reserved;
    reserved.Reserve(32);
    AllocationCounter::Start();
    // The first round fills fresh slots, the next two reuse freed ones, so both ways of inserting
    // are counted.
    for (int round = 0; round < 3; ++round) {
        std::uint32_t taken[32];
        for (std::uint32_t& slot : taken)
            slot = reserved.Insert(round);
        for (const std::uint32_t slot : taken)
            reserved.Erase(slot);
    }
    EXPECT_EQ(AllocationCounter::Stop(), 0u);
}
