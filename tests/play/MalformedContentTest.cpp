// Broken copies of the shipped content: each case copies the assets, breaks one thing in the first level
// (or what it refers to) and expects orrery-sim to refuse to start with exit status 2 and the problem on
// standard error as "file: /json/pointer (object): message".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

using nlohmann::json;

/// An object of a level file found by its names below the root ("Section 0/Spawner"), with its pointer.
struct Found {
    // Points into the JSON tree that was searched, so it holds only while that tree lives and the
    // arrays on the way to it don't grow or shrink.
    json* object = nullptr;
    std::string pointer;
};

// Walks down one name at a time, taking the first child of that name at each level and adding its
// index to the pointer. For "Section 0/Spawner" the first step takes characters 0 to 8, the second
// starts at 10 and runs to the end at 17; start then becomes 18, past the size, and the loop ends.
Found FindObject(json& root, const std::string& names) {
    Found found{&root, ""};
    if (names.empty()) return found;  // the level's root
    std::size_t start = 0;
    while (start <= names.size()) {
        // The last name has no slash after it, so find gives npos and min cuts that down to the
        // string's length.
        const std::size_t end = std::min(names.find('/', start), names.size());
        const std::string name = names.substr(start, end - start);
        json& children = (*found.object)["children"];
        bool stepped = false;
        for (std::size_t i = 0; i < children.size() && !stepped; ++i)
            if (children[i].value("name", "") == name) {
                // The new pointer is built from the old one before the assignment replaces it.
                // Setting stepped then ends the inner loop, so a second child of the same name is
                // never taken.
                found = {&children[i], found.pointer + "/children/" + std::to_string(i)};
                stepped = true;
            }
        // A renamed object in the shipped level stops the test here with the whole path in the
        // message, rather than letting a case break the wrong object.
        if (!stepped) throw std::runtime_error("the first level has no object \"" + names + "\"");
        start = end + 1;
    }
    return found;
}

/// The index of the object's first component of `type`, as a pointer step.
std::string ComponentOf(const json& object, const std::string& type) {
    const json& components = object.at("components");
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].at("type") == type) return "/components/" + std::to_string(i);
    throw std::runtime_error("no " + type + " component");
}

