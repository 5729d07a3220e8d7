/*
 * Turns a level's JSON into the flat model the solver plays: boxes, reaches and directions on the
 * floor plane. ReadLevelModel walks the level's direct children and hands each section to
 * ReadSection, which sorts the section's pieces by their components. Positions and turns go
 * through Place and YawForward, so boxes, launches and pushes share one convention for yaw. A
 * piece the model cannot play stops the reading with false and a reason in `why`. Missing numbers
 * and vectors take defaults instead.
 */
#include "game/levelgen/LevelModel.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Orrery::Source {

namespace {

using Json = nlohmann::json;

// Where balls roll: the height of their centre.
constexpr double BallHeight = 0.25;

// The model is flat: x and z span the floor, while y serves for a trigger's height, the yaw and
// the largest scale.
struct Vec {
    double x = 0.0, y = 0.0, z = 0.0;
};

// A single number spreads over the three axes, so a scale of 2 reads as (2, 2, 2). A missing key
// or any other shape gives the fallback on each axis, without an error.
Vec VectorOf(const Json& j, const char* key, double fallback) {
    const auto it = j.find(key);
    if (it == j.end()) return {fallback, fallback, fallback};
    if (it->is_number()) {
        const double v = it->get<double>();
        return {v, v, v};
    }
    if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
        (*it)[2].is_number())
        return {(*it)[0].get<double>(), (*it)[1].get<double>(), (*it)[2].get<double>()};
    return {fallback, fallback, fallback};
}

// A type may be written bare or with either namespace in front; the match is otherwise exact.
bool IsType(const Json& component, const char* type) {
    const std::string name = component.value("type", "");
    return name == type || name == std::string("Orrery.Source.") + type ||
           name == std::string("Orrery.Engine.") + type;
}

// The first match wins. The pointer leads into `object`, so it holds only while that JSON lives
// unchanged.
const Json* ComponentOf(const Json& object, const char* type) {
    const auto it = object.find("components");
    if (it == object.end() || !it->is_array()) return nullptr;
    for (const Json& c : *it)
        if (c.is_object() && IsType(c, type)) return &c;
    return nullptr;
}

// Takes a null `j`, so a ComponentOf result can be passed without a check: a piece with no such
// component gets the fallback.
double Number(const Json* j, const char* key, double fallback) {
    if (!j) return fallback;
    const auto it = j->find(key);
    return it != j->end() && it->is_number() ? it->get<double>() : fallback;
}

/// An object's place in its section: position, yaw (degrees) and scale; false when it is turned other
/// than about the vertical.
bool Place(const Json& object, Vec& position, double& yaw, Vec& scale) {
    // An object without a transform stands at the origin, unscaled and unturned, and counts as
    // flat.
    const Json transform = object.value("transform", Json::object());
    position = VectorOf(transform, "position", 0.0);
    scale = VectorOf(transform, "scale", 1.0);
    const Vec rotation = VectorOf(transform, "rotation", 0.0);
    yaw = rotation.y;
    return rotation.x == 0.0 && rotation.z == 0.0;
}

/// The box a BoxCollider makes of an object turned by a multiple of 90 degrees.
bool BoxOf(const Json& object, const Json& collider, ModelBox& box) {
    Vec p, s;
    double yaw = 0.0;
    if (!Place(object, p, yaw, s)) return false;
    const Vec size = VectorOf(collider, "size", 1.0);
    const Vec centre = VectorOf(collider, "center", 0.0);
    double fx = 0.0, fz = 0.0;
    // Diagonals are refused because a box kept as centre and half sizes cannot lean. Comparing
    // with 0.0 is exact here, as YawForward takes its zeros from a table and not from a sine.
    if (!YawForward(yaw, fx, fz) || (fx != 0.0 && fz != 0.0)) return false;
    // Right is (fz, −fx): the object's own x and z axes on the floor.
    const double cx = centre.x * s.x, cz = centre.z * s.z;
    box.x = p.x + fz * cx + fx * cz;
    box.z = p.z - fx * cx + fz * cz;
    const double hx = std::fabs(size.x * s.x) * 0.5, hz = std::fabs(size.z * s.z) * 0.5;
    // A quarter turn swaps the half sizes: a 4 by 1 box at yaw 90 has fz = 0, so hx becomes 0.5
    // and hz 2.
    box.hx = fz != 0.0 ? hx : hz;
    box.hz = fz != 0.0 ? hz : hx;
    return true;
}

