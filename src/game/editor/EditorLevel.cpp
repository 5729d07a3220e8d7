/*
 * Carries out the editor's edits on sections and pieces. An edit checks its indices, kind and
 * numbers first and returns before writing anything if one is wrong. Piece edits then write the
 * raw values into the piece and hand it to Settle with a copy taken beforehand; Settle snaps and
 * limits the values and tells whether anything really changed. Edits of whole sections work on the
 * vector directly. Every path that changes something sets par to 0.
 */
#include "game/editor/EditorLevel.h"

#include <algorithm>
#include <cmath>

namespace Orrery::Source {

namespace {

// The arena's floor inside its walls reaches this far from the centre.
constexpr double InnerHalfX = 5.0, InnerHalfZ = 9.0;
constexpr double MinWall = 0.5, MaxWallX = 2 * InnerHalfX, MaxWallZ = 2 * InnerHalfZ;
constexpr double MinJump = 2.0, MaxJump = 8.0;
// A teleport's exit is put this far ahead of its entry.
constexpr double ExitAhead = 4.0;

// Halves round away from zero: 0.25 becomes 0.5 and -0.25 becomes -0.5.
double Snap(double v) {
    return std::round(v / EditorLevel::Grid) * EditorLevel::Grid;
}

/// The grid point nearest `v` within [lo, hi].
double SnapWithin(double v, double lo, double hi) {
    const double g = EditorLevel::Grid;
    // The limits are first rounded inward to the grid, or a clamped value could land between grid
    // points. A wall 2.5 wide has limits of -3.75 and 3.75, which become -3.5 and 3.5.
    return std::clamp(Snap(v), std::ceil(lo / g) * g, std::floor(hi / g) * g);
}

// NaN compares false with both limits, so std::clamp would pass it through; callers test their
// numbers here before a piece is touched.
bool Finite(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}

}  // namespace

EditorSection EditorLevel::NewSection() {
    EditorSection s;
    EditorPiece spawner;
    spawner.kind = PieceKind::Spawner;
    spawner.z = -8.0;
    EditorPiece receiver;
    receiver.kind = PieceKind::Receiver;
    receiver.z = 6.5;
    s.pieces = {spawner, receiver};
    return s;
}

EditorLevel EditorLevel::Empty() {
    EditorLevel level;
    level.sections.push_back(NewSection());
    return level;
}

// The pointer goes into the section's vector, so it holds only until a piece is added to or
// removed from it.
EditorPiece* EditorLevel::PieceAt(int section, int piece) {
    if (section < 0 || section >= static_cast<int>(sections.size())) return nullptr;
    auto& pieces = sections[static_cast<std::size_t>(section)].pieces;
    if (piece < 0 || piece >= static_cast<int>(pieces.size())) return nullptr;
    return &pieces[static_cast<std::size_t>(piece)];
}

bool EditorLevel::Settle(EditorPiece& p, const EditorPiece& before) {
    if (p.kind == PieceKind::Wall) {
        // Sizes settle before the place, because the place's limits depend on them: a wall widened
        // to 4 while at x = 4.5 is pulled back to x = 3.
        p.sizeX = SnapWithin(p.sizeX, MinWall, MaxWallX);
        p.sizeZ = SnapWithin(p.sizeZ, MinWall, MaxWallZ);
        // A wall keeps its whole footprint on the floor.
        p.x = SnapWithin(p.x, -InnerHalfX + p.sizeX / 2, InnerHalfX - p.sizeX / 2);
        p.z = SnapWithin(p.z, -InnerHalfZ + p.sizeZ / 2, InnerHalfZ - p.sizeZ / 2);
    } else {
        p.x = SnapWithin(p.x, -HalfWidth, HalfWidth);
        p.z = SnapWithin(p.z, Back, Front);
    }
    if (p.kind == PieceKind::Trampoline) p.sizeZ = SnapWithin(p.sizeZ, MinJump, MaxJump);
    if (p.kind == PieceKind::Teleport) {
        p.exitX = SnapWithin(p.exitX, -HalfWidth, HalfWidth);
        p.exitZ = SnapWithin(p.exitZ, Back, Front);
    }
    // Compared after snapping, so a drag from x = 1 to 1.2 returns to 1, counts as no change and
    // keeps the par. A piece read off the grid is snapped in all its places by its first edit,
    // whichever edit that is.
    if (p == before) return false;
    par = 0;
    return true;
}

int EditorLevel::Place(int section, PieceKind kind, double x, double z) {
    if (section < 0 || section >= static_cast<int>(sections.size()) || !Finite(x, z)) return -1;
    if (TraitsOf(kind).onePerSection) return -1;
    EditorSection& s = sections[static_cast<std::size_t>(section)];
    // The spawner and receiver count too, which leaves room for 22 other pieces.
    if (static_cast<int>(s.pieces.size()) >= MaxPiecesPerSection) return -1;
    if (kind == PieceKind::Teleport &&
        std::count_if(s.pieces.begin(), s.pieces.end(), [](const EditorPiece& p) {
            return p.kind == PieceKind::Teleport;
        }) >= MaxTeleportsPerSection)
        return -1;
    EditorPiece p;
    p.kind = kind;
    p.x = x;
    p.z = z;
    if (kind == PieceKind::Wall) {
        p.sizeX = 2.0;
        p.sizeZ = MinWall;
    } else if (kind == PieceKind::Trampoline) {
        p.sizeZ = 5.0;
    } else if (kind == PieceKind::Teleport) {
        p.exitX = x;
        // May pass the edge until Settle limits it: an entry at z = 7 asks for an exit at 11 and
        // gets 8.5.
        p.exitZ = z + ExitAhead;
    } else if (kind == PieceKind::Field) {
        p.yaw = 90;
    }
    // Called only to snap and limit; a new piece is a change in itself, so par is cleared whatever
    // this returns.
    Settle(p, EditorPiece{});
    par = 0;
    s.pieces.push_back(std::move(p));
    return static_cast<int>(s.pieces.size()) - 1;
}

bool EditorLevel::Move(int section, int piece, double x, double z) {
    EditorPiece* p = PieceAt(section, piece);
    if (!p || !Finite(x, z)) return false;
    const EditorPiece before = *p;
    // A teleport's exit has its own place on the floor and stays where it is when the entry moves.
    p->x = x;
    p->z = z;
    return Settle(*p, before);
}

bool EditorLevel::MoveExit(int section, int piece, double x, double z) {
    EditorPiece* p = PieceAt(section, piece);
    if (!p || p->kind != PieceKind::Teleport || !Finite(x, z)) return false;
    const EditorPiece before = *p;
    p->exitX = x;
    p->exitZ = z;
    return Settle(*p, before);
}

bool EditorLevel::Turn(int section, int piece) {
    EditorPiece* p = PieceAt(section, piece);
    if (!p) return false;
    const int step = TraitsOf(p->kind).turnStep;
    if (step == 0) return false;
    const EditorPiece before = *p;
    // A yaw of 100 with steps of 45 drops to 90 and then goes to 135; 315 wraps to 0. A square
    // wall swaps into itself, so Settle reports no change, and a wall 12 long turned across the
    // floor is cut to 10.
    if (p->kind == PieceKind::Wall)
        std::swap(p->sizeX, p->sizeZ);
    else
        p->yaw = (p->yaw / step * step + step) % 360;  // a level's own angle turns onto the handle's steps
    return Settle(*p, before);
}

bool EditorLevel::Resize(int section, int piece, double sizeX, double sizeZ) {
    EditorPiece* p = PieceAt(section, piece);
    if (!p || !TraitsOf(p->kind).sized || !Finite(sizeX, sizeZ)) return false;
    const EditorPiece before = *p;
    if (p->kind == PieceKind::Wall) p->sizeX = sizeX;
    p->sizeZ = sizeZ;
    return Settle(*p, before);
}

bool EditorLevel::Remove(int section, int piece) {
    EditorPiece* p = PieceAt(section, piece);
    if (!p || TraitsOf(p->kind).onePerSection) return false;
    auto& pieces = sections[static_cast<std::size_t>(section)].pieces;
    // Pieces after this one drop by one index.
    pieces.erase(pieces.begin() + piece);
    par = 0;
    return true;
}

bool EditorLevel::AddSection() {
    if (static_cast<int>(sections.size()) >= MaxSections) return false;
    EditorSection s = NewSection();
    if (!sections.empty()) s.floor = sections.back().floor;
    sections.push_back(std::move(s));
    par = 0;
    return true;
}

bool EditorLevel::RemoveSection(int section) {
    if (sections.size() <= 1 || section < 0 || section >= static_cast<int>(sections.size())) return false;
    sections.erase(sections.begin() + section);
    par = 0;
    return true;
}

bool EditorLevel::MoveSection(int from, int to) {
    const int n = static_cast<int>(sections.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return false;
    EditorSection moved = std::move(sections[static_cast<std::size_t>(from)]);
    sections.erase(sections.begin() + from);
    // `to` is the index after the move: with A B C D, moving 0 to 2 gives B C D, then B C A D.
    sections.insert(sections.begin() + to, std::move(moved));
    par = 0;
    return true;
}

bool EditorLevel::SetCount(int section, int count) {
    if (section < 0 || section >= static_cast<int>(sections.size())) return false;
    // Out-of-range counts are clamped, not refused: asking for 9 gives 5, and returns false only
    // if the count was 5 already.
    count = std::clamp(count, MinCount, MaxCount);
    int& c = sections[static_cast<std::size_t>(section)].count;
    if (c == count) return false;
    c = count;
    par = 0;
    return true;
}

}  // namespace Orrery::Source
