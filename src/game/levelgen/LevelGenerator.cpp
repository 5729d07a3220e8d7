#include "game/levelgen/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "engine/content/CanonicalText.h"
#include "engine/core/Errors.h"
#include "game/core/ParRule.h"
#include "game/levelgen/DragGrid.h"
#include "game/levelgen/LevelModel.h"
#include "game/levelgen/LevelPieces.h"
#include "game/levelgen/SeededRandom.h"
#include "game/levelgen/SlicedWork.h"
#include "game/levelgen/SolutionText.h"

namespace Orrery::Source {

using Json = nlohmann::json;

namespace {

// ---- layouts, in tenths of a unit ----------------------------------------------------------------

struct WallPlan {
    int x = 0, z = 0, sx = 4, sz = 4;  // centre and full size
};
struct Spot {
    int x = 0, z = 0;
};
struct FieldPlan {
    int x = 0, z = 0, yaw = 90;
};

struct SectionPlan {
    int spawnX = 0, spawnZ = -80, spawnYaw = 0;
    int period = 150;  // hundredths of a second
    int receiverX = 0, receiverZ = 50, required = 3;
    std::vector<WallPlan> walls;
    std::vector<Spot> holes;
    std::vector<FieldPlan> fields;
    int floor = 1;
};

constexpr const char* FieldNames[] = {"Field A", "Field B"};
constexpr int SectionSpacing = LevelPieces::SectionSpacing;
// The arena inside its walls, and where pieces may stand.
constexpr int InnerHalfX = 50, InnerBackZ = -90;
// A spawner's spawn point is this far ahead of it.
constexpr int SpawnAhead = 7;  // 0.75 units, rounded for spacing checks

double Units(int tenths) {
    return tenths / 10.0;
}

double Distance(int ax, int az, int bx, int bz) {
    const double dx = ax - bx, dz = az - bz;
    return std::sqrt(dx * dx + dz * dz);
}

/// How far the point is from a wall (0 inside it).
double DistanceToWall(const WallPlan& w, int x, int z) {
    const double dx = std::max(0.0, std::abs(x - w.x) - w.sx / 2.0);
    const double dz = std::max(0.0, std::abs(z - w.z) - w.sz / 2.0);
    return std::sqrt(dx * dx + dz * dz);
}

bool WallsApart(const WallPlan& a, const WallPlan& b, int gap) {
    return std::abs(a.x - b.x) * 2 >= a.sx + b.sx + 2 * gap ||
           std::abs(a.z - b.z) * 2 >= a.sz + b.sz + 2 * gap;
}

/// The spawner's launch direction in whole tenths (yaws of 0, 90 and −90).
void LaunchOf(const SectionPlan& s, int& dx, int& dz) {
    dx = s.spawnYaw == 90 ? 1 : s.spawnYaw == -90 ? -1 : 0;
    dz = s.spawnYaw == 0 ? 1 : 0;
}

/// Whether (x, z) keeps `clearance` from the first 2.5 units of the spawner's launch line and from the
/// spawner itself.
bool ClearOfLaunch(const SectionPlan& s, int x, int z, double clearance) {
    int dx = 0, dz = 0;
    LaunchOf(s, dx, dz);
    for (int along = 0; along <= SpawnAhead + 25; along += 5)
        if (Distance(x, z, s.spawnX + dx * along, s.spawnZ + dz * along) < clearance) return false;
    return true;
}

bool ClearOfReceiver(const SectionPlan& s, int x, int z, double clearance) {
    const double dx = std::max(0.0, std::abs(x - s.receiverX) - 8.0);
    const double dz = std::max(0.0, std::abs(z - s.receiverZ) - 7.0);
    return std::sqrt(dx * dx + dz * dz) >= clearance;
}

/// A wall drawn at random, across the arena (60 in 100) or along it.
WallPlan DrawWall(SeededRandom& rng) {
    WallPlan wall;
    if (rng.Chance(60)) {
        wall.sx = 10 * rng.Between(2, 7);
        wall.sz = 4;
        wall.x = 5 * rng.Between(-(InnerHalfX * 2 - wall.sx) / 10, (InnerHalfX * 2 - wall.sx) / 10);
        wall.z = 5 * rng.Between(-12, 12);
    } else {
        wall.sx = 4;
        wall.sz = 10 * rng.Between(2, 5);
        wall.x = 5 * rng.Between(-9, 9);
        wall.z = 5 * rng.Between(-10, 10);
    }
    return wall;
}

/// Whether a wall fits the layout: inside the arena, off the launch line, apart from the receiver (when
/// placed), the holes, the fields and the other walls.
bool WallFits(const SectionPlan& s, const WallPlan& wall, bool receiverPlaced) {
    if (std::abs(wall.x) * 2 + wall.sx > InnerHalfX * 2 || wall.z - wall.sz / 2 <= InnerBackZ + 5 ||
        wall.z + wall.sz / 2 >= 85)
        return false;
    int dx = 0, dz = 0;
    LaunchOf(s, dx, dz);
    for (int along = 0; along <= 40; along += 5)
        if (DistanceToWall(wall, s.spawnX + dx * along, s.spawnZ + dz * along) < 8.0) return false;
    if (receiverPlaced && DistanceToWall(wall, s.receiverX, s.receiverZ) < 16.0) return false;
    for (const WallPlan& other : s.walls)
        if (!WallsApart(wall, other, 10)) return false;
    for (const Spot& hole : s.holes)
        if (DistanceToWall(wall, hole.x, hole.z) < 9.0) return false;
    for (const FieldPlan& f : s.fields)
        if (DistanceToWall(wall, f.x, f.z) < 6.0) return false;
    return true;
}

bool HoleFits(const SectionPlan& s, const Spot& hole) {
    if (!ClearOfLaunch(s, hole.x, hole.z, 16.0) || !ClearOfReceiver(s, hole.x, hole.z, 14.0)) return false;
    for (const WallPlan& wall : s.walls)
        if (DistanceToWall(wall, hole.x, hole.z) < 9.0) return false;
    for (const Spot& other : s.holes)
        if (Distance(hole.x, hole.z, other.x, other.z) < 20.0) return false;
    for (const FieldPlan& f : s.fields)
        if (Distance(hole.x, hole.z, f.x, f.z) < 20.0) return false;
    return true;
}

/// A section's start for `bits` (hundredths) of difficulty: the spawner, its pace, the fields where they
/// start and a wall or two; the receiver comes once a way to it is known.
SectionPlan DrawStart(SeededRandom& rng, std::int32_t bits, int floor) {
    SectionPlan s;
    s.floor = floor;
    if (rng.Chance(30)) {
        const int side = rng.Chance(50) ? 1 : -1;
        s.spawnX = 45 * side;
        s.spawnYaw = side > 0 ? -90 : 90;
        s.spawnZ = 5 * rng.Between(-15, -3);
    } else {
        s.spawnX = 5 * rng.Between(-8, 8);
        s.spawnZ = -80;
    }
    s.required = 3 + (bits >= 300 ? 1 : 0) + (bits >= 600 && rng.Chance(50) ? 1 : 0);
    s.period = bits < 300 ? 150 : bits < 600 ? 130 : 120;
    const int fieldCount = (bits >= 650 && rng.Chance(85)) || (bits >= 350 && rng.Chance(25)) ? 2 : 1;
    for (int f = 0, tries = 0; f < fieldCount && tries < 40; ++tries) {
        const int yawPick = static_cast<int>(rng.Below(5));
        const FieldPlan field{5 * rng.Between(-8, 8), 5 * rng.Between(-15, 15),
                              yawPick < 2   ? 90
                              : yawPick < 4 ? -90
                                            : 0};
        bool fits = ClearOfLaunch(s, field.x, field.z, 20.0);
        for (const FieldPlan& other : s.fields)
            fits = fits && Distance(field.x, field.z, other.x, other.z) >= 30.0;
        if (!fits) continue;
        s.fields.push_back(field);
        ++f;
    }
    if (s.fields.empty()) s.fields.push_back({s.spawnX > 0 ? -40 : 40, 0, 0});
    const int walls = rng.Between(0, std::min(2, bits / 250));
    for (int w = 0, tries = 0; w < walls && tries < 40; ++tries) {
        const WallPlan wall = DrawWall(rng);
        if (!WallFits(s, wall, false)) continue;
        s.walls.push_back(wall);
        ++w;
    }
    // Until it is placed, the receiver stands off the floor, where no ball reaches it.
    s.receiverX = 0;
    s.receiverZ = 1000;
    return s;
}

// ---- level files ---------------------------------------------------------------------------------

Json Position(double x, double y, double z) {
    return Json::array({x, y, z});
}

using LevelPieces::ComponentOf;
using LevelPieces::Placed;

Json SectionJson(const PieceLibrary& pieces, const SectionPlan& s, int index) {
    Json section = LevelPieces::SectionArena(pieces, index, s.floor);
    Json& children = section["children"];
    Json spawner = Placed(pieces.spawner, "Spawner", Units(s.spawnX), 0.0, Units(s.spawnZ), s.spawnYaw);
    ComponentOf(spawner, "MonoSpawner")["spawnPeriod"] = s.period / 100.0;
    children.push_back(spawner);
    children.push_back(LevelPieces::ReceiverAt(pieces, Units(s.receiverX), Units(s.receiverZ), s.required));
    for (std::size_t i = 0; i < s.walls.size(); ++i) {
        const WallPlan& w = s.walls[i];
        Json wall = Placed(pieces.wall, "Wall " + std::to_string(i + 1), Units(w.x), 0.4, Units(w.z), 0);
        wall["transform"]["scale"] = Position(Units(w.sx), 0.8, Units(w.sz));
        children.push_back(wall);
    }
    for (std::size_t i = 0; i < s.holes.size(); ++i)
        children.push_back(Placed(pieces.hole, "Hole " + std::to_string(i + 1), Units(s.holes[i].x), 0.0,
                                  Units(s.holes[i].z), 0));
    for (std::size_t i = 0; i < s.fields.size(); ++i)
        children.push_back(Placed(pieces.field, FieldNames[i], Units(s.fields[i].x), 0.0,
                                  Units(s.fields[i].z), s.fields[i].yaw));
    return section;
}

Json LevelJson(const std::string& name, Json sections, int par) {
    return LevelPieces::LevelRoot(name, std::move(sections), par);
}

/// The play model of one section, read back from its level JSON.
ModelSection ModelOfSection(const Json& section, ModelRules& rules) {
    LevelModel model;
    std::string why;
    Json one = section;
    one["transform"] = {{"position", Position(0, 0, 0)}};
    if (!ReadLevelModel(LevelJson("Probe", Json::array({one}), 0), model, why))
        throw Engine::EngineError("level generator: a section it made cannot be modelled: " + why);
    rules = model.rules;
    return model.sections.front();
}

// ---- measuring and proving a section ---------------------------------------------------------------

// Single moves whose field ends this near the spawner are the dominant answer a designer avoids.
constexpr double SpawnerParking = 2.5;
// A way counts as sure when it keeps off wall corners, this far from holes and this deep in fields.
constexpr double SureHoleMargin = 0.2;
constexpr double SureFieldDepth = 0.3;
// Nudges of a chosen target that must win too.
constexpr double Nudge = 0.3;
// How many of the best moves are played in full before the layout is given up.
constexpr std::size_t MovesProven = 6;
// Layouts drawn per section, and levels assembled, before the nearest is taken.
constexpr int LayoutsPerSection = 24;
constexpr int LevelsTried = 4;
// Levels aimed lower, when none could be made at the difficulty asked.
constexpr int FallbackLevels = 6;
// How near a section's and a level's difficulty must come to what is asked to be taken at once.
constexpr std::int32_t SectionTolerance = 50;
constexpr std::int32_t LevelTolerance = 60;
// The first drag of a level waits for its camera; a later section's for the blend to its camera; a
// second move follows the first once it is done (as the solver times them).
constexpr double FirstMoveAt = 1.0;
constexpr double LaterMoveAfter = 1.2;
constexpr double SecondMoveAfter = 0.6;
// Late replays are also played this much earlier and later.
constexpr double LateNudge = 0.1;
// From launch to play (menus), for the time limit.
constexpr double MenuAllowance = 2.0;

bool Sure(const ModelPath& p) {
    return p.Wins() && p.corners == 0 && p.holeMargin >= SureHoleMargin && p.fieldGraze >= SureFieldDepth;
}

double Round2(double t) {
    return std::round(t * 100.0) / 100.0;
}

struct Candidate {
    // One move, or two (field2 >= 0): field index and target (section coordinates).
    int field = 0;
    double x = 0.0, z = 0.0;
    int field2 = -1;
    double x2 = 0.0, z2 = 0.0;
    int neighbours = 0;
    std::int32_t steps = 0;
};

/// The points moves are tried to.
struct Grid {
    std::vector<double> xs, zs;
    Grid(const ModelRules& rules, double spacing)
        : xs(GridAxis(rules.clamp.x, rules.clamp.hx * 2.0, spacing)),
          zs(GridAxis(rules.clamp.z, rules.clamp.hz * 2.0, spacing)) {}
    int Size() const { return static_cast<int>(xs.size() * zs.size()); }
    int Columns() const { return static_cast<int>(zs.size()); }
    double X(int cell) const { return xs[static_cast<std::size_t>(cell / Columns())]; }
    double Z(int cell) const { return zs[static_cast<std::size_t>(cell % Columns())]; }
};

/// Every move of a grid (or, for pairs, every pair of the two fields' moves) and the way each goes.
struct Sweep {
    const ModelSection* section = nullptr;
    const Grid* grid = nullptr;
    bool pairs = false;
    std::vector<Candidate> probes;
    std::vector<ModelPath> paths;
};

Sweep SweepOf(const ModelSection& s, const Grid& grid, bool pairs = false) {
    Sweep sweep;
    sweep.section = &s;
    sweep.grid = &grid;
    sweep.pairs = pairs;
    if (pairs) {
        for (int a = 0; a < grid.Size(); ++a)
            for (int b = 0; b < grid.Size(); ++b)
                sweep.probes.push_back({0, grid.X(a), grid.Z(a), 1, grid.X(b), grid.Z(b)});
    } else {
        for (std::size_t f = 0; f < s.fields.size(); ++f)
            for (int cell = 0; cell < grid.Size(); ++cell)
                sweep.probes.push_back({static_cast<int>(f), grid.X(cell), grid.Z(cell)});
    }
    sweep.paths.reserve(sweep.probes.size());
    return sweep;
}

std::int32_t Count(const std::vector<ModelPath>& paths) {
    return static_cast<std::int32_t>(
        std::count_if(paths.begin(), paths.end(), [](const ModelPath& p) { return p.Wins(); }));
}

SectionRating RatingOf(const Sweep& sweep) {
    return {sweep.pairs ? 2 : 1, static_cast<std::int32_t>(sweep.paths.size()), Count(sweep.paths)};
}

double Apart(double ax, double az, double bx, double bz) {
    return std::sqrt((ax - bx) * (ax - bx) + (az - bz) * (az - bz));
}

// A field let go this near another would be picked up in its place by the next drag (their pick boxes
// are 1.92 wide), or push along with it: moves keep fields this far apart.
constexpr double FieldsApart = 2.5;
// Nudged targets must win as well: all four of a single move's, seven of a pair's eight.
constexpr int SingleNudgesWon = 4;
constexpr int PairNudgesWon = 7;
// Obstacles added to a section at most.
constexpr int MaxObstacles = 8;
// Frames of a level's play in the model between two pauses (a fraction of a millisecond).
constexpr std::int64_t FramesASlice = 120;
// Tries at a receiver's place, and at each obstacle's.
constexpr int ReceiverTries = 12;
constexpr int ObstacleTries = 30;
// Where a receiver may stand (z from 3 to 6.5, x within 4), reached at least this many steps after launch.
constexpr double ReceiverNearZ = 3.0, ReceiverFarZ = 6.5, ReceiverSideX = 4.0;
constexpr std::int32_t ReceiverAfterSteps = 40;

struct ChosenSection {
    SectionPlan plan;
    Json json;
    ModelSection model;
    SectionRating rating;
    Candidate move;
};

}  // namespace

struct LevelGenerator::State {
    PieceLibrary pieces;
    GeneratorRequest request;
    GeneratedLevel result;
    bool done = false;
    SlicedWork work;
    ModelRules rules;
    /// The way the section being made is to be won by, (x, z) after every step.
    std::vector<double> intendedWay;

