/*
 * Answers which set and texts a level has by walking the sets in order and comparing object names,
 * so the first matching entry wins. The lookups by index first turn a layer index into the name of
 * the object that owns the level's controller, then ask the plugged catalogue. CheckContent
 * reports the empty keys, missing texts and repeated levels that the lookups pass over in silence.
 */
#include "game/ui/DataLevelCatalogue.h"

#include <set>

#include "engine/core/FieldTraits.h"
#include "engine/scene/SceneObject.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
#include "game/ui/localization/LocalizationCheck.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(DataLevelCatalogue::Level, "Orrery.Source.DataLevelCatalogue.Level") {
    type.Field("level", &Level::level);
    type.Field("nameKey", &Level::nameKey);
    type.Field("newKey", &Level::newKey);
}
ORRERY_DEFINE_TYPE(DataLevelCatalogue::Set, "Orrery.Source.DataLevelCatalogue.Set") {
    type.Field("nameKey", &Set::nameKey);
    type.Field("levels", &Set::levels);
}
ORRERY_DEFINE_TYPE(DataLevelCatalogue, "Orrery.Source.DataLevelCatalogue") {
    type.Field("sets", &DataLevelCatalogue::sets);
    type.Field("othersNameKey", &DataLevelCatalogue::othersNameKey);
}

void DataLevelCatalogue::Plug() {
    // The catalogue plugged last is the one the static lookups use.
    _default.Reset(this);
}

const DataLevelCatalogue::Level* DataLevelCatalogue::Find(std::string_view levelName) const noexcept {
    // The result points into `sets`, so it must not be kept across a change to the sets or their
    // levels.
    for (const Set& set : sets)
        for (const Level& level : set.levels)
            if (level.level == levelName) return &level;
    return nullptr;
}

const DataLevelCatalogue::Set* DataLevelCatalogue::SetOf(std::string_view levelName) const noexcept {
    for (const Set& set : sets)
        for (const Level& level : set.levels)
            if (level.level == levelName) return &set;
    return nullptr;
}

std::vector<DataLevelCatalogue::Group> DataLevelCatalogue::Groups(
    std::span<const std::string> levelNames) const {
    std::vector<Group> groups;
    // Marks the levels already placed, so each index lands in one group and what is left over goes
    // to the trailing one.
    std::vector<bool> listed(levelNames.size(), false);
    for (const Set& set : sets) {
        Group group{set.nameKey, {}};
        // Comparing the set's address puts a level listed in two sets under the first alone.
        // Indexes follow `levelNames`, not the set's own order: with "Level 1", "Level 9", "Level
        // 2" and a set listing Level 2 and Level 1, the set gets 0 and 2, and the trailing group
        // gets 1.
        for (std::size_t i = 0; i < levelNames.size(); ++i)
            if (!listed[i] && SetOf(levelNames[i]) == &set) {
                group.levelIndexes.push_back(static_cast<int>(i));
                listed[i] = true;
            }
        if (!group.levelIndexes.empty()) groups.push_back(std::move(group));
    }
    Group others{othersNameKey, {}};
    for (std::size_t i = 0; i < levelNames.size(); ++i)
        if (!listed[i]) others.levelIndexes.push_back(static_cast<int>(i));
    if (!others.levelIndexes.empty()) groups.push_back(std::move(others));
    return groups;
}

std::vector<std::string> DataLevelCatalogue::LayerLevelNames() {
    std::vector<std::string> names;
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer) return names;
    for (const LayerDefault::Level& level : layer->levels) {
        const MonoLevelController* ctrl = level.levelCtrl.Get();
        // A level without a controller still adds an empty name, so position i in the result stays
        // level i of the layer, which the indexes from Groups rely on.
        names.push_back(ctrl ? ctrl->Owner().Name() : std::string());
    }
    return names;
}

namespace {
/// The name of the game layer's level `levelIndex`, or nullptr.
const std::string* LevelObjectName(int levelIndex) {
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    // The range is checked while the index is signed; cast first, -1 would become a huge index.
    if (!layer || levelIndex < 0 || levelIndex >= static_cast<int>(layer->levels.size())) return nullptr;
    const MonoLevelController* ctrl = layer->levels[static_cast<std::size_t>(levelIndex)].levelCtrl.Get();
    return ctrl ? &ctrl->Owner().Name() : nullptr;
}
}  // namespace

const DataLevelCatalogue::Level* DataLevelCatalogue::ForLevel(int levelIndex) {
    const DataLevelCatalogue* catalogue = DefaultOrNull();
    const std::string* name = LevelObjectName(levelIndex);
    return catalogue && name ? catalogue->Find(*name) : nullptr;
}

const DataLevelCatalogue::Set* DataLevelCatalogue::SetForLevel(int levelIndex) {
    const DataLevelCatalogue* catalogue = DefaultOrNull();
    const std::string* name = LevelObjectName(levelIndex);
    return catalogue && name ? catalogue->SetOf(*name) : nullptr;
}

void DataLevelCatalogue::CheckContent(ContentCheck& check) const {
    // `what` names the key in the message ("nameKey"); `place` says whose it is ("set 2: ").
    const auto checkKey = [&check](const char* field, const std::string& place, const char* what,
                                   const std::string& key) {
        // An empty key is reported once and not looked up, or it would give a further error for
        // each language.
        if (key.empty()) {
            check.FieldError(field, place + what + " is empty");
            return;
        }
        // Each language that lacks the key gets its own error, so a key missing from two tables
        // gives two messages.
        for (const auto& [language, texts] : LocalizationCheck::Tables())
            if (texts.find(key) == texts.end())
                check.FieldError(field, place + "no text for \"" + key + "\" in " + language +
                                            " in the Localization tables");
    };
    checkKey("othersNameKey", "", "othersNameKey", othersNameKey);
    // Shared by all the sets, so a level repeated in another set is found as well as one repeated
    // within its own.
    std::set<std::string> seen;
    for (std::size_t s = 0; s < sets.size(); ++s) {
        // Counted from 1 for the reader: sets[0] is reported as "set 1: ".
        const std::string setPlace = "set " + std::to_string(s + 1) + ": ";
        checkKey("sets", setPlace, "nameKey", sets[s].nameKey);
        for (const Level& level : sets[s].levels) {
            const std::string place = setPlace + "level \"" + level.level + "\": ";
            if (level.level.empty()) check.FieldError("sets", setPlace + "a level without its object's name");
            // The insert fails from the second entry of a name on, so the first is not reported.
            if (!seen.insert(level.level).second) check.FieldError("sets", place + "is listed twice");
            checkKey("sets", place, "nameKey", level.nameKey);
            checkKey("sets", place, "newKey", level.newKey);
        }
    }
}

}  // namespace Orrery::Source
