/*
 * Describes the saved values the game knows, by tag, type and permitted range, and checks or mends
 * a loaded data set against that description. Keys and PreferencesKeys are separate tables, and
 * the caller passes the fitting one to TypeProblems or Repair. Both look up each stored tag with
 * Find and leave tags without an entry alone. TypeProblems only reports, while Repair edits the
 * data set it is given and returns one line per change; writing the result back is up to the
 * caller.
 */
#include "game/services/SaveSchema.h"

#include <algorithm>
#include <limits>

#include "game/camera_input/MonoTutorialUntilDrag.h"
#include "game/core/DailyRecord.h"
#include "game/core/LayerDefault.h"
#include "game/core/LevelProgress.h"
#include "game/services/AccessSettings.h"
#include "game/services/HapticSettings.h"
#include "game/services/ProcessorSaveLoad.h"
#include "game/services/SoundSettings.h"
#include "game/ui/MonoLevelIntro.h"
#include "game/ui/MonoPanelSettings.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {

// Both limits are doubles, which hold every 32-bit integer and every finite float exactly, so
// comparing and clamping in Repair lose nothing.
constexpr double largestInt = std::numeric_limits<std::int32_t>::max();
constexpr double largestFloat = std::numeric_limits<float>::max();

/// True for "<prefix><N>" with N a level number from 1 (no leading zero): "LevelStars12".
bool IsNumbered(std::string_view tag, std::string_view prefix) noexcept {
    // The prefix test comes first, so the size subtraction cannot wrap below zero. At most 9
    // digits are taken, so the largest number, 999999999, still fits a 32-bit integer.
    if (!tag.starts_with(prefix) || tag.size() == prefix.size() || tag.size() - prefix.size() > 9)
        return false;
    const std::string_view digits = tag.substr(prefix.size());
    // With the prefix "LevelStars", "LevelStars012" fails on its leading zero, and a longer key
    // that goes on with letters fails the digit test, so it is not mistaken for a numbered one.
    return digits.front() != '0' &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Number(double value, bool integer) {
    return integer ? std::to_string(static_cast<long long>(value)) : FloatToString(static_cast<float>(value));
}

}  // namespace

std::span<const SaveSchema::Key> SaveSchema::Keys() noexcept {
    static constexpr Key _keys[] = {
        {ProcessorSaveLoad::tagVersion, SaveValueType::Int, false, true, 0.0, largestInt},
        {LayerDefault::SaveKeyLastLevelIndex, SaveValueType::Int, false, true, 0.0, largestInt},
        {LevelProgress::SaveKeyLevelsUnlocked, SaveValueType::Int, false, true, 1.0, largestInt},
        // A best time below 0 is no time at all: the level counts as never won.
        {LevelProgress::SaveKeyBestTime, SaveValueType::Float, true, true, 0.0, largestFloat,
         OutOfRange::Remove},
        {LevelProgress::SaveKeyStars, SaveValueType::Int, true, true, 0.0, 3.0},
        {LevelProgress::SaveKeyHintShown, SaveValueType::Bool, true},
        {LevelProgress::SaveKeyStarsWithHint, SaveValueType::Bool, true},
        {DailyRecord::SaveKeyLastWon, SaveValueType::Int},
        {DailyRecord::SaveKeyBestTime, SaveValueType::Float, false, true, 0.0, largestFloat,
         OutOfRange::Remove},
        {DailyRecord::SaveKeyStreak, SaveValueType::Int, false, true, 0.0, largestInt},
    };
    // The table is static, so the span, and the pointers Find returns into it, stay valid after
    // the call.
    return _keys;
}

