/*
 * Builds level JSON by copying prototype pieces from the library and overwriting just what differs
 * from place to place: names, transforms, a few component properties. Placed is the basic copy
 * step, and ReceiverAt starts from it before trimming the copy's children to the ball count.
 * SectionArena works on its own copy of the section piece, and LevelRoot wraps finished sections
 * in the outermost object. The library is taken by const reference throughout, so one library can
 * serve many levels.
 */
#include "game/levelgen/LevelPieces.h"

#include <cstdlib>

#include "engine/core/Errors.h"

namespace Orrery::Source::LevelPieces {

using Json = nlohmann::json;

namespace {
Json Position(double x, double y, double z) {
    return Json::array({x, y, z});
}
}  // namespace

Json& ComponentOf(Json& object, const char* type) {
    // A missing "components" key reads as null and loops zero times, so it ends in the same error
    // as a missing type. The reference returned points into `object` and is good only while that
    // array is neither moved nor resized.
    for (Json& c : object["components"])
        if (c.value("type", "") == type) return c;
    throw Engine::EngineError(std::string("level pieces: a piece has no ") + type);
}

Json Placed(const Json& piece, const std::string& name, double x, double y, double z, int yaw) {
    Json made = piece;
    made["name"] = name;
    Json transform = made.value("transform", Json::object());
    transform["position"] = Position(x, y, z);
    // Yaw 0 removes the key, so a rotation stored in the piece itself never carries over into the
    // copy.
    if (yaw != 0)
        transform["rotation"] = Json::array({0, yaw, 0});
    else
        transform.erase("rotation");
    made["transform"] = transform;
    return made;
}

Json ReceiverAt(const PieceLibrary& pieces, double x, double z, int required) {
    Json receiver = Placed(pieces.receiver, "Receiver", x, 0.0, z, 0);
    Json& goal = ComponentOf(receiver, "MonoBallReceiver");
    goal["requireToReceive"] = required;
    Json seats = Json::array();
    // These paths name children of the receiver, so the piece must already carry a seat for each
    // index below `required`; none are created here.
    for (int i = 0; i < required; ++i)
        seats.push_back("./Seat " + std::to_string(i));
    goal["seats"] = seats;
    // One seat and one socket a ball, in a row centred on the pad.
    Json children = Json::array();
    for (const Json& child : receiver["children"]) {
        const std::string name = child.value("name", "");
        const bool seat = name.starts_with("Seat "), socket = name.starts_with("Socket ");
        if (!seat && !socket) {
            children.push_back(child);
            continue;
        }
        // The index follows the prefix: "Seat " is 5 characters long, "Socket " is 7.
        const int i = std::atoi(name.c_str() + (seat ? 5 : 7));
        if (i >= required) continue;
        Json placed = child;
        // Neighbours stand 0.45 apart. For three balls the x values are -0.45, 0 and 0.45; for a
        // single ball it is 0.
        placed["transform"]["position"][0] = (2 * i - (required - 1)) * 0.225;
        children.push_back(placed);
    }
    receiver["children"] = children;
    return receiver;
}

Json SectionArena(const PieceLibrary& pieces, int index, int floor) {
    Json section = pieces.section;
    section["name"] = "Section " + std::to_string(index);
    section["transform"] = {{"position", Position(SectionSpacing * index, 0, 0)}};
    ComponentOf(section, "MonoLevelSection")["spawner"] = "./Spawner#MonoSpawner";
    for (Json& child : section["children"]) {
        const std::string name = child.value("name", "");
        if (name == "Camera" && index == 0) {
            // The first section's camera is live from the start and chimes for nothing.
            child["active"] = true;
            Json kept = Json::array();
            for (const Json& c : child["components"])
                if (c.value("type", "") != "AudioSource") kept.push_back(c);
            child["components"] = kept;
        } else if (name == "Floor") {
            ComponentOf(child, "MeshRenderer")["material"] =
                "materials/floor_" + std::to_string(floor) + ".json";
        }
    }
    return section;
}

Json LevelRoot(const std::string& name, Json sections, std::optional<int> par) {
    Json components =
        Json::array({{{"type", "MonoLevelController"}, {"size", {8.4, 15.0}}, {"offset", {0, 0}}}});
    if (par) components.push_back({{"type", "MonoLevelPar"}, {"parSeconds", *par}});
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(sections)}};
}

}  // namespace Orrery::Source::LevelPieces
