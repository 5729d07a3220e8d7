// The editor's edits: places snap to the grid and stop at the floor's edge, pieces turn and size by
// their handles, the spawner and receiver stay, sections come and go within their bounds, and every
// refused edit leaves the level as it was. Undo and redo walk the edits back and forth.

#include "game/editor/EditorLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "game/editor/EditorDocument.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Source;

/// An empty level with a wall (index 2), a field (3), a teleport (4), a trampoline (5) and a hole (6).
EditorLevel Furnished() {
    // Empty already holds the spawner (0) and the receiver (1), and Place appends, so the order of
    // these calls fixes the indexes the cases use. The section ends with seven pieces, which makes
    // 7 the index of the next one.
    EditorLevel level = EditorLevel::Empty();
    level.Place(0, PieceKind::Wall, 0, 0);
    level.Place(0, PieceKind::Field, -2, -3);
    level.Place(0, PieceKind::Teleport, 2, -4);
    level.Place(0, PieceKind::Trampoline, -3, 2);
    level.Place(0, PieceKind::Hole, 3, 3);
    // Set last, because each Place puts the par back to 0. It must not be zero, or the test could
    // not see that an edit clears it.
    level.par = 12;
    return level;
}

// One edit on the furnished level. The edit returns whether it was taken, and changes says which
// answer is right. For a refused edit expect stays null, since the test compares the whole level
// with the one before instead.
struct EditCase {
    const char* name;
    std::function<bool(EditorLevel&)> edit;
    bool changes;
    /// What the edit left, checked on the level after it.
    std::function<void(const EditorLevel&)> expect;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

// at() throws for an index out of range, so a wrong index ends the test with an error instead of
// reading past the vector. A negative index becomes a huge one in the cast and throws too.
const EditorPiece& Piece(const EditorLevel& l, int i, int section = 0) {
    return l.sections.at(static_cast<std::size_t>(section)).pieces.at(static_cast<std::size_t>(i));
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Two results here come from numbers worth tracing. The wall resized to 4 wide and moved to x 5
// stops at 3, because half its width reaches the floor's edge at 5. The hole at (3, 3) moved to
// (3.1, 2.9) snaps back to (3, 3), so the move counts as no change and returns false.
const EditCase Cases[] = {
    {"PlaceSnapsToTheGrid", [](EditorLevel& l) { return l.Place(0, PieceKind::Hole, 1.2, 3.3) == 7; }, true,
     [](const EditorLevel& l) {
         // The grid's step is a half: 1.2 lies nearer to 1.0 than to 1.5, and 3.3 nearer to 3.5
         // than to 3.0.
         EXPECT_EQ(Piece(l, 7).x, 1.0);
         EXPECT_EQ(Piece(l, 7).z, 3.5);
     }},
    {"PlaceOffTheFloorStopsAtItsEdge",
     [](EditorLevel& l) { return l.Place(0, PieceKind::Forwarder, 9, -20) == 7; }, true,
     [](const EditorLevel& l) {
         // A place off the floor is pulled in to the nearest edge and not refused; 9 ends at the
         // side and -20 at the back.
         EXPECT_EQ(Piece(l, 7).x, EditorLevel::HalfWidth);
         EXPECT_EQ(Piece(l, 7).z, EditorLevel::Back);
     }},
    {"ASecondSpawnerIsRefused", [](EditorLevel& l) { return l.Place(0, PieceKind::Spawner, 0, 0) >= 0; },
     false, nullptr},
    {"ASecondReceiverIsRefused", [](EditorLevel& l) { return l.Place(0, PieceKind::Receiver, 0, 0) >= 0; },
     false, nullptr},
    {"AThirdTeleportPairIsRefused",
     [](EditorLevel& l) {
         // The furnished level has one pair already, so the first call fills the section's
         // allowance and the second must be refused. The edit as a whole still changes the level.
         return l.Place(0, PieceKind::Teleport, 0, 4) >= 0 && l.Place(0, PieceKind::Teleport, 1, 4) < 0;
     },
     true,
     [](const EditorLevel& l) {
         EXPECT_EQ(std::count_if(l.sections[0].pieces.begin(), l.sections[0].pieces.end(),
                                 [](const EditorPiece& p) { return p.kind == PieceKind::Teleport; }),
                   EditorLevel::MaxTeleportsPerSection);
     }},
    {"AFullSectionTakesNoMore",
     [](EditorLevel& l) {
         // Ends when Place gives a negative index. The holes lie on one spot, which shows that
         // pieces may overlap and that the section's size is the limit met here.
         while (l.Place(0, PieceKind::Hole, 0, 0) >= 0) {
         }
         return true;
     },
     true,
     [](const EditorLevel& l) {
         EXPECT_EQ(static_cast<int>(l.sections[0].pieces.size()), EditorLevel::MaxPiecesPerSection);
     }},
    {"APlaceThatIsNoNumberIsRefused", [](EditorLevel& l) { return l.Place(0, PieceKind::Hole, NaN, 0) >= 0; },
     false, nullptr},
    {"MoveSnaps", [](EditorLevel& l) { return l.Move(0, 6, -1.26, 0.74); }, true,
     [](const EditorLevel& l) {
         // -1.26 is just past the middle between -1.0 and -1.5 and goes to -1.5; 0.74 is just
         // short of the middle between 0.5 and 1.0 and goes to 0.5.
         EXPECT_EQ(Piece(l, 6).x, -1.5);
         EXPECT_EQ(Piece(l, 6).z, 0.5);
     }},
    {"AMoveWithinTheSameGridPointChangesNothing", [](EditorLevel& l) { return l.Move(0, 6, 3.1, 2.9); },
     false, nullptr},
    {"AMoveToInfinityIsRefused",
     [](EditorLevel& l) { return l.Move(0, 6, std::numeric_limits<double>::infinity(), 0); }, false, nullptr},
    {"AWallKeepsItsWholeFootprintOnTheFloor",
     [](EditorLevel& l) { return l.Resize(0, 2, 4, 0.5) && l.Move(0, 2, 5, 0); }, true,
     [](const EditorLevel& l) { EXPECT_EQ(Piece(l, 2).x, 3.0); }},
    {"AWallTurnsAQuarterBySwappingItsFootprint", [](EditorLevel& l) { return l.Turn(0, 2); }, true,
     [](const EditorLevel& l) {
         // A wall is turned by exchanging its two sizes, here 2.0 by 0.5 into 0.5 by 2.0, and its
         // yaw stays 0.
         EXPECT_EQ(Piece(l, 2).sizeX, 0.5);
         EXPECT_EQ(Piece(l, 2).sizeZ, 2.0);
         EXPECT_EQ(Piece(l, 2).yaw, 0);
     }},
    {"AFieldTurnsAnEighthAndRoundTheCircle",
     [](EditorLevel& l) {
         // Seven steps of 45 degrees are 315. From a new field's 90 that makes 405, which wraps
         // round to 45.
         for (int i = 0; i < 7; ++i)
             l.Turn(0, 3);
         return true;
     },
     true, [](const EditorLevel& l) { EXPECT_EQ(Piece(l, 3).yaw, 45); }},
    {"ALevelsOwnAngleTurnsOntoTheHandlesSteps",
     [](EditorLevel& l) {
         // Written straight into the piece, since Turn stops at multiples of 45 and could not give
         // 30. The next turn goes on to 45, not to 30 + 45 = 75.
         l.sections[0].pieces[3].yaw = 30;
         return l.Turn(0, 3);
     },
     true, [](const EditorLevel& l) { EXPECT_EQ(Piece(l, 3).yaw, 45); }},
    {"AHoleHasNoRotateHandle", [](EditorLevel& l) { return l.Turn(0, 6); }, false, nullptr},
    {"AHoleHasNoSizeHandle", [](EditorLevel& l) { return l.Resize(0, 6, 2, 2); }, false, nullptr},
    {"ATrampolinesJumpStaysWithinItsRange", [](EditorLevel& l) { return l.Resize(0, 5, 0, 30); }, true,
     [](const EditorLevel& l) { EXPECT_EQ(Piece(l, 5).sizeZ, 8.0); }},
    {"ATeleportsExitMovesOnItsOwn", [](EditorLevel& l) { return l.MoveExit(0, 4, -4.2, 7.9); }, true,
     [](const EditorLevel& l) {
         // The entry stays at x 2 while the exit snaps by itself, from -4.2 to -4.0 and from 7.9
         // to 8.0.
         EXPECT_EQ(Piece(l, 4).x, 2.0);
         EXPECT_EQ(Piece(l, 4).exitX, -4.0);
         EXPECT_EQ(Piece(l, 4).exitZ, 8.0);
     }},
    {"OnlyATeleportHasAnExit", [](EditorLevel& l) { return l.MoveExit(0, 6, 0, 0); }, false, nullptr},
    {"TheSpawnerStays", [](EditorLevel& l) { return l.Remove(0, 0); }, false, nullptr},
    {"TheReceiverStays", [](EditorLevel& l) { return l.Remove(0, 1); }, false, nullptr},
    {"APieceGoesInTheBin", [](EditorLevel& l) { return l.Remove(0, 3); }, true,
     [](const EditorLevel& l) {
         // Taking out the field at 3 moves the later pieces down by one, so the teleport goes from
         // 4 to 3. An index kept from before a removal may point at another piece.
         EXPECT_EQ(l.sections[0].pieces.size(), 6u);
         EXPECT_EQ(Piece(l, 3).kind, PieceKind::Teleport);
     }},
    {"ANoPieceIsRefused",
     [](EditorLevel& l) { return l.Remove(0, 7) || l.Move(1, 0, 0, 0) || l.Turn(-1, 0); }, false, nullptr},
    {"SectionsAddUpToTheMost",
     [](EditorLevel& l) {
         while (l.AddSection()) {
         }
         return static_cast<int>(l.sections.size()) == EditorLevel::MaxSections;
     },
     true,
     [](const EditorLevel& l) {
         EXPECT_EQ(l.sections.back().pieces.size(), 2u) << "a new section has its spawner and receiver";
     }},
    {"TheLastSectionStays", [](EditorLevel& l) { return l.RemoveSection(0); }, false, nullptr},
    {"SectionsReorder",
     [](EditorLevel& l) {
         // The count of 5 marks the last of the three sections, so that it can be recognised once
         // it has moved to the front.
         return l.AddSection() && l.AddSection() && l.SetCount(2, 5) && l.MoveSection(2, 0);
     },
     true,
     [](const EditorLevel& l) {
         EXPECT_EQ(l.sections[0].count, 5);
         EXPECT_EQ(l.sections[1].pieces.size(), 7u) << "the furnished section moved down one";
     }},
    {"TheCountStaysWithinTheReceiversSeats", [](EditorLevel& l) { return l.SetCount(0, 9); }, true,
     [](const EditorLevel& l) { EXPECT_EQ(l.sections[0].count, EditorLevel::MaxCount); }},
    {"TheSameCountChangesNothing", [](EditorLevel& l) { return l.SetCount(0, 3); }, false, nullptr},
};

class EditorLevelTest : public ::testing::TestWithParam<EditCase> {};

// Runs each case on a fresh furnished level and keeps an untouched copy to compare with.
TEST_P(EditorLevelTest, KeepsTheRules) {
    const EditCase& c = GetParam();
    const EditorLevel before = Furnished();
    EditorLevel level = before;
    EXPECT_EQ(c.edit(level), c.changes);
    if (!c.changes) {
        EXPECT_EQ(level, before) << "a refused edit changes nothing";
        return;
    }
    EXPECT_EQ(level.par, 0) << "a changed level is no longer proven";
    // A std::function made from nullptr is empty, and calling it would throw.
    if (c.expect) c.expect(level);
}

INSTANTIATE_TEST_SUITE_P(Edits, EditorLevelTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<EditCase>& param) { return param.param.name; });

// Keeps a copy of the level after each edit and walks the list backwards with Undo and forwards
// with Redo, so each step must restore exactly the level seen there.
TEST(EditorDocumentTest, UndoesAndRedoesEveryEditAndForgetsOnlyTheOldest) {
    EditorDocument doc;
    const EditorLevel empty = doc.Level();
    EXPECT_FALSE(doc.Undo());
    EXPECT_EQ(doc.Place(0, PieceKind::Spawner, 0, 0), -1);
    EXPECT_FALSE(doc.CanUndo()) << "a refused edit is no step";

    // Sixty edits: a hole walked across the floor.
    ASSERT_EQ(doc.Place(0, PieceKind::Hole, -4, -6), 2);
    std::vector<EditorLevel> seen = {empty, doc.Level()};
    for (int i = 1; i < 60; ++i) {
        // Sixteen columns to a row, half a unit apart: i = 17 gives column 1, row 1, the point
        // (-3.5, -5.5). The points lie on the grid and no two are the same, so each Move is a real
        // change and one step in the history.
        const int column = i % 16, row = i / 16;
        ASSERT_TRUE(doc.Move(0, 2, -4 + 0.5 * column, -6 + 0.5 * row));
        seen.push_back(doc.Level());
    }
    // seen holds 61 levels for 60 edits. The index stops above 0 because it is unsigned and the
    // level to compare with is the one before it.
    for (std::size_t back = seen.size() - 1; back > 0; --back) {
        ASSERT_TRUE(doc.Undo()) << back;
        EXPECT_EQ(doc.Level(), seen[back - 1]);
    }
    EXPECT_FALSE(doc.Undo());
    for (std::size_t on = 1; on < seen.size(); ++on) {
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(doc.Level(), seen[on]);
    }
    EXPECT_FALSE(doc.Redo());

    // A new edit after an undo forgets the redo.
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.AddSection());
    EXPECT_FALSE(doc.CanRedo());