std::span<const SaveSchema::Key> SaveSchema::PreferencesKeys() noexcept {
    static constexpr Key _keys[] = {
        {SoundSettings::SaveKeyEffectsVolume, SaveValueType::Float, false, true, 0.0, 1.0},
        {SoundSettings::SaveKeyMusicVolume, SaveValueType::Float, false, true, 0.0, 1.0},
        {SoundSettings::SaveKeyMuted, SaveValueType::Bool},
        {HapticSettings::SaveKeyHaptics, SaveValueType::Bool},
        {MonoPanelSettings::SaveKeyLanguage, SaveValueType::String},
        {MonoTutorialUntilDrag::SaveKeyTutorialDragDone, SaveValueType::Bool},
        {MonoLevelIntro::SaveKeySkipWonIntros, SaveValueType::Bool},
        {AccessSettings::SaveKeyReduceMotion, SaveValueType::Bool},
        {AccessSettings::SaveKeyLargerText, SaveValueType::Bool},
        {AccessSettings::SaveKeyLeftHanded, SaveValueType::Bool},
    };
    return _keys;
}

const SaveSchema::Key* SaveSchema::Find(std::span<const Key> keys, std::string_view tag) noexcept {
    for (const Key& key : keys)
        if (key.numbered ? IsNumbered(tag, key.tag) : tag == key.tag) return &key;
    return nullptr;
}

std::vector<std::string> SaveSchema::TypeProblems(const DataSet& data, std::span<const Key> keys) {
    std::vector<std::string> problems;
    for (const auto& [tag, value] : data)
        if (const Key* key = Find(keys, tag); key && value.Type() != key->type)
            problems.push_back(TagPlace(data.Origin(), tag) + "stored as " + ToString(value.Type()) +
                               ", read as " + ToString(key->type));
    return problems;
}

std::vector<std::string> SaveSchema::Repair(DataSet& data, std::span<const Key> keys) {
    std::vector<std::string> changes;
    std::vector<std::string> removed;
    // Edits are gathered in these two lists and applied after the loop, because changing the data
    // set while iterating over it could upset the iteration. A tag lands in at most one of them.
    std::vector<DataSet::Entry> clamped;
    for (const auto& [tag, value] : data) {
        const Key* key = Find(keys, tag);
        if (!key) continue;  // another component's, or a newer game's: kept as it is
        const std::string place = TagPlace(data.Origin(), tag);
        if (value.Type() != key->type) {
            changes.push_back(place + "stored as " + ToString(value.Type()) + ", read as " +
                              ToString(key->type) + "; removed, so the game goes on with its default");
            removed.push_back(tag);
            continue;
        }
        if (!key->ranged) continue;
        const std::int32_t* integer = value.TryGet<std::int32_t>();
        // The type check above has to come first: it is what makes this float read non-null when
        // the value is no Int. A ranged entry must therefore be of type Int or Float.
        const double number = integer ? *integer : static_cast<double>(*value.TryGet<float>());
        if (number >= key->minimum && number <= key->maximum) continue;
        // The pointer `integer` doubles as a flag here: non-null prints whole numbers, null prints
        // floats.
        const std::string what = place + Number(number, integer) + " is " +
                                 (number < key->minimum ? "below " + Number(key->minimum, integer)
                                                        : "above " + Number(key->maximum, integer));
        if (key->outOfRange == OutOfRange::Remove) {
            changes.push_back(what + "; removed, so the game goes on with its default");
            removed.push_back(tag);
            continue;
        }
        // Picks the closer limit: with 0 to 3, a stored Int 7 is reported as above 3 and kept as
        // 3, and -2 becomes 0.
        const double nearest = std::clamp(number, key->minimum, key->maximum);
        changes.push_back(what + "; kept as " + Number(nearest, integer));
        clamped.push_back({tag, integer ? SaveValue(static_cast<std::int32_t>(nearest))
                                        : SaveValue(static_cast<float>(nearest))});
    }
    for (DataSet::Entry& entry : clamped)
        data.Set(entry.tag, std::move(entry.value));
    for (const std::string& tag : removed)
        data.Remove(tag);
    return changes;
}

std::int32_t SaveSchema::Version(const DataSet& data) noexcept {
    const SaveValue* version = data.Find(ProcessorSaveLoad::tagVersion);
    // A missing tag and one of another type both count as version 0; a stored Int is returned as
    // it is, even when negative.
    const std::int32_t* stored = version ? version->TryGet<std::int32_t>() : nullptr;
    return stored ? *stored : 0;
}

}  // namespace Orrery::Source
