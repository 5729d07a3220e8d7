#pragma once
// Checks the translation tables before play: every table under "Localization" is read as the game
// will read it, so a broken or empty table is a content error at start naming the file and the row,
// not a failure when the first label asks for a text. Labels check their keys against what was read.

#include <string>

#include "game/ui/localization/LocalizationTable.h"

namespace Orrery::Source {

class LocalizationCheck {
  public:
    LocalizationCheck() = delete;

    /// Reads every table under "Localization" of the assets; a ContentError with one
    /// "file: row N: message" line per broken table, or one line when there is no table at all, or one
    /// line per language that lacks a key another language has.
    static void CheckTables();
    /// What CheckTables read (empty before it ran or when no table could be read). Transient.
    static const LocalizationDictionary& Tables() noexcept;
};

}  // namespace Orrery::Source