    /// The way a ball takes with the candidate's moves made (its fields let go where a drag leaves them),
    /// the other fields left where they start; field −1 moves nothing.
    ModelPath Trace(const ModelSection& s, const Candidate& c, std::vector<double>* trail = nullptr) {
        std::vector<double> fx, fz;
        for (const ModelField& field : s.fields) {
            fx.push_back(field.x);
            fz.push_back(field.z);
        }
        const auto drag = [&](int f, double x, double z) {
            if (f < 0) return;
            const auto i = static_cast<std::size_t>(f);
            DragEnd(rules, s.fields[i].x, s.fields[i].z, x, z);
            fx[i] = x;
            fz[i] = z;
        };
        drag(c.field, c.x, c.z);
        drag(c.field2, c.x2, c.z2);
        ++result.traces;
        return TracePath(s, rules, fx, fz, trail);
    }

    /// Whether the fields the move drags end clear of every other field, so that each drag picks up the
    /// field it names and no two fields stand on each other.
    bool PicksClear(const ModelSection& s, const Candidate& c) const {
        std::vector<double> fx, fz;
        for (const ModelField& field : s.fields) {
            fx.push_back(field.x);
            fz.push_back(field.z);
        }
        for (const auto& [f, x, z] : {std::tuple{c.field, c.x, c.z}, std::tuple{c.field2, c.x2, c.z2}}) {
            if (f < 0) continue;
            const auto i = static_cast<std::size_t>(f);
            double ex = x, ez = z;
            DragEnd(rules, s.fields[i].x, s.fields[i].z, ex, ez);
            for (std::size_t other = 0; other < fx.size(); ++other)
                if (other != i && Apart(ex, ez, fx[other], fz[other]) < FieldsApart) return false;
            fx[i] = ex;
            fz[i] = ez;
        }
        return true;
    }