/// How near a ball's centre comes to a trigger sphere of `radius` at height `y` before they touch.
double Reach(double radius, double y, double ballRadius) {
    // Flattens a sphere contact to a distance on the floor, by Pythagoras: with radii adding up to
    // 0.5 and centres 0.3 apart in height, they touch 0.4 apart on the floor.
    const double r = radius + ballRadius, dy = BallHeight - y;
    return std::sqrt(r * r - dy * dy);
}

// Looks at direct children only, and the first of that name wins.
const Json* ChildNamed(const Json& object, const std::string& name) {
    const auto it = object.find("children");
    if (it == object.end() || !it->is_array()) return nullptr;
    for (const Json& c : *it)
        if (c.is_object() && c.value("name", "") == name) return &c;
    return nullptr;
}

bool ReadSection(const Json& section, const ModelRules& rules, ModelSection& out,
                 std::vector<std::string>& fields, std::string& why) {
    const std::string name = section.value("name", "");
    bool spawner = false, receiver = false, floor = false;
    // value() returns a copy that lives until the loop ends, so the component pointers taken below
    // must not outlive it; what is kept is copied out.
    for (const Json& child : section.value("children", Json::array())) {
        if (!child.is_object()) continue;
        const std::string piece = name + "/" + child.value("name", "");
        // Checked before the piece is sorted, so such a component refuses the section whatever
        // else the piece carries.
        for (const char* unknown : {"MonoTeleport", "MonoTrampoline", "MonoForwarder"})
            if (ComponentOf(child, unknown)) {
                why = piece + ": the model plays no " + unknown;
                return false;
            }
        // `flat` matters to the spawner and field branches. BoxOf makes the same check itself, and
        // a hole's sphere is the same however it is turned.
        Vec p, s;
        double yaw = 0.0;
        const bool flat = Place(child, p, yaw, s);
        if (ComponentOf(child, "MonoWall")) {
            const Json* collider = ComponentOf(child, "BoxCollider");
            ModelBox wall;
            if (!collider || !BoxOf(child, *collider, wall)) {
                why = piece + ": the model plays walls that are boxes turned by a multiple of 90 degrees";
                return false;
            }
            out.walls.push_back(wall);
        } else if (child.value("layer", "") == "Floor" && ComponentOf(child, "BoxCollider")) {
            // A floor that BoxOf refuses leaves `floor` false and is reported after the loop as a
            // missing one.
            floor = BoxOf(child, *ComponentOf(child, "BoxCollider"), out.floor);
        } else if (const Json* spawn = ComponentOf(child, "MonoSpawner")) {
            double fx = 0.0, fz = 0.0;
            if (!flat || !YawForward(yaw, fx, fz)) {
                why = piece + ": the model launches balls along multiples of 45 degrees";
                return false;
            }
            // Without a "./" path to a direct child, balls start at the spawner's own position.
            Vec local{0.0, 0.0, 0.0};
            const std::string point = spawn->value("spawnPoint", "");
            if (point.starts_with("./"))
                if (const Json* at = ChildNamed(child, point.substr(2)))
                    local = VectorOf(at->value("transform", Json::object()), "position", 0.0);
            // The point's offset is scaled, then turned with the spawner: at yaw 90 (fx = 1, fz =
            // 0) a local z of 1 moves the start by +1 in x.
            out.spawnX = p.x + fz * local.x * s.x + fx * local.z * s.z;
            out.spawnZ = p.z - fx * local.x * s.x + fz * local.z * s.z;
            out.launchX = fx;
            out.launchZ = fz;
            out.period = static_cast<float>(Number(spawn, "spawnPeriod", 2.0));
            spawner = true;
        } else if (const Json* goal = ComponentOf(child, "MonoBallReceiver")) {
            const Json* collider = ComponentOf(child, "BoxCollider");
            if (!collider || !BoxOf(child, *collider, out.receiver)) {
                why = piece + ": the model counts balls in a box trigger";
                return false;
            }
            out.required = static_cast<int>(Number(goal, "requireToReceive", 3.0));
            receiver = true;
        } else if (ComponentOf(child, "MonoHole")) {
            const Json* sphere = ComponentOf(child, "SphereCollider");
            // The largest scale axis sizes the sphere: radius 0.5 under a scale of (1, 1, 2) gives
            // 1.
            const double radius = Number(sphere, "radius", 0.5) * std::max({s.x, s.y, s.z});
            out.holes.push_back({p.x, p.z, Reach(radius, p.y, rules.ballRadius)});
        } else if (const Json* field = ComponentOf(child, "MonoForceField")) {
            ModelField f;
            if (!flat || !YawForward(yaw, f.pushX, f.pushZ)) {
                why = piece + ": the model pushes along multiples of 45 degrees";
                return false;
            }
            const Json* sphere = ComponentOf(child, "SphereCollider");
            f.x = p.x;
            f.z = p.z;
            f.force = Number(field, "force", 1.0);
            f.reach = Reach(Number(sphere, "radius", 0.5) * std::max({s.x, s.y, s.z}), p.y, rules.ballRadius);
            out.fields.push_back(f);
            // Pushed together with the field, so a name and its field share an index.
            fields.push_back(child.value("name", ""));
        }
    }
    if (!spawner || !receiver || !floor) {
        why = name + ": a section needs a spawner, a receiver and a floor";
        return false;
    }
    if (out.fields.size() > 32) {
        why = name + ": more than 32 fields";
        return false;
    }
    return true;
}

}  // namespace

