/*
 * Turns counts of tried and successful moves into a difficulty score using integers alone. Log2Q16
 * supplies a fixed-point logarithm, BitsHundredths takes the difference of two of them for a
 * section, and ScoreHundredths weighs the sections into one number. Text and HundredthsText format
 * those values without going through floating point.
 */
#include "game/levelgen/LevelRating.h"

#include <algorithm>
#include <cstdlib>

namespace Orrery::Source {

std::int64_t Log2Q16(std::uint64_t n) noexcept {
    if (n == 0) return 0;
    std::int64_t whole = 0;
    // Counts the whole part, the position of the highest set bit: 5 gives 2.
    while ((n >> whole) > 1)
        ++whole;
    // The mantissa in [1, 2) with 30 fraction bits, squared once per fraction bit: a square at or past 2
    // is a 1 bit (and halves back into range).
    std::uint64_t m = whole >= 30 ? n >> (whole - 30) : n << (30 - whole);
    std::int64_t fraction = 0;
    for (int bit = 0; bit < 16; ++bit) {
        // The mantissa stays below 2^31, so its square stays below 2^62 and fits the 64-bit word.
        m = (m * m) >> 30;
        fraction <<= 1;
        if (m >= (std::uint64_t{1} << 31)) {
            m >>= 1;
            fraction |= 1;
        }
    }
    return (whole << 16) | fraction;
}

std::int32_t SectionRating::BitsHundredths() const noexcept {
    // Zero is also the result for an unsolved section, which therefore looks easy by this number
    // alone; Solved tells the two apart.
    if (tried <= 0 || completed <= 0) return 0;
    const std::int64_t q16 =
        Log2Q16(static_cast<std::uint64_t>(tried)) - Log2Q16(static_cast<std::uint64_t>(completed));
    // To hundredths, rounded half up.
    return static_cast<std::int32_t>((q16 * 100 + 32768) >> 16) + 100 * (moves - 1);
}

std::int32_t SectionRating::ForgivenessPermille() const noexcept {
    if (tried <= 0) return 0;
    // Adding half of `tried` rounds to nearest, and the 64-bit product keeps large counts from
    // overflowing.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(completed) * 1000 + tried / 2) / tried);
}

std::string SectionRating::Text() const {
    const std::int32_t permille = ForgivenessPermille();
    return std::to_string(completed) + " of " + std::to_string(tried) +
           (moves > 1 ? " pairs of drags complete it (" : " single drags complete it (") +
           std::to_string(permille / 10) + "." + std::to_string(permille % 10) +
           " %): " + HundredthsText(BitsHundredths()) + " bits";
}

std::int32_t LevelRating::Moves() const noexcept {
    std::int32_t moves = 0;
    for (const SectionRating& s : sections)
        moves += s.moves;
    return moves;
}

std::int32_t LevelRating::ScoreHundredths() const noexcept {
    std::int32_t hardest = 0, sum = 0;
    for (const SectionRating& s : sections) {
        hardest = std::max(hardest, s.BitsHundredths());
        sum += s.BitsHundredths();
    }
    // The + 2 rounds the quarter to nearest. Sections of 400, 300 and 250 give 400 + 552 / 4 =
    // 538.
    return hardest + (sum - hardest + 2) / 4;
}

bool LevelRating::Solved() const noexcept {
    // all_of is true for an empty list, so a level without sections has to be ruled out first.
    return !sections.empty() && std::all_of(sections.begin(), sections.end(),
                                            [](const SectionRating& s) { return s.completed > 0; });
}

std::string HundredthsText(std::int32_t hundredths) {
    // The sign is set aside because -50 / 100 is 0 in integers and would lose it.
    const std::int32_t a = std::abs(hundredths);
    std::string text = std::to_string(a / 100) + "." + (a % 100 < 10 ? "0" : "") + std::to_string(a % 100);
    return hundredths < 0 ? "-" + text : text;
}

}  // namespace Orrery::Source
