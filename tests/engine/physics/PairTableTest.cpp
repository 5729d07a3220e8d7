// The touching-pair table behind the physics world's events: every pair stays findable through
// inserts, erasures from the middle of probe runs and growth.

#include "engine/physics/internal/PairTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

using Orrery::Engine::PhysicsInternal::PairTable;

namespace {

TEST(PhysicsPairTable, KeepsEveryPairFindableThroughInsertsAndErasures) {
    PairTable table;
    std::set<std::pair<std::uint64_t, std::uint64_t>> expected;
    std::uint32_t state = 7u;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    for (int round = 0; round < 20000; ++round) {
        // few distinct keys, so runs collide and erasures hit the middle of probe runs
        const std::uint64_t a = (std::uint64_t(next(40)) << 32) | 1u;
        const std::uint64_t b = (std::uint64_t(next(300)) << 32) | 1u;
        if (next(3) != 0) {
            if (!table.Find(a, b))
                table.Insert(PairTable::Pair{a, b, static_cast<std::uint64_t>(round), false});
            expected.insert({a, b});
        } else if (!table.Pairs().empty()) {
            const std::size_t at = next(static_cast<std::uint32_t>(table.Pairs().size()));
            expected.erase({table.Pairs()[at].a, table.Pairs()[at].b});
            table.EraseAt(at);
        }
    }
    ASSERT_EQ(table.Pairs().size(), expected.size());
    for (const auto& [a, b] : expected) {
        const PairTable::Pair* p = table.Find(a, b);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->a, a);
        EXPECT_EQ(p->b, b);
    }
    EXPECT_EQ(table.Find(std::uint64_t(1000) << 32, 5u), nullptr);
}

}  // namespace
