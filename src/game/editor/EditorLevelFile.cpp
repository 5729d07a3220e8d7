/*
 * Turns an EditorLevel into level JSON and back. Json starts each section from the arena and adds
 * its pieces, each made by PieceJson from the piece's own body or, without one, from the shipped
 * piece, with the edited values written over it. Read goes through the section children;
 * ReadSection sorts out what each child is and ReadPiece takes its place, turn and size, keeping
 * the whole child as the body for the next Json. The two directions mirror each other, so a value
 * stored differently in one must change in the other too.
 */
#include "game/editor/EditorLevelFile.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/content/CanonicalText.h"
#include "game/levelgen/LevelPieces.h"

namespace Orrery::Source::EditorLevelFile {

using nlohmann::json;

namespace {

// A wall's top is this high; it stands on the floor.
constexpr double WallHeight = 0.8;

const char* BaseName(PieceKind kind) {
    switch (kind) {
        case PieceKind::Spawner:
            return "Spawner";
        case PieceKind::Receiver:
            return "Receiver";
        case PieceKind::Field:
            return "Field";
        case PieceKind::Wall:
            return "Wall";
        case PieceKind::Trampoline:
            return "Trampoline";
        case PieceKind::Teleport:
            return "Teleport";
        case PieceKind::Hole:
            return "Hole";
        case PieceKind::Forwarder:
            return "Forwarder";
    }
    return "Piece";
}

/// The first free name of a new piece: fields are lettered ("Field A"), the rest numbered.
std::string FreeName(PieceKind kind, const std::set<std::string>& taken) {
    // Ends because `taken` is finite. With "Wall 1" and "Wall 2" taken a wall becomes "Wall 3";
    // once the letters run out, fields go on with "Field 27".
    for (int i = 0;; ++i) {
        std::string name = kind == PieceKind::Field && i < 26
                               ? std::string("Field ") + static_cast<char>('A' + i)
                               : std::string(BaseName(kind)) + " " + std::to_string(i + 1);
        if (!taken.contains(name)) return name;
    }
}

// Returns a reference into `pieces`, so the library must outlive its use.
const json& ShippedPiece(const PieceLibrary& pieces, PieceKind kind, int teleportIndex) {
    switch (kind) {
        case PieceKind::Spawner:
            return pieces.spawner;
        case PieceKind::Field:
            return pieces.field;
        case PieceKind::Wall:
            return pieces.wall;
        case PieceKind::Trampoline:
            return pieces.trampoline;
        case PieceKind::Teleport:
            // The section's first teleport takes one shipped piece and any later one the other.
            return teleportIndex == 0 ? pieces.teleport : pieces.teleport2;
        case PieceKind::Hole:
            return pieces.hole;
        case PieceKind::Forwarder:
            return pieces.forwarder;
        case PieceKind::Receiver:
            break;
    }
    return pieces.receiver;
}

// The pointer goes into `object` and lets the caller change the child in place; null when no child
// has the name.
json* ChildNamed(json& object, const char* name) {
    if (!object.contains("children")) return nullptr;
    for (json& c : object["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

json PieceJson(const EditorPiece& p, const PieceLibrary& pieces, const std::string& name, int teleportIndex) {
    using namespace LevelPieces;
    // Json writes receivers itself, since they need the section's count, which a piece does not
    // hold.
    if (p.kind == PieceKind::Receiver) return {};
    // A body read from a level wins over the shipped piece, which is how its tuning survives an
    // edit.
    const json& base = p.body.is_object() ? p.body : ShippedPiece(pieces, p.kind, teleportIndex);
    // A wall has a turn step but shows its turn by swapped sizes, so its yaw is written as 0, as
    // for kinds that do not turn.
    const bool turns = TraitsOf(p.kind).turnStep != 0 && p.kind != PieceKind::Wall;
    json made =
        Placed(base, name, p.x, p.kind == PieceKind::Wall ? WallHeight / 2 : 0.0, p.z, turns ? p.yaw : 0);
    if (p.kind == PieceKind::Wall) {
        // The footprint is stored as the scale, and the centre stands at half the height, 0.4, so
        // that the wall's bottom is at 0.
        made["transform"]["scale"] = json::array({p.sizeX, WallHeight, p.sizeZ});
    } else if (p.kind == PieceKind::Trampoline) {
        // The jump is held twice, in the component and as the z of the Landing child, and both
        // must get the same distance.
        ComponentOf(made, "MonoTrampoline")["distance"] = p.sizeZ;
        if (json* landing = ChildNamed(made, "Landing")) landing->at("transform")["position"][2] = p.sizeZ;
    } else if (p.kind == PieceKind::Teleport) {
        // The file holds the exit relative to the entry: an entry at z = 2 with its exit at z = 6
        // is written as 4. ReadPiece adds the entry back.
        if (json* exit = ChildNamed(made, "Exit"))
            (*exit)["transform"]["position"] = json::array({p.exitX - p.x, 0, p.exitZ - p.z});
    }
    return made;
}

}  // namespace

json Json(const EditorLevel& level, const PieceLibrary& pieces, const std::string& name) {
    json sections = json::array();
    for (std::size_t k = 0; k < level.sections.size(); ++k) {
        const EditorSection& s = level.sections[k];
        json section = LevelPieces::SectionArena(pieces, static_cast<int>(k), s.floor);
        json& children = section["children"];
        // Names kept from the level first, so that a new piece never takes one.
        std::set<std::string> taken = {"Spawner", "Receiver"};
        for (const EditorPiece& p : s.pieces)
            if (p.body.is_object()) taken.insert(p.body.value("name", ""));
        // Counts all of the section's teleports, kept ones included, so a new teleport after a
        // kept one is made from the second shipped piece.
        int teleports = 0;
        for (const EditorPiece& p : s.pieces) {
            if (p.kind == PieceKind::Receiver) {
                children.push_back(LevelPieces::ReceiverAt(pieces, p.x, p.z, s.count));
                continue;
            }
            // The spawner gets its fixed name whatever its body says. A piece without a body, or
            // whose body has no name, goes on to FreeName; `taken` starts afresh in each section,
            // so two sections may both have a "Wall 1".
            std::string named = p.kind == PieceKind::Spawner ? "Spawner"
                                : p.body.is_object()         ? p.body.value("name", "")
                                                             : "";
            if (named.empty()) {
                named = FreeName(p.kind, taken);
                taken.insert(named);
            }
            children.push_back(PieceJson(p, pieces, named, p.kind == PieceKind::Teleport ? teleports++ : 0));
        }
        sections.push_back(std::move(section));
    }
    // A par of 0 means not proven and is passed as no value at all.
    json root = LevelPieces::LevelRoot(name, std::move(sections),
                                       level.par > 0 ? std::optional<int>(level.par) : std::nullopt);
    if (level.ballsToLose > 0)
        root["components"].push_back({{"type", "MonoBallBudget"}, {"ballsToLose", level.ballsToLose}});
    return root;
}

std::string Text(const EditorLevel& level, const PieceLibrary& pieces, const std::string& name) {
    return Engine::CanonicalText::Write(Json(level, pieces, name));
}

namespace {

// Null when the list is absent or not an array, so callers also use it to ask whether a component
// is there.
const json* Component(const json& object, const char* type) {
    const auto it = object.find("components");
    if (it == object.end() || !it->is_array()) return nullptr;
    for (const json& c : *it)
        if (c.is_object() && c.value("type", "") == type) return &c;
    return nullptr;
}

// A missing key gives the fallback on all three axes and a single number is used for all three, so
// a scale of 2 reads as 2, 2, 2. An array must hold exactly three numbers.
bool Number3(const json& transform, const char* key, double fallback, double out[3]) {
    out[0] = out[1] = out[2] = fallback;
    const auto it = transform.find(key);
    if (it == transform.end()) return true;
    if (it->is_number()) {
        out[0] = out[1] = out[2] = it->get<double>();
        return true;
    }
    if (!it->is_array() || it->size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number()) return false;
        out[i] = (*it)[i].get<double>();
    }
    return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

// The kind comes from the component, not the name, which is free. If a child carries several of
// these, the earliest in the table decides; with none of them, ReadSection leaves the child out.
bool KindOf(const json& child, PieceKind& kind) {
    static constexpr std::pair<const char*, PieceKind> ByComponent[] = {
        {"MonoSpawner", PieceKind::Spawner},
        {"MonoBallReceiver", PieceKind::Receiver},
        {"MonoForceField", PieceKind::Field},
        {"MonoWall", PieceKind::Wall},
        {"MonoTrampoline", PieceKind::Trampoline},
        {"MonoTeleport", PieceKind::Teleport},
        {"MonoHole", PieceKind::Hole},
        {"MonoForwarder", PieceKind::Forwarder}};
    for (const auto& [type, k] : ByComponent)
        if (Component(child, type)) {
            kind = k;
            return true;
        }
    return false;
}

// Children with these names are never read as pieces, whatever components they carry, because Json
// starts each section from SectionArena instead.
bool IsArena(const std::string& name) {
    return name == "Camera" || name == "Floor" || name == "Wall Left" || name == "Wall Right" ||
           name == "Wall Back";
}

/// One piece of a section; false with why.
bool ReadPiece(const json& child, PieceKind kind, EditorPiece& p, std::string& why) {
    const json transform = child.value("transform", json::object());
    double position[3], rotation[3], scale[3];
    if (!transform.is_object() || !Number3(transform, "position", 0.0, position) ||
        !Number3(transform, "rotation", 0.0, rotation) || !Number3(transform, "scale", 1.0, scale)) {
        why = "a transform of numbers";
        return false;
    }
    // Brings any angle into 0 to below 360: -90 becomes 270 and 405 becomes 45. The inner fmod can
    // be negative, hence the added turn and the second fmod.
    const double yaw = std::fmod(std::fmod(rotation[1], 360.0) + 360.0, 360.0);
    if (rotation[0] != 0.0 || rotation[2] != 0.0 || std::floor(yaw) != yaw) {
        why = "the editor turns pieces about the vertical by whole degrees";
        return false;
    }
    p.kind = kind;
    // Taken as they stand, on the grid or not; only a later edit snaps them, so reading a level
    // alone does not move its pieces.
    p.x = position[0];
    p.z = position[2];
    p.yaw = static_cast<int>(yaw);
    p.body = child;
    if (kind == PieceKind::Wall) {
        if (p.yaw % 90 != 0) {
            why = "the editor turns walls by quarters";
            return false;
        }
        // A quarter turn becomes swapped sizes: a wall scaled 4 by 0.5 at 90 degrees reads as 0.5
        // by 4 with yaw 0. The scale's height is not kept; PieceJson writes WallHeight.
        const bool across = p.yaw % 180 != 0;
        p.sizeX = across ? scale[2] : scale[0];
        p.sizeZ = across ? scale[0] : scale[2];
        p.yaw = 0;
    } else if (kind == PieceKind::Trampoline) {
        const json* t = Component(child, "MonoTrampoline");
        // `t` is not null here, because KindOf chose the kind by finding this very component.
        p.sizeZ = t->value("distance", 5.0);
    } else if (kind == PieceKind::Teleport) {
        // The exit is worked out by plain addition below, which holds only when the entry is not
        // turned.
        if (p.yaw != 0) {
            why = "the editor places teleports unturned";
            return false;
        }
        // Without an Exit child the offset stays 0 and the exit falls on the entry.
        double exit[3] = {0.0, 0.0, 0.0};
        for (const json& c : child.value("children", json::array()))
            if (c.is_object() && c.value("name", "") == "Exit" &&
                !Number3(c.value("transform", json::object()), "position", 0.0, exit)) {
                why = "a teleport exit's place of numbers";
                return false;
            }
        p.exitX = p.x + exit[0];
        p.exitZ = p.z + exit[2];
    } else if (TraitsOf(kind).turnStep == 0) {
        // Kinds without a turn step forget their angle, to match the 0 PieceJson writes for them.
        p.yaw = 0;
    }
    return true;
}

bool ReadSection(const json& object, EditorSection& s, std::string& where, std::string& why) {
    s = EditorSection();
    s.pieces.clear();
    // Held apart from the rest so that they end up at indices 0 and 1 whatever their order in the
    // file.
    EditorPiece spawner, receiver;
    int spawners = 0, receivers = 0;
    std::vector<EditorPiece> rest;
    const json children = object.value("children", json::array());
    for (std::size_t i = 0; i < children.size(); ++i) {
        const json& child = children[i];
        const std::string place = "/children/" + std::to_string(i);
        if (!child.is_object()) continue;
        const std::string name = child.value("name", "");
        if (IsArena(name)) {
            if (name == "Floor")
                if (const json* r = Component(child, "MeshRenderer")) {
                    const std::string material = r->value("material", "");
                    // A material that matches none of the four leaves the default floor, 1.
                    for (int f = 1; f <= 4; ++f)
                        if (material == "materials/floor_" + std::to_string(f) + ".json") s.floor = f;
                }
            continue;
        }
        PieceKind kind;
        if (!KindOf(child, kind)) continue;
        EditorPiece p;
        if (!ReadPiece(child, kind, p, why)) {
            where = place;
            return false;
        }
        if (kind == PieceKind::Spawner) {
            spawner = std::move(p);
            ++spawners;
        } else if (kind == PieceKind::Receiver) {
            const int count = Component(child, "MonoBallReceiver")->value("requireToReceive", 3);
            // A level asking for more than the editor allows is still read: 8 becomes 5.
            s.count = std::clamp(count, EditorLevel::MinCount, EditorLevel::MaxCount);
            // Json makes the receiver anew from its place and the count, so its body would never
            // be used.
            p.body = nullptr;
            receiver = std::move(p);
            ++receivers;
        } else {
            rest.push_back(std::move(p));
        }
    }
    // `where` stays empty here and in the next check, so the caller's path points at the section
    // itself.
    if (spawners != 1 || receivers != 1) {
        why = "the editor makes sections of one spawner and one receiver";
        return false;
    }
    // The 2 stands for the spawner and receiver, not in `rest`.
    if (rest.size() + 2 > static_cast<std::size_t>(EditorLevel::MaxPiecesPerSection)) {
        why = "more pieces than a section of the editor holds";
        return false;
    }
    s.pieces.push_back(std::move(spawner));
    s.pieces.push_back(std::move(receiver));
    for (EditorPiece& p : rest)
        s.pieces.push_back(std::move(p));
    return true;
}

}  // namespace

// Fills `level` as it goes, so after a false it may hold the par and the sections read so far and
// is not to be used.
bool Read(const json& file, EditorLevel& level, std::string& where, std::string& why) {
    level = EditorLevel();
    where = "/";
    if (!file.is_object()) {
        why = "a level file is one object";
        return false;
    }
    if (const json* par = Component(file, "MonoLevelPar")) {
        const json seconds = par->value("parSeconds", json());
        // Anything but a whole number, and anything negative, reads as 0, that is, not proven.
        level.par = seconds.is_number_integer() ? std::max(0, seconds.get<int>()) : 0;
    }
    if (const json* budget = Component(file, "MonoBallBudget")) {
        const json balls = budget->value("ballsToLose", json());
        level.ballsToLose = balls.is_number_integer() ? std::max(0, balls.get<int>()) : 0;
    }
    const json children = file.value("children", json::array());
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Skipped children still count in `i`, so the path in `where` matches the file: section
        // child 1 with piece child 5 gives "/children/1/children/5".
        if (!children[i].is_object() || !Component(children[i], "MonoLevelSection")) continue;
        EditorSection s;
        std::string inside;
        if (!ReadSection(children[i], s, inside, why)) {
            where = "/children/" + std::to_string(i) + inside;
            return false;
        }
        level.sections.push_back(std::move(s));
    }
    if (level.sections.empty() ||
        level.sections.size() > static_cast<std::size_t>(EditorLevel::MaxSections)) {
        why = "a level of one to four sections";
        return false;
    }
    return true;
}

}  // namespace Orrery::Source::EditorLevelFile
