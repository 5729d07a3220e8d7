// Reading a level's solution for its hint: the drags in order, other steps passed over, the file named
// from the level's name, and every problem as "file: /pointer: message".

#include "game/hint/SolutionDrags.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Errors.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

// Checks the two halves of reading a hint's solution: FileFor turns a level's name into a path,
// and Parse turns a script's text into drags. Parse is given the file name only to use in its
// messages, so the texts here are written inline and no file is opened. Its problems arrive as a
// ContentError whose text carries the file and a JSON pointer to the place.
TEST(SolutionDragsTest, TheFileIsTheLevelsNameInLowerCaseWithoutSpaces) {
    EXPECT_EQ(SolutionDrags::FileFor("Level 1"), "levels/level1.solution.json");
    EXPECT_EQ(SolutionDrags::FileFor("Level 30"), "levels/level30.solution.json");
    // The hyphen goes as well, so more than spaces is dropped from a name.
    EXPECT_EQ(SolutionDrags::FileFor("Daily-2026"), "levels/daily2026.solution.json");
}

TEST(SolutionDragsTest, DragsAreReadInOrderAndOtherStepsPassedOver) {
    // A script may be an object with its steps under events or a bare array of steps; both must
    // give the same two drags.
    for (const char* text :
         {R"({"timeLimit": 20, "par": 8, "events": [
                                  {"t": 0.5, "tap": "ButtonStart"},
                                  {"t": 1, "drag": "/Levels/Level 1/Section 0/Field A", "to": [0.5, -2], "seconds": 0.6},
                                  {"t": 2, "key": "Escape"},
                                  {"t": 3, "drag": "/Levels/Level 1/Section 0/Field B", "to": [-1, 4]}]})",
          R"([{"t": 1, "drag": "/Levels/Level 1/Section 0/Field A", "to": [0.5, -2], "seconds": 0.6},
                                 {"t": 1.5, "down": [10, 10]},
                                 {"t": 3, "drag": "/Levels/Level 1/Section 0/Field B", "to": [-1, 4]}])"}) {
        const std::vector<SolutionDrag> drags = SolutionDrags::Parse(text, "levels/level1.solution.json");
        // The tap, key and down steps leave no entry behind, so the second drag has index 1
        // whatever stands between them.
        ASSERT_EQ(drags.size(), 2u) << text;
        EXPECT_EQ(drags[0].field, "/Levels/Level 1/Section 0/Field A");
        EXPECT_EQ(drags[0].to, Vec2(0.5f, -2.0f));
        EXPECT_FLOAT_EQ(drags[0].seconds, 0.6f);
        EXPECT_EQ(drags[1].field, "/Levels/Level 1/Section 0/Field B");
        EXPECT_FLOAT_EQ(drags[1].seconds, 0.5f) << "a drag without seconds takes the script's default";
    }
}

TEST(SolutionDragsTest, EveryProblemNamesTheFileAndThePlace) {
    struct Case {
        const char* text;
        // Text the message must contain. Entries that end after the pointer fix only the file and
        // the place, leaving the wording free.
        const char* line;
    };
    // The pointer follows the script's shape: the first step is /0 in a bare array but /events/0
    // inside an object. Zero seconds is refused, while leaving seconds out is allowed.
    const Case cases[] = {
        {"{\"events\": [", "s.json: /: "},
        {R"({"timeLimit": 20})", "s.json: /events: a script is an array of steps"},
        {R"(7)", "s.json: /: a script is an array of steps"},
        {R"([3])", "s.json: /0: a step is an object"},
        {R"({"events": [{"t": 1, "drag": 7, "to": [0, 0]}]})", "s.json: /events/0/drag: "},
        {R"({"events": [{"t": 1, "drag": "/F", "to": [0]}]})", "s.json: /events/0/to: "},
        {R"({"events": [{"t": 1, "drag": "/F", "to": [0, 0], "seconds": 0}]})",
         "s.json: /events/0/seconds: "},
    };
    for (const Case& c : cases) {
        try {
            SolutionDrags::Parse(c.text, "s.json");
            // Reached only when Parse accepts the bad text; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << c.text << ": read without a problem";
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.line), std::string::npos)
                << c.text << " gave " << error.what();
        }
    }
}

}  // namespace
