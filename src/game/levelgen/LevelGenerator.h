#pragma once
// Levels made from a seed: sections of the shipped pieces (walls, holes, one or two force fields, a
// spawner and a receiver), laid out by the generator's own random numbers, each section proven and
// measured in the play model (PlayModel.h) before it is kept:
//
//   1. a layout is drawn for the section's share of the difficulty asked for;
//   2. every single drag of the solver's grid is traced (and, when none completes the section, every
//      pair of drags of the two fields on the coarser pair grid): the share that completes it is its
//      forgiveness (LevelRating.h); a layout that is won without a move, or, from a difficulty of 3 on,
//      by parking a field within 2.5 units of the spawner (the dominant answer), is thrown away;
//   3. the layout nearest its share of the difficulty is kept once its solution is proven: the winning
//      move whose neighbours win too, played frame by frame with the balls that came before it;
//   4. the level's par comes from its solution played late, by the par rule (game/core/ParRule.h); each
//      late replay is also played 0.1 s earlier and later and the slowest counted, as a drag that
//      crosses balls in flight can cost a ball where the game's physics differs by a hair.
//
// Layouts are drawn again until one fits, a bounded number of times, then the nearest is taken: the
// time a level takes is bounded, and the same seed and difficulty give the same level, byte for byte, in
// every build. The work can be done in slices between frames (Work), or at once (Generate).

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
