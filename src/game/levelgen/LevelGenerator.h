#pragma once
// Levels made from a seed: sections of the shipped pieces (walls, holes, one or two force fields, a
// spawner and a receiver), laid out by the generator's own random numbers, each section proven and
// measured in the play model (PlayModel.h) before it is kept:
//
//   1. a section's start is drawn for its share of the difficulty asked for (the spawner and its pace,
//      the fields, a wall or two), and a move that is to win it (two moves through both fields, for a
//      hard one); the receiver goes on the way the balls then take;
//   2. walls and holes are added one at a time, most across the ways other winning moves take, each
//      kept only if the drawn move still wins surely and no move at all wins;
//   3. after each, every single drag of the solver's grid is traced (and, when none completes the
//      section, every pair of drags of the two fields on the coarser pair grid): the share that
//      completes it is its forgiveness (LevelRating.h); from a difficulty of 3 on, a section that a
//      drag parking a field within 2.5 units of the spawner wins (the dominant answer) is not kept;
//   4. the layout nearest its share of the difficulty is kept once its solution is proven: the winning
//      move whose neighbours win too, played frame by frame with the balls that came before it;
//   5. the level's par comes from its solution played late, by the par rule (game/core/ParRule.h); each
//      late replay is also played 0.1 s earlier and later and the slowest counted, as a drag that
//      crosses balls in flight can cost a ball where the game's physics differs by a hair.
//
// Layouts are drawn again until one fits, a bounded number of times, then the nearest is taken (and a
// level that cannot be made as asked is aimed lower): the time a level takes is bounded, some level is
// always made, and the same seed and difficulty give the same level, byte for byte, in every build. The
// work can be done in slices between frames (Work: each piece of it a fraction of a millisecond), or at
// once (Generate).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/levelgen/LevelRating.h"
#include "game/levelgen/PieceLibrary.h"

namespace Orrery::Source {

struct GeneratorRequest {
    std::uint64_t seed = 0;
    /// The difficulty score asked for, in hundredths (LevelRating).
    std::int32_t difficulty = 300;
    /// The level object's name in the scene, which the solution's drags name ("/Levels/<name>/...").
    std::string levelName = "Generated";
};

struct GeneratedLevel {
    /// The level file and its solution script, in the loader's canonical text.
    std::string levelText;
    std::string solutionText;
    LevelRating rating;
    std::int32_t par = 0;
    /// The solution's win in the model, in seconds of play.
    double winSeconds = 0.0;
    /// The sky the level is played under ("materials/sky_2.json").
    std::string sky;
    /// Section layouts drawn, and traces of a ball's way run, to make it.
    std::int32_t layouts = 0;
    std::int64_t traces = 0;
};

class LevelGenerator {
  public:
    LevelGenerator(PieceLibrary pieces, GeneratorRequest request);
    ~LevelGenerator();
    LevelGenerator(const LevelGenerator&) = delete;
    LevelGenerator& operator=(const LevelGenerator&) = delete;

    /// Goes on with the work while `goOn()` says so (asked every fraction of a millisecond); true once
    /// the level is made.
    bool Work(const std::function<bool()>& goOn);
    bool Done() const noexcept;
    /// The level made; EngineError before it is done.
    const GeneratedLevel& Result() const;

    /// Makes the level at once.
    static GeneratedLevel Generate(PieceLibrary pieces, GeneratorRequest request);

    /// The lowest and highest difficulty the generator aims for, in hundredths.
    static constexpr std::int32_t MinDifficulty = 200;
    static constexpr std::int32_t MaxDifficulty = 1000;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Orrery::Source
