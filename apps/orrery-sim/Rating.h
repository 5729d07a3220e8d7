#pragma once
// orrery-sim --rate N|all [--record]: how hard a level is (game/levelgen/LevelRating.h), measured in the
// game itself: for each section, with the best drags of the sections before it, every single drag of
// the solver's grid is played (and, when none completes the section, every pair of drags on the coarser
// pair grid); the share that completes it is its forgiveness. --record keeps the result in
// levels/ratings.json with the hash of the level's canonical text, for the level check's ramp.

#include <map>
#include <string>
#include <vector>

#include "SimOptions.h"
#include "game/levelgen/LevelRating.h"

namespace Orrery::Sim {

/// Returns the exit status: 0 when every level rated is solved by a move tried, 1 otherwise, 2 for bad
/// arguments or content.
int Rate(const SimOptions& options);

/// A rating kept in the ratings file: the level file's canonical-text hash when it was rated.
struct RecordedRating {
    std::string level;
    Source::LevelRating rating;
};

/// The ratings file, by level file ("levels/level1.json").
inline constexpr const char* RatingsFile = "levels/ratings.json";
std::map<std::string, RecordedRating> ReadRatings(const std::filesystem::path& assets);
void WriteRatings(const std::filesystem::path& assets, const std::map<std::string, RecordedRating>& ratings);

/// The level files of a scene's levels in play order (the includes under its "Levels" object, as its
/// LayerLevels lists them); "" for a level that is not included from a file.
std::vector<std::string> LevelFilesOf(const std::filesystem::path& assets, const std::string& scene);

/// The hash of a level file's canonical text ("" when it cannot be read).
std::string LevelHash(const std::filesystem::path& assets, const std::string& file);

}  // namespace Orrery::Sim