// Gives the unit vector for a yaw in steps of 45 degrees, with 0 along +z and 90 along +x. Other
// angles return false and leave x and z untouched.
bool YawForward(double yaw, double& x, double& z) {
    const double turns = yaw / 45.0;
    // floor() alone would let infinity through, hence isfinite.
    if (std::floor(turns) != turns || !std::isfinite(turns)) return false;
    const double half = std::sqrt(0.5);
    static constexpr int signs[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    // % keeps the sign in C++: a yaw of -45 gives -1, moved up to 7, which is (-1, 1).
    const long long eighth = static_cast<long long>(turns) % 8;
    const auto& sign = signs[eighth < 0 ? eighth + 8 : eighth];
    const bool diagonal = sign[0] != 0 && sign[1] != 0;
    x = sign[0] * (diagonal ? half : 1.0);
    z = sign[1] * (diagonal ? half : 1.0);
    return true;
}

// On false the model may hold the sections read before the failure, so it is not to be used.
bool ReadLevelModel(const Json& level, LevelModel& model, std::string& why) {
    model = LevelModel();
    if (!level.is_object()) {
        why = "a level is an object";
        return false;
    }
    if (const Json* ctrl = ComponentOf(level, "MonoLevelController")) {
        const Json size = ctrl->value("size", Json::array({8.4, 15.0}));
        const Json offset = ctrl->value("offset", Json::array({0.0, 0.0}));
        // If either is not a pair, the clamp stays as LevelModel() set it. Half sizes are stored:
        // the default 8.4 by 15 gives 4.2 and 7.5.
        if (size.is_array() && size.size() == 2 && offset.is_array() && offset.size() == 2) {
            model.rules.clamp = {offset[0].get<double>(), offset[1].get<double>(),
                                 size[0].get<double>() * 0.5, size[1].get<double>() * 0.5};
        }
    }
    for (const Json& child : level.value("children", Json::array())) {
        if (!child.is_object() || !ComponentOf(child, "MonoLevelSection")) continue;
        ModelSection section;
        std::vector<std::string> fields;
        if (!ReadSection(child, model.rules, section, fields, why)) return false;
        const Vec origin = VectorOf(child.value("transform", Json::object()), "position", 0.0);
        // These lists grow together, one entry a section, so one index serves them all. Pieces
        // stay in the section's own coordinates, with its origin kept beside them.
        model.sections.push_back(std::move(section));
        model.fieldNames.push_back(std::move(fields));
        model.sectionNames.push_back(child.value("name", ""));
        model.originX.push_back(origin.x);
        model.originZ.push_back(origin.z);
    }
    if (model.sections.empty()) {
        why = "the level has no section";
        return false;
    }
    return true;
}

}  // namespace Orrery::Source
