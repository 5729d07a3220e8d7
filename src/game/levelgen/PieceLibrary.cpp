/*
 * Fills a PieceLibrary by reading ten fixed JSON files, one after another, through a single
 * checked reader. A file that is missing or has the wrong shape raises a ContentError that carries
 * its path.
 */
#include "game/levelgen/PieceLibrary.h"

#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentProblems.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Errors.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {
nlohmann::json Read(const std::string& path) {
    const AssetDatabase::Location location = AssetDatabase::Locate(path);
    if (!location.exists)
        throw ContentError(ContentProblems::Line(path, "/", "missing file: the level generator's piece"));
    nlohmann::json piece =
        JsonFile::Read(AssetSource(path, location.file, Object::StaticType()).ReadBytes(), path);
    // Only the outer shape is checked: an array, or an object without "name", is refused here,
    // while the type of "name" and the other keys go unchecked.
    if (!piece.is_object() || !piece.contains("name"))
        throw ContentError(ContentProblems::Line(path, "/", "a piece is an object file"));
    return piece;
}
}  // namespace

PieceLibrary PieceLibrary::Load() {
    // The first Read that throws ends the load, so a caller never receives a partly filled
    // library.
    PieceLibrary pieces;
    pieces.section = Read("pieces/section.json");
    pieces.spawner = Read("pieces/spawner.json");
    pieces.receiver = Read("pieces/receiver.json");
    pieces.field = Read("pieces/field.json");
    pieces.wall = Read("pieces/wall.json");
    pieces.hole = Read("pieces/hole.json");
    pieces.trampoline = Read("pieces/trampoline.json");
    pieces.forwarder = Read("pieces/forwarder.json");
    pieces.teleport = Read("pieces/teleport.json");
    pieces.teleport2 = Read("pieces/teleport_2.json");
    return pieces;
}

}  // namespace Orrery::Source
