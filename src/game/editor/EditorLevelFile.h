#pragma once
// The editor's level as a level file, and a level file as the editor's level. The file is made of the
// shipped pieces (LevelPieces) and written in the loader's canonical text, so it is a level like any
// other: the game plays it, `orrery-sim --check` checks it and its bytes can travel. A piece keeps the
// name its level gave it (a solution's drags name fields by it); a new piece gets its kind's first
// free name ("Wall 3").

#include <nlohmann/json.hpp>
#include <string>

#include "game/editor/EditorLevel.h"
#include "game/levelgen/PieceLibrary.h"

namespace Orrery::Source {

namespace EditorLevelFile {

/// The level file's JSON, its root named `name`; a MonoLevelPar only when the level is proven.
nlohmann::json Json(const EditorLevel& level, const PieceLibrary& pieces, const std::string& name = "Level");
/// The same in canonical text.
std::string Text(const EditorLevel& level, const PieceLibrary& pieces, const std::string& name = "Level");

/// Reads a level file's JSON (a shipped level, one the editor wrote). Its arena walls, floors and
/// cameras are the editor's own; children the editor does not place (a teaching cue) are left out.
/// False when it cannot be edited, with the place ("/children/1/children/5") and why in `where`, `why`.
bool Read(const nlohmann::json& file, EditorLevel& level, std::string& where, std::string& why);

}  // namespace EditorLevelFile

}  // namespace Orrery::Source