    /// How many of the move's nudges (±0.3 on each axis of each target) still win.
    int NudgesWon(const ModelSection& s, const Candidate& c) {
        int won = 0;
        const double dx[4] = {Nudge, -Nudge, 0.0, 0.0}, dz[4] = {0.0, 0.0, Nudge, -Nudge};
        for (int i = 0; i < 4; ++i) {
            Candidate first = c, second = c;
            first.x += dx[i];
            first.z += dz[i];
            won += Trace(s, first).Wins() ? 1 : 0;
            if (c.field2 < 0) continue;
            second.x2 += dx[i];
            second.z2 += dz[i];
            won += Trace(s, second).Wins() ? 1 : 0;
        }
        return won;
    }

    /// Whether a winning single move leaves its field within reach of the spawner.
    bool Parks(const ModelSection& s, const Sweep& sweep) const {
        if (sweep.pairs) return false;
        for (std::size_t i = 0; i < sweep.paths.size(); ++i) {
            if (!sweep.paths[i].Wins()) continue;
            const Candidate& p = sweep.probes[i];
            const auto f = static_cast<std::size_t>(p.field);
            double x = p.x, z = p.z;
            DragEnd(rules, s.fields[f].x, s.fields[f].z, x, z);
            if (Apart(x, z, s.spawnX, s.spawnZ) < SpawnerParking) return true;
        }
        return false;
    }