// One row of the table below. The test finds the object, lets breakIt change it, and joins the
// returned pointer and the message into the line it looks for, so a row holds both the damage and
// its expected report.
struct BrokenCase {
    const char* name;
    /// The object of levels/level1.json the case breaks.
    const char* object;
    /// Breaks it (and may write other files into the assets copy); returns the expected line's pointer
    /// below the object.
    std::function<std::string(json& object, const std::filesystem::path& assets)> breakIt;
    /// The message after the pointer.
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// Returns a reference into the level itself, so an assignment through it edits the file about to
// be written. Use it before adding components to the object: growing the array can move them.
json& ComponentNamed(json& object, const std::string& type) {
    for (json& c : object.at("components"))
        if (c.at("type") == type) return c;
    throw std::runtime_error("no " + type);
}

// Looks at direct children only, and passes over those without a name instead of throwing.
json& ChildNamed(json& object, const std::string& name) {
    for (json& child : object.at("children"))
        if (child.value("name", "") == name) return child;
    throw std::runtime_error("no child named \"" + name + "\"");
}

/// Sets the scale of the object's transform and returns the pointer of its BoxCollider.
std::function<std::string(json&, const std::filesystem::path&)> ScaledTo(const json& scale) {
    // The scale is captured by value because the lambda runs long after the argument of ScaledTo
    // is gone. Only the scale changes; the transform's other fields stay as shipped.
    return [scale](json& o, auto&) {
        o["transform"]["scale"] = scale;
        return ComponentOf(o, "BoxCollider");
    };
}

json& SpawnerOf(json& object) {
    for (json& c : object.at("components"))
        if (c.at("type") == "MonoSpawner") return c;
    throw std::runtime_error("no MonoSpawner");
}

const BrokenCase Cases[] = {
    {"UnknownComponent", "Section 0/Spawner",
     [](json& o, auto&) {
         o["components"].push_back({{"type", "MonoSpinner"}});
         // The size is read after the push, so the index is that of the new component: with three
         // there before, the pointer ends in /components/3/type.
         return "/components/" + std::to_string(o["components"].size() - 1) + "/type";
     },
     "unknown component type \"MonoSpinner\""},
    {"WrongFieldType", "Section 0/Spawner",
     [](json& o, auto&) {
         SpawnerOf(o)["spawnPeriod"] = "fast";
         return ComponentOf(o, "MonoSpawner") + "/spawnPeriod";
     },
     "expected a number, found a string"},
    {"DanglingReference", "Section 0/Spawner",
     [](json& o, auto&) {
         SpawnerOf(o)["spawnPoint"] = "./Nozzle";
         return ComponentOf(o, "MonoSpawner") + "/spawnPoint";
     },
     "dangling reference \"./Nozzle\": no object named \"Nozzle\" in \".\""},
    {"SectionWithoutReceiver", "Section 0",
     [](json& o, auto&) {
         json& children = o["children"];
         // Erasing moves the next child into slot i, so i steps back to look at that slot again.
         // At i = 0 the unsigned index wraps round and the loop's ++i brings it back to 0.
         for (std::size_t i = 0; i < children.size(); ++i)
             if (children[i].at("name") == "Receiver") children.erase(i--);
         // The receiver is gone and has no place to point at, so the problem is expected at the
         // component that needs it.
         return ComponentOf(o, "MonoLevelSection");
     },
     "a section needs a MonoBallReceiver on an active object"},
    {"TemplateWithoutBall", "Section 0/Spawner",
     [](json& o, const std::filesystem::path& assets) {
         // The stream is a temporary, closed at the end of the statement, so the template is
         // complete on disk before the game runs. It goes into the case's own copy of the assets.
         std::ofstream(assets / "templates/crate.json")
             << R"({"name": "Crate", "components": [{"type": "BoxCollider"}]})";
         SpawnerOf(o)["templateToSpawn"] = "templates/crate.json";
         return ComponentOf(o, "MonoSpawner") + "/templateToSpawn";
     },
     "the template templates/crate.json has no ActorBall"},
    {"ForceFieldWithoutPick", "Section 0/Field A",
     [](json& o, auto&) {
         for (json& child : o["children"])
             if (child.at("name") == "Pick") child["layer"] = "Default";
         return ComponentOf(o, "MonoForceField");
     },
     "a force field needs a solid pick collider on the \"Selector\" layer attached to a rigid body on its "
     "own object"},
    {"NoActiveSection", "",
     [](json& o, auto&) {
         // The sections stay in the file and are only switched off, which is expected to give a
         // different message from having none, as the next case does.
         for (json& child : o["children"])
             if (child.value("name", "").starts_with("Section")) child["active"] = false;
         return ComponentOf(o, "MonoLevelController");
     },
     "a level needs a MonoLevelSection on an active object: play starts in it"},
    {"NoSection", "",
     [](json& o, auto&) {
         o["children"] = json::array();
         return ComponentOf(o, "MonoLevelController");
     },
     "a level needs a section (a MonoLevelSection)"},
    {"SectionWithoutActiveSpawner", "Section 0",
     [](json& o, auto&) {
         ChildNamed(o, "Spawner")["active"] = false;
         return ComponentOf(o, "MonoLevelSection");
     },
     "a section needs a MonoSpawner on an active object"},
    {"TenThousandSpawners", "Section 0",
     [](json& o, auto&) {
         const json spawner = {{"name", "More"},
                               {"components",
                                {{{"type", "MonoSpawner"},
                                  {"templateToSpawn", "templates/ball.json"},
                                  {"spawnPoint", "."},
                                  {"spawnPeriod", 0.001}}}}};
         // The copies join the section's own spawner, hence 10001 in the message.
         for (int i = 0; i < 10000; ++i)
             o["children"].push_back(spawner);
         return ComponentOf(o, "MonoLevelSection");
     },
     "a section holds 10001 spawners; at most 4 are allowed"},
    {"WallScaledToZero", "Section 0/Wall Left", ScaledTo({0, 0.8, 18.8}),
     "the collider's object is scaled by (0, 0.8, 18.8) (its own scale and its parents'); the physics needs "
     "a "
     "scale above 0 and at most 10000 on every axis"},
    {"WallScaledNegative", "Section 0/Wall Left", ScaledTo({-0.4, 0.8, 18.8}),
     "the collider's object is scaled by (-0.4, 0.8, 18.8)"},
    {"WallScaledHuge", "Section 0/Wall Left", ScaledTo(1e30),
     "the collider's object is scaled by (1e+30, 1e+30, 1e+30)"},
    {"ReceiverBoxOfNoSize", "Section 0/Receiver",
     [](json& o, auto&) {
         ComponentNamed(o, "BoxCollider")["size"] = {1.6, 0, 1.4};
         return ComponentOf(o, "BoxCollider") + "/size";
     },
     "a box collider's size must be above 0 and at most 10000 on every axis, found (1.6, 0, 1.4)"},
    {"TriggerRadiusBelowZero", "Section 0/Field A",
     [](json& o, auto&) {
         ComponentNamed(o, "SphereCollider")["radius"] = -1;
         return ComponentOf(o, "SphereCollider") + "/radius";
     },
     "a collider's radius must be above 0 and at most 10000, found -1"},
    {"ForceFieldRadiusZero", "Section 0/Field A",
     [](json& o, auto&) {
         ComponentNamed(o, "MonoForceField")["radius"] = 0;
         return ComponentOf(o, "MonoForceField") + "/radius";
     },
     "expected a number above 0 and at most 10000, found 0"},
    {"RequireToReceiveZero", "Section 0/Receiver",
     [](json& o, auto&) {
         ComponentNamed(o, "MonoBallReceiver")["requireToReceive"] = 0;
         return ComponentOf(o, "MonoBallReceiver") + "/requireToReceive";
     },
     "expected a number at least 1 and at most 1000, found 0"},
    {"NegativeClampSize", "",
     [](json& o, auto&) {
         // Zero is within the allowed range here, unlike the collider sizes above, so the case
         // needs a negative side.
         ComponentNamed(o, "MonoLevelController")["size"] = {-8.4, 15};
         return ComponentOf(o, "MonoLevelController") + "/size";
     },
     "the force-field rectangle's size must be from 0 to 10000 on each side"},
    {"PathLeavingTheAssets", "Section 0/Spawner",
     [](json& o, auto&) {
         SpawnerOf(o)["templateToSpawn"] = "../templates/ball.json";
         return ComponentOf(o, "MonoSpawner") + "/templateToSpawn";
     },
     "bad asset path \"../templates/ball.json\": \"..\" is not allowed (paths stay inside the assets "
     "folder)"},
};

class MalformedContentTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(MalformedContentTest, IsRefusedWithTheProblemAtItsPlace) {
    const BrokenCase& c = GetParam();
    TempDirectory work;
    std::string pointer;
    // The callback fills in pointer while the copy is being made, so the expected line can be put
    // together only after this call.
    const std::filesystem::path assets =
        AssetsWithFirstLevel(work.Path(), [&](json& level, const auto& copy) {
            Found target = FindObject(level, c.object);
            pointer = target.pointer + c.breakIt(*target.object, copy);
        });

