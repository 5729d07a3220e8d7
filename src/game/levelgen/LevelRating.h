#pragma once
// How hard a level is, measured as a level designer would: for each section, its forgiveness (the
// share of the moves tried that complete it: single drags over the solver's grid, or pairs of drags
// where no single one does) and the moves its best solution needs; the difficulty score comes from them.
//
//   a section's bits = log2(moves tried / moves that complete it) + (moves needed − 1)
//   the level's score = its hardest section's bits + a quarter of the other sections' bits
//
// One bit is twice as few working moves: a section that one drag in two completes is 1, one in 144 is
// 7.2; a second move needed adds a bit of its own. Longer levels count, but less than harder ones.
// Everything is worked out in whole numbers (hundredths of a bit), so the score is the same in every
// build.

#include <cstdint>
#include <string>
#include <vector>

namespace Orrery::Source {

struct SectionRating {
    /// Moves the section's best solution needs (1 or 2).
    std::int32_t moves = 1;
    /// Moves (or pairs of moves) tried, and those that completed the section.
    std::int32_t tried = 0;
    std::int32_t completed = 0;

    /// log2(tried / completed) + moves − 1, in hundredths; 0 when nothing was tried or nothing completes.
    std::int32_t BitsHundredths() const noexcept;
    /// The share of moves that complete it, in tenths of a percent.
    std::int32_t ForgivenessPermille() const noexcept;
    /// "19 of 144 single drags complete it (13.2 %): 2.92 bits".
    std::string Text() const;
};

struct LevelRating {
    std::vector<SectionRating> sections;

    /// Moves the best solution needs, all sections together.
    std::int32_t Moves() const noexcept;
    /// The difficulty score in hundredths.
    std::int32_t ScoreHundredths() const noexcept;
    double Score() const noexcept { return ScoreHundredths() / 100.0; }
    /// Every section is completed by some move tried.
    bool Solved() const noexcept;
};

/// log2(n) in 1/65536ths, for n ≥ 1.
std::int64_t Log2Q16(std::uint64_t n) noexcept;

/// Hundredths as text: 725 → "7.25", -50 → "-0.50".
std::string HundredthsText(std::int32_t hundredths);

}  // namespace Orrery::Source