    /// The sure winning moves of a sweep, the surest first: most winning neighbours on the grid, then
    /// the quickest way.
    std::vector<Candidate> CandidatesOf(const Sweep& sweep) const {
        const Grid& grid = *sweep.grid;
        const auto cells = static_cast<std::size_t>(grid.Size()),
                   columns = static_cast<std::size_t>(grid.Columns());
        const auto wins = [&](std::size_t i) { return sweep.paths[i].Wins(); };
        std::vector<Candidate> candidates;
        for (std::size_t i = 0; i < sweep.paths.size(); ++i) {
            if (!Sure(sweep.paths[i]) || !PicksClear(*sweep.section, sweep.probes[i])) continue;
            Candidate c = sweep.probes[i];
            c.steps = sweep.paths[i].steps;
            if (sweep.pairs) {
                const std::size_t a = i / cells, b = i % cells;
                for (std::size_t other = 0; other < cells; ++other) {
                    if (other != b && wins(a * cells + other)) ++c.neighbours;
                    if (other != a && wins(other * cells + b)) ++c.neighbours;
                }
            } else {
                const std::size_t base = i - i % cells, cell = i % cells;
                const std::size_t xi = cell / columns, zi = cell % columns;
                for (std::size_t nx = xi == 0 ? 0 : xi - 1; nx <= xi + 1 && nx * columns < cells; ++nx)
                    for (std::size_t nz = zi == 0 ? 0 : zi - 1; nz <= zi + 1 && nz < columns; ++nz)
                        if ((nx != xi || nz != zi) && wins(base + nx * columns + nz)) ++c.neighbours;
            }
            candidates.push_back(c);
        }
        std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            if (a.neighbours != b.neighbours) return a.neighbours > b.neighbours;
            return a.steps < b.steps;
        });
        return candidates;
    }

    /// Whether the layout still keeps the intended move a sure win (its way then in `intendedWay`), and
    /// the level unwon without a move.
    bool Keeps(const SectionPlan& plan, int index, const Candidate& intended) {
        ModelRules unused;
        const ModelSection model = ModelOfSection(SectionJson(pieces, plan, index), unused);
        Candidate none;
        none.field = -1;
        std::vector<double> way;
        if (!Sure(Trace(model, intended, &way)) || Trace(model, none).Wins()) return false;
        intendedWay = std::move(way);
        return true;
    }

    /// How near (x, z) comes to the intended move's way.
    double FromIntendedWay(double x, double z) const {
        double nearest = 1e9;
        for (std::size_t i = 0; 2 * i + 1 < intendedWay.size(); ++i)
            nearest = std::min(nearest, Apart(x, z, intendedWay[2 * i], intendedWay[2 * i + 1]));
        return nearest;
    }

    /// One try at a move the section is to be won by (two moves when `twoMoves`, on `grid`), with the
    /// receiver put on the way the balls then take; false when the move drawn leads nowhere a receiver
    /// may stand. `open` is the section without its receiver.
    bool TryPlaceReceiver(SeededRandom& rng, SectionPlan& plan, bool twoMoves, const Grid& grid,
                          const ModelSection& open, int index, Candidate& intended) {
        Candidate c;
        c.field = twoMoves ? 0 : static_cast<int>(rng.Below(static_cast<std::uint32_t>(plan.fields.size())));
        const int cell = static_cast<int>(rng.Below(static_cast<std::uint32_t>(grid.Size())));
        c.x = grid.X(cell);
        c.z = grid.Z(cell);
        if (twoMoves) {
            const int cell2 = static_cast<int>(rng.Below(static_cast<std::uint32_t>(grid.Size())));
            c.field2 = 1;
            c.x2 = grid.X(cell2);
            c.z2 = grid.Z(cell2);
        }
        double ex = c.x, ez = c.z;
        const ModelField& moved = open.fields[static_cast<std::size_t>(c.field)];
        DragEnd(rules, moved.x, moved.z, ex, ez);
        if (Apart(ex, ez, open.spawnX, open.spawnZ) < SpawnerParking + 0.5 ||
            Apart(ex, ez, moved.x, moved.z) < 1.5 || !PicksClear(open, c))
            return false;
        std::vector<double> trail;
        const ModelPath path = Trace(open, c, &trail);
        if (path.corners > 0 || path.crossesItself) return false;
        // Two moves are meant when the way goes through both fields.
        if (twoMoves && (path.touched != 3u || path.fieldGraze < SureFieldDepth)) return false;
        std::vector<std::size_t> stands;
        for (std::size_t i = static_cast<std::size_t>(ReceiverAfterSteps); 2 * i + 1 < trail.size(); ++i) {
            const double x = trail[2 * i], z = trail[2 * i + 1];
            if (z >= ReceiverNearZ && z <= ReceiverFarZ && std::abs(x) <= ReceiverSideX) stands.push_back(i);
        }
        if (stands.empty()) return false;
        const std::size_t at = stands[rng.Below(static_cast<std::uint32_t>(stands.size()))];
        SectionPlan placed = plan;
        placed.receiverX = 5 * static_cast<int>(std::lround(trail[2 * at] * 2.0));
        placed.receiverZ = 5 * static_cast<int>(std::lround(trail[2 * at + 1] * 2.0));
        bool fits = true;
        for (const WallPlan& wall : placed.walls)
            fits = fits && DistanceToWall(wall, placed.receiverX, placed.receiverZ) >= 16.0;
        for (const FieldPlan& f : placed.fields)
            fits = fits && ClearOfReceiver(placed, f.x, f.z, 16.0);
        if (!fits || !Keeps(placed, index, c)) return false;
        plan = placed;
        intended = c;
        return true;
    }

    /// The winning moves of `sweep` other than the intended one: where obstacles go to take them away.
    static std::vector<std::size_t> OtherWins(const Sweep& sweep, const Candidate& intended) {
        std::vector<std::size_t> others;
        for (std::size_t i = 0; i < sweep.paths.size(); ++i) {
            const Candidate& p = sweep.probes[i];
            const bool same = p.field == intended.field && p.field2 == intended.field2 &&
                              Apart(p.x, p.z, intended.x, intended.z) < 1.5 &&
                              (p.field2 < 0 || Apart(p.x2, p.z2, intended.x2, intended.z2) < 1.5);
            if (sweep.paths[i].Wins() && !same) others.push_back(i);
        }
        return others;
    }

    /// One try at a wall or a hole that leaves the intended move a sure win: most go where one of the
    /// `others` winning moves of `sweep` passes, away from the intended way, to take that move away; the
    /// rest anywhere. False when this one could not be placed.
    bool TryObstacle(SeededRandom& rng, SectionPlan& plan, int index, const Candidate& intended,
                     const ModelSection& model, const Sweep& sweep, const std::vector<std::size_t>& others) {
        SectionPlan more = plan;
        int x = 0, z = 0;
        bool aimed = false;
        if (!others.empty() && rng.Chance(75)) {
            std::vector<double> way;
            Trace(model, sweep.probes[others[rng.Below(static_cast<std::uint32_t>(others.size()))]], &way);
            std::vector<std::size_t> spots;
            for (std::size_t i = 10; 2 * i + 1 < way.size(); ++i)
                if (FromIntendedWay(way[2 * i], way[2 * i + 1]) >= 1.8) spots.push_back(i);
            if (!spots.empty()) {
                const std::size_t at = spots[rng.Below(static_cast<std::uint32_t>(spots.size()))];
                x = 5 * static_cast<int>(std::lround(way[2 * at] * 2.0));
                z = 5 * static_cast<int>(std::lround(way[2 * at + 1] * 2.0));
                aimed = true;
            }
        }
        if (rng.Chance(45)) {
            const Spot hole = aimed ? Spot{x, z} : Spot{5 * rng.Between(-8, 8), 5 * rng.Between(-12, 12)};
            if (!HoleFits(more, hole)) return false;
            more.holes.push_back(hole);
        } else {
            WallPlan wall = DrawWall(rng);
            if (aimed) {
                wall.x = x;
                wall.z = z;
            }
            if (!WallFits(more, wall, true)) return false;
            more.walls.push_back(wall);
        }
        if (!Keeps(more, index, intended)) return false;
        plan = more;
        return true;
    }

    /// The moves of the sections chosen so far, timed from their openings in `run` (section k's first
    /// move `LaterMoveAfter` after it opened, rounded as a script writes it).
    std::vector<ModelMove> MovesOf(const std::vector<ChosenSection>& chosen, const ModelRun& run) const {
        std::vector<ModelMove> moves;
        for (std::size_t k = 0; k < chosen.size(); ++k) {
            const Candidate& c = chosen[k].move;
            double t = FirstMoveAt;
            if (k > 0) {
                if (k - 1 >= run.completedAt.size()) break;
                t = Round2(run.completedAt[k - 1] + LaterMoveAfter);
            }
            moves.push_back({static_cast<int>(k), c.field, t, c.x, c.z, rules.dragSeconds});
            if (c.field2 >= 0)
                moves.push_back({static_cast<int>(k), c.field2, Round2(t + SecondMoveAfter), c.x2, c.z2,
                                 rules.dragSeconds});
        }
        return moves;
    }

    std::vector<ModelSection> Models(const std::vector<ChosenSection>& chosen) const {
        std::vector<ModelSection> models;
        for (const ChosenSection& c : chosen)
            models.push_back(c.model);
        return models;
    }

    SlicedWork Run();
    void Finish(const std::vector<ChosenSection>& chosen, const ModelRun& onTime, int par);
};