    // The object's names follow the pointer, so that the line says which object without counting (the
    // root goes by its own name).
    const std::string expected =
        "levels/level1.json: " + pointer + " (" + (*c.object ? c.object : "Level") + "): " + c.message;
    // Play refuses it before it starts, and the level check finds the same.
    for (const std::vector<std::string>& mode :
         {std::vector<std::string>{"--seconds", "1", "--save-dir", (work.Path() / "saves").string()},
          std::vector<std::string>{"--check"}}) {
        std::vector<std::string> args{"--assets", assets.string()};
        args.insert(args.end(), mode.begin(), mode.end());
        const SimRun run = RunSim(args, work.Path());
        // EXPECT rather than ASSERT, so that a failure in play mode still lets the check mode run.
        EXPECT_EQ(run.status, 2) << mode[0] << "\n" << run.Describe();
        // A substring search, so a case may give just the start of a long message, as
        // WallScaledNegative does, and other output around it does no harm.
        EXPECT_NE(run.errors.find(expected), std::string::npos) << mode[0] << " expected:\n"
                                                                << expected << "\ngot:\n"
                                                                << run.errors;
    }
    EXPECT_FALSE(std::filesystem::exists(work.Path() / "saves" / "saves.txt")) << "nothing saved";
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Broken, MalformedContentTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<BrokenCase>& param) { return param.param.name; });

}  // namespace
}  // namespace Orrery::Testing
