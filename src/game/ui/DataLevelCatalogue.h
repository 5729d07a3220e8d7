#pragma once
// The names players know the levels by, in one place: the sets the levels are grouped in, each set's
// name, and each level's name and the line saying what is new in it, all as keys of the Localization
// tables. Levels are found by the name of their object in the scene ("Level 12"); a level no set lists
// (one added later, or made by the player) belongs to the trailing group named by `othersNameKey`.
//
//   {"type": "DataLevelCatalogue", "othersNameKey": "set_more", "sets": [
//     {"nameKey": "set1_name", "levels": [
//       {"level": "Level 1", "nameKey": "level1_name", "newKey": "level1_new"}]}]}

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentCheck.h"
#include "engine/core/Reflection.h"
#include "engine/framework/DataAsset.h"

namespace Orrery::Source {

class DataLevelCatalogue : public Engine::DataAsset, public Engine::IContentCheck {
    ORRERY_TYPE(DataLevelCatalogue, Engine::DataAsset)

    struct Level {
        ORRERY_RECORD(Level)
        /// The level object's name in the scene.
        std::string level;
        /// Key of the level's name.
        std::string nameKey;
        /// Key of one line on what the level brings that the ones before it did not.
        std::string newKey;
    };
    struct Set {
        ORRERY_RECORD(Set)
        std::string nameKey;
        std::vector<Level> levels;
    };
    /// Levels of the game layer gathered under one heading, in play order.
    struct Group {
        /// Key of the heading: the set's name, or `othersNameKey`.
        std::string nameKey;
        /// 0-based indexes into the game layer's levels.
        std::vector<int> levelIndexes;
    };

    std::vector<Set> sets;
    std::string othersNameKey = "set_more";

    /// The plugged instance, or nullptr when the scene plugs none.
    static DataLevelCatalogue* DefaultOrNull() noexcept { return _default.Get(); }
    void Plug() override;

    /// The entry of the level object named `levelName`, or nullptr.
    const Level* Find(std::string_view levelName) const noexcept;
    /// The set that lists `levelName`, or nullptr.
    const Set* SetOf(std::string_view levelName) const noexcept;
    /// The levels named `levelNames` (in play order) by set, in the order of `sets`; sets none of them
    /// is in are left out, and the unlisted levels follow under `othersNameKey`.
    std::vector<Group> Groups(std::span<const std::string> levelNames) const;

    /// The entry and set of the game layer's level `levelIndex` in the plugged catalogue; nullptr without
    /// a catalogue, a layer or an entry.
    static const Level* ForLevel(int levelIndex);
    static const Set* SetForLevel(int levelIndex);
    /// The game layer's level object names, in play order (empty without a layer).
    static std::vector<std::string> LayerLevelNames();

    /// Every key has a text in every language of the Localization tables, and no level is listed twice.
    void CheckContent(Engine::ContentCheck& check) const override;

  private:
    static inline Engine::Handle<DataLevelCatalogue> _default;
};

}  // namespace Orrery::Source