SlicedWork LevelGenerator::State::Run() {
    const std::int32_t target = std::clamp(request.difficulty, MinDifficulty, MaxDifficulty);
    SeededRandom rng(SeededRandom::Mix(request.seed, static_cast<std::uint64_t>(target)));
    const int floor = 1 + static_cast<int>(rng.Below(4));
    result.sky = "materials/sky_" + std::to_string(1 + rng.Below(4)) + ".json";
    const Grid singleGrid(rules, SingleDragSpacing), pairGrid(rules, PairDragSpacing);

    std::int32_t bestGap = INT32_MAX;
    for (int attempt = 0; bestGap > LevelTolerance; ++attempt) {
        // After the attempts at the difficulty asked, a level that could not be made is aimed lower, a
        // sixth each time: some level is always made.
        if (attempt >= LevelsTried && (!result.levelText.empty() || attempt >= LevelsTried + FallbackLevels))
            break;
        const std::int32_t aimed =
            attempt < LevelsTried
                ? target
                : std::max(MinDifficulty, target - target * (attempt - LevelsTried + 1) / 6);
        // How the difficulty is shared: longer levels for more, the hardest section carrying most of it.
        int sections = aimed < 350 ? 1 : aimed < 650 ? 2 : 3;
        if (sections > 1 && rng.Chance(30)) --sections;
        const std::int32_t side = std::clamp(aimed * 35 / 100, 150, 400);
        const std::int32_t main = aimed - (sections - 1) * side / 4;
        const int hardest = static_cast<int>(rng.Below(static_cast<std::uint32_t>(sections)));

        std::vector<ChosenSection> chosen;
        ModelRun run;
        bool failed = false;
        for (int k = 0; k < sections && !failed; ++k) {
            std::int32_t nearest = INT32_MAX;
            ChosenSection kept;
            // Layouts are drawn for the section's share; after a round without any, for less.
            for (int round = 0; round < 3 && nearest == INT32_MAX; ++round) {
                const std::int32_t aim = (k == hardest ? main : side) * (4 - round) / 4;
                for (int layout = 0; layout < LayoutsPerSection && nearest > SectionTolerance; ++layout) {
                    ++result.layouts;
                    ChosenSection c;
                    c.plan = DrawStart(rng, aim, floor);
                    Candidate intended;
                    const bool twoMoves =
                        c.plan.fields.size() >= 2 && aim >= 620 && rng.Chance(aim >= 700 ? 85 : 50);
                    const ModelSection open = ModelOfSection(SectionJson(pieces, c.plan, k), rules);
                    bool placed = false;
                    for (int tries = 0; tries < ReceiverTries && !placed; ++tries) {
                        placed = TryPlaceReceiver(rng, c.plan, twoMoves, twoMoves ? pairGrid : singleGrid,
                                                  open, k, intended);
                        co_await SlicedWork::Pause{};
                    }
                    if (!placed) continue;
                    // Obstacles go in, one at a time, until the section is as hard as asked (or past it).
                    for (int obstacles = 0; obstacles <= MaxObstacles; ++obstacles) {
                        c.json = SectionJson(pieces, c.plan, k);
                        c.model = ModelOfSection(c.json, rules);
                        Sweep sweep = SweepOf(c.model, singleGrid);
                        for (const Candidate& probe : sweep.probes) {
                            sweep.paths.push_back(Trace(c.model, probe));
                            co_await SlicedWork::Pause{};
                        }
                        if (Count(sweep.paths) == 0 && c.model.fields.size() >= 2) {
                            sweep = SweepOf(c.model, pairGrid, true);
                            for (const Candidate& probe : sweep.probes) {
                                sweep.paths.push_back(Trace(c.model, probe));
                                co_await SlicedWork::Pause{};
                            }
                        }
                        c.rating = RatingOf(sweep);
                        const bool parks = aim >= 300 && Parks(c.model, sweep);
                        const std::int32_t bits = c.rating.BitsHundredths();
                        const std::int32_t gap = std::abs(bits - aim);
                        if (c.rating.completed > 0 && !parks && gap < nearest) {
                            std::vector<Candidate> candidates = CandidatesOf(sweep);
                            std::vector<ChosenSection> trial = chosen;
                            trial.push_back(c);
                            bool proven = false;
                            for (std::size_t i = 0; i < candidates.size() && i < MovesProven && !proven;
                                 ++i) {
                                if (NudgesWon(c.model, candidates[i]) <
                                    (candidates[i].field2 >= 0 ? PairNudgesWon : SingleNudgesWon))
                                    continue;
                                trial.back().move = candidates[i];
                                const std::vector<ModelSection> models = Models(trial);
                                const std::vector<ModelMove> moves = MovesOf(trial, run);
                                ModelPlay play(models, rules, moves);
                                while (!play.Advance(FramesASlice))
                                    co_await SlicedWork::Pause{};
                                proven = play.Result().completedAt.size() > static_cast<std::size_t>(k);
                            }
                            if (proven) {
                                kept = trial.back();
                                nearest = gap;
                            }
                        }
                        if (nearest <= SectionTolerance || bits > aim + SectionTolerance) break;
                        const std::vector<std::size_t> others = OtherWins(sweep, intended);
                        bool added = false;
                        for (int tries = 0; tries < ObstacleTries && !added; ++tries) {
                            added = TryObstacle(rng, c.plan, k, intended, c.model, sweep, others);
                            co_await SlicedWork::Pause{};
                        }
                        if (!added) break;
                    }
                }
            }
            if (nearest == INT32_MAX) {
                failed = true;
                break;
            }
            chosen.push_back(kept);
            {
                const std::vector<ModelSection> models = Models(chosen);
                const std::vector<ModelMove> moves = MovesOf(chosen, run);
                ModelPlay play(models, rules, moves);
                while (!play.Advance(FramesASlice))
                    co_await SlicedWork::Pause{};
                run = play.Result();
            }
        }
        if (failed || !run.won) continue;

        LevelRating rating;
        for (const ChosenSection& c : chosen)
            rating.sections.push_back(c.rating);
        const std::int32_t gap = std::abs(rating.ScoreHundredths() - target);
        if (gap >= bestGap) continue;
        // The par rule, with the solution played late in the model: each late replay also 0.1 s earlier
        // and later, the slowest counted (a late drag crosses balls in flight, where a hair's difference
        // in the game's physics can cost a ball).
        const std::vector<ModelSection> models = Models(chosen);
        const std::vector<ModelMove> moves = MovesOf(chosen, run);
        double slowest[3] = {0.0, 0.0, 0.0};
        bool lost = false;
        const double lateness[3] = {ThreeStarLateness, ParLateness, TwoStarLateness};
        for (int i = 0; i < 3 && !lost; ++i)
            for (const double nudge : {-LateNudge, 0.0, LateNudge}) {
                ModelPlay play(models, rules, moves, lateness[i] + nudge, &run);
                while (!play.Advance(FramesASlice))
                    co_await SlicedWork::Pause{};
                const ModelRun& late = play.Result();
                lost = lost || !late.won;
                if (late.won) slowest[i] = std::max(slowest[i], late.completedAt.back());
            }
        if (lost) continue;
        const double late1 = slowest[0], late15 = slowest[1], late2 = slowest[2];
        const int par = ParFor(late1, late15);
        if (late2 > 2.0 * par) continue;
        bestGap = gap;
        result.rating = rating;
        Finish(chosen, run, par);
    }
    if (result.levelText.empty())
        throw Engine::EngineError("level generator: no level for seed " + std::to_string(request.seed) +
                                  " within its bounds");
    done = true;
}