    // Past the history's depth the oldest edits go; the newest stay.
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(doc.SetCount(0, 1 + i % 5));
    int undone = 0;
    // Sixty steps are still held from above (59 moves and placings, and the added section) and the
    // counts add 80, so 140 edits were made. The counts run 1 to 5 in turn, so neighbours differ
    // and none is refused. What can still be undone is the history's depth.
    while (doc.Undo())
        ++undone;
    EXPECT_EQ(undone, static_cast<int>(EditorHistory::Depth));
}

TEST(EditorDocumentTest, AParIsUndoneWithTheProofAndOpeningForgetsTheHistory) {
    EditorDocument doc;
    ASSERT_GE(doc.Place(0, PieceKind::Field, 0, 0), 0);
    ASSERT_TRUE(doc.SetPar(9));
    // The same par again changes nothing and is refused, so it adds no step.
    EXPECT_FALSE(doc.SetPar(9));
    ASSERT_TRUE(doc.Move(0, 2, 1, 1));
    EXPECT_EQ(doc.Level().par, 0);
    // The par comes back with the places because a step restores the whole level.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Level().par, 9);
    // At this point there are edits to undo and the undone move to redo, so the two checks below
    // see both lists being emptied.
    doc.Open(EditorLevel::Empty());
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
}

}  // namespace
}  // namespace Orrery::Testing
