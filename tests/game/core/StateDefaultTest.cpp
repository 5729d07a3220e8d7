/*
 * Checks the rule for moving between states held in a map, and the defaults of a single state
 * record. Machine plays the part of an owner: it fills the map with logging callbacks and changes
 * its own state only when ApplyTransition agrees. The log then shows which callbacks ran, in what
 * order, and which state was in force at the time.
 */
#include "game/core/StateDefault.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/util/Functions.h"

using namespace Orrery::Source;

namespace {

TEST(StateDefault, DefaultsAreSafeToCall) {
    StateDefault<> s;
    EXPECT_TRUE(s.Condition(5));
    s.Handle();
    s.OnStart();
    s.OnEnd(2);
    StateDefault<std::string> g;
    EXPECT_TRUE(g.Condition(1));
    g.OnStart("x");
    g.OnEnd("y");
    g.Handle("z");
}

class Machine {
  public:
    enum class State { None = 0, A = 1, B = 2, C = 3 };
    // The callbacks capture `this`, so a copied Machine would log into the original. State 0 gets
    // silent actions, which keeps leaving it out of the log.
    Machine() {
        Functions::AddState(map, 0, Orrery::Engine::Action::Function(&Nothing),
                            Orrery::Engine::Delegate<void(std::int32_t)>::Function(&NothingTo));
        for (int id : {1, 2, 3})
            Functions::AddState(
                map, id,
                [this, id] {
                    log.push_back("start " + std::to_string(id) + " in " + std::to_string(int(cur)));
                },
                [this, id](std::int32_t to) {
                    log.push_back("end " + std::to_string(id) + " to " + std::to_string(to));
                });
    }
    void Set(State to) {
        // `cur` is assigned after the callbacks have returned, so they still see the old state,
        // and an exception skips the assignment.
        if (ApplyTransition(map, static_cast<std::int32_t>(cur), static_cast<std::int32_t>(to))) cur = to;
    }
    static void Nothing() {}
    static void NothingTo(std::int32_t) {}
    StatesMap map;
    State cur = State::None;
    std::vector<std::string> log;
};

TEST(StateDefault, TransitionRule) {
    Machine m;
    m.Set(Machine::State::A);
    m.Set(Machine::State::A);               // same state: nothing
    m.Set(static_cast<Machine::State>(9));  // unknown: nothing
    m.Set(Machine::State::B);
    EXPECT_EQ(m.cur, Machine::State::B);
    EXPECT_EQ(m.log, (std::vector<std::string>{"start 1 in 0", "end 1 to 2", "start 2 in 1"}))
        << "exit before entry; during entry the state in force is still the old one";

    // The condition belongs to the target and receives the state being left. Going from 2 to 3 is
    // refused before exit or entry runs, hence the empty log.
    m.map.at(3).Condition = [](std::int32_t from) { return from != 2; };
    m.log.clear();
    m.Set(Machine::State::C);
    EXPECT_TRUE(m.log.empty());
    EXPECT_EQ(m.cur, Machine::State::B);

    m.map.at(1).OnStart = [] { throw std::runtime_error("entry failed"); };
    EXPECT_THROW(m.Set(Machine::State::A), std::runtime_error);
    EXPECT_EQ(m.cur, Machine::State::B) << "a failed action leaves the state in force";
}

TEST(StateDefault, AddStateRejectsADuplicateId) {
    StatesMap map;
    Functions::AddState(
        map, 1, [] {}, [](std::int32_t) {});
    EXPECT_THROW(Functions::AddState(
                     map, 1, [] {}, [](std::int32_t) {}),
                 Orrery::Engine::EngineError);
    // The rejected duplicate leaves the first record in place and usable.
    EXPECT_TRUE(map.at(1).Condition(42));
    // the orientation form: no record for the state being left
    EXPECT_TRUE(ApplyTransition(map, 0, 1, true));
    // Same call without the flag: a missing record for the state being left now throws, whereas an
    // unknown target, like 9 above, is refused quietly.
    EXPECT_THROW(ApplyTransition(map, 0, 1, false), Orrery::Engine::KeyNotFoundError);
}

}  // namespace
