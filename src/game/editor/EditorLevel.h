#pragma once
// A level as the editor holds it: its sections, each with its spawner, its receiver and the count to
// receive, and the pieces put on its floor, with the rules every edit keeps. Every place is on the
// grid and on the section's floor (a drag past the edge stops at it), a section has exactly one
// spawner and one receiver, at most two teleport pairs and a bounded number of pieces, and a level one
// to four sections. An edit that would change nothing, or break a rule, is refused (false) and changes
// nothing. Any change forgets the level's par: only a new proof sets it again.

#include <vector>

#include "game/editor/EditorPiece.h"

namespace Orrery::Source {

struct EditorSection {
    /// [0] is the spawner, [1] the receiver, then the pieces in the order they were put down.
    std::vector<EditorPiece> pieces;
    /// Balls the receiver must count.
    int count = 3;
    /// The floor material (1 to 4).
    int floor = 1;

    friend bool operator==(const EditorSection&, const EditorSection&) = default;
};

class EditorLevel {
  public:
    /// Grid spacing, in units, of places and sizes.
    static constexpr double Grid = 0.5;
    /// Where a piece's centre may stand: the arena's floor inside its walls, less a margin.
    static constexpr double HalfWidth = 4.5, Back = -8.5, Front = 8.5;
    static constexpr int MaxSections = 4;
    static constexpr int MinCount = 1, MaxCount = 5;
    static constexpr int MaxPiecesPerSection = 24;
    static constexpr int MaxTeleportsPerSection = 2;

    std::vector<EditorSection> sections;
    /// Seconds of play that earn three stars, from the last proof; 0 when the level is not proven.
    int par = 0;
    /// Balls that may be lost before the level is (MonoBallBudget); 0 for none.
    int ballsToLose = 0;

    /// One section: a spawner at the back launching up the floor, a receiver near the open side, three
    /// balls to receive.
    static EditorLevel Empty();
    static EditorSection NewSection();

    /// Puts a new piece of `kind` at (x, z) of `section`; its index, or -1 when refused (a spawner or
    /// receiver, a third teleport pair, a full section).
    int Place(int section, PieceKind kind, double x, double z);
    bool Move(int section, int piece, double x, double z);
    /// Moves a teleport's exit.
    bool MoveExit(int section, int piece, double x, double z);
    /// One step of the rotate handle; a wall turns a quarter, which swaps its footprint.
    bool Turn(int section, int piece);
    /// The size handle: a wall's footprint, a trampoline's jump (sizeZ).
    bool Resize(int section, int piece, double sizeX, double sizeZ);
    /// Bins a piece (never the spawner or receiver).
    bool Remove(int section, int piece);

    /// Adds a section after the others.
    bool AddSection();
    bool RemoveSection(int section);
    /// Moves section `from` to `to`; the ones between move up or down one.
    bool MoveSection(int from, int to);
    bool SetCount(int section, int count);

    friend bool operator==(const EditorLevel&, const EditorLevel&) = default;

  private:
    EditorPiece* PieceAt(int section, int piece);
    /// Snaps and clamps the piece's places and sizes; false when that leaves it as `before`.
    bool Settle(EditorPiece& piece, const EditorPiece& before);
};

}  // namespace Orrery::Source