void LevelGenerator::State::Finish(const std::vector<ChosenSection>& chosen, const ModelRun& onTime,
                                   int par) {
    Json sections = Json::array();
    for (const ChosenSection& c : chosen)
        sections.push_back(c.json);
    result.levelText = Engine::CanonicalText::Write(LevelJson(request.levelName, std::move(sections), par));
    std::vector<ScriptDrag> drags;
    for (const ModelMove& m : MovesOf(chosen, onTime)) {
        const std::string path = "/Levels/" + request.levelName + "/Section " + std::to_string(m.section) +
                                 "/" + FieldNames[static_cast<std::size_t>(m.field)];
        drags.push_back({m.t, path, m.x + SectionSpacing * m.section, m.z, m.seconds});
    }
    result.par = par;
    result.winSeconds = onTime.completedAt.back();
    result.solutionText = SolutionText(TimeLimitFor(result.winSeconds + MenuAllowance), par, drags);
}

LevelGenerator::LevelGenerator(PieceLibrary pieces, GeneratorRequest request)
    : state_(std::make_unique<State>()) {
    state_->pieces = std::move(pieces);
    state_->request = std::move(request);
    state_->work = state_->Run();
}

LevelGenerator::~LevelGenerator() = default;

bool LevelGenerator::Work(const std::function<bool()>& goOn) {
    if (!state_->done) state_->work.Resume(goOn);
    return state_->done;
}

bool LevelGenerator::Done() const noexcept {
    return state_->done;
}

const GeneratedLevel& LevelGenerator::Result() const {
    if (!state_->done) throw Engine::EngineError("level generator: the level is not made yet");
    return state_->result;
}

GeneratedLevel LevelGenerator::Generate(PieceLibrary pieces, GeneratorRequest request) {
    LevelGenerator generator(std::move(pieces), std::move(request));
    const std::function<bool()> always = [] { return true; };
    while (!generator.Work(always)) {
    }
    return generator.Result();
}

}  // namespace Orrery::Source
