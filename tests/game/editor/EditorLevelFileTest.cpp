// The editor's levels as level files: every shipped level opens in the editor and is written back in
// the canonical text, which the editor reads again to the same file; pieces keep their names and
// tuning, new ones take free names; files the editor cannot edit are refused by their place.

#include "game/editor/EditorLevelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "common/EngineFixture.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/CanonicalText.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Source;
using nlohmann::json;

// Reads level files into the editor's EditorLevel with EditorLevelFile::Read, writes them back
// with Text or Json, and compares the results as text or parsed JSON. The fixture sets the asset
// root first and then loads the piece library, which the writing calls take beside the level. Open
// is the way in for files that must be accepted. The table of uneditable files calls Read
// directly, because there the place and the reason of the refusal are what is checked.
json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// Looks through the direct children in order and gives the first of that name, or null. The
// pointer points into the object passed in, so that object must outlive it. An object without
// "children" throws from at().
const json* Child(const json& object, const std::string& name) {
    for (const json& c : object.at("children"))
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

class EditorLevelFileTest : public EngineFixture {
  protected:
    EditorLevelFileTest() {
        Engine::AssetDatabase::SetRoot(ORRERY_ASSETS_DIR);
        pieces = PieceLibrary::Load();
    }
    // A refusal is reported with its place and reason but does not stop the test: EXPECT_TRUE goes
    // on, and the caller gets the level as Read left it.
    EditorLevel Open(const json& file) {
        EditorLevel level;
        std::string where, why;
        EXPECT_TRUE(EditorLevelFile::Read(file, level, where, why)) << where << ": " << why;
        return level;
    }
    PieceLibrary pieces;
};

// The fixed point is checked in two steps: the written text is already canonical, so making it
// canonical again changes nothing, and reading it and writing it once more gives the same text.
TEST_F(EditorLevelFileTest, EveryShippedLevelOpensAndIsWrittenBackCanonicallyToAFixedPoint) {
    int levels = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ORRERY_ASSETS_DIR) / "levels")) {
        const std::string file = entry.path().filename().string();
        // Solution scripts lie in the same folder and are no levels, so they are passed over with
        // the files not named "level...".
        if (!file.starts_with("level") || file.find(".solution") != std::string::npos) continue;
        SCOPED_TRACE(file);
        ++levels;
        const json shipped = ReadJson(entry.path());
        const EditorLevel level = Open(shipped);
        const std::string text = EditorLevelFile::Text(level, pieces);
        EXPECT_EQ(Engine::CanonicalText::Of(text, file), text);
        const EditorLevel again = Open(json::parse(text));
        EXPECT_EQ(EditorLevelFile::Text(again, pieces), text) << "read back and written again, the same file";

        // Its sections, pieces, counts and par are the shipped level's.
        ASSERT_EQ(level.sections.size(), shipped["children"].size());
        const json written = json::parse(text);
        // The size check above keeps k within the shipped children; a const json array does not
        // check its index.
        for (std::size_t k = 0; k < level.sections.size(); ++k) {
            const json& from = shipped["children"][k];
            const json& to = written["children"][k];
            for (const json& c : from["children"]) {
                const std::string name = c.value("name", "");
                if (name == "Camera" || c.contains("components") == false) continue;
                // The whole child is searched as text, so a cue on a nested object counts too. The
                // editor does not keep teaching cues, so such a child must be missing from the
                // written file, while the others must be there under their names.
                const bool teachingCue = c.dump().find("MonoTeachingCue") != std::string::npos;
                EXPECT_EQ(Child(to, name) != nullptr, !teachingCue) << name;
            }
        }
        // The par component is written exactly when the level has a par; zero means there is none.
        EXPECT_EQ(text.find("MonoLevelPar") != std::string::npos, level.par > 0);
    }
    // Without a lower bound the test would pass on a folder where the name filter matches nothing.
    EXPECT_GE(levels, 30);
}

TEST_F(EditorLevelFileTest, KeepsNamesAndTuningAndNamesNewPiecesFreely) {
    const json shipped = ReadJson(std::filesystem::path(ORRERY_ASSETS_DIR) / "levels/level8.json");
    EditorLevel level = Open(shipped);
    // Place gives the new piece's index, or a negative number when it refuses. The new pieces have
    // no names of their own yet; the writer has to find names that the shipped pieces do not hold.
    const int field = level.Place(0, PieceKind::Field, 0, 0);
    const int wall = level.Place(0, PieceKind::Wall, 0, 2);
    ASSERT_GE(field, 0);
    ASSERT_GE(wall, 0);
    level.Place(0, PieceKind::Teleport, -3, 0);
    const json written = EditorLevelFile::Json(level, pieces, "Mine");
    EXPECT_EQ(written.at("name"), "Mine");
    const json& section = written["children"][0];
    for (const json& c : shipped["children"][0]["children"]) {
        if (c.value("name", "").starts_with("Field")) {
            EXPECT_NE(Child(section, c["name"]), nullptr) << "a shipped field keeps its name";
        }
    }
    // insert reports false for a name already in the set. A child without a name counts as "", so
    // two nameless ones would fail as well.
    std::set<std::string> names;
    for (const json& c : section["children"])
        EXPECT_TRUE(names.insert(c.value("name", "")).second) << "two pieces named " << c["name"];
    // The edits above set the par to 0, so no par component is written and a single component is
    // left on the level's root.
    EXPECT_EQ(written.find("components")->size(), 1u) << "an edited level has no par until proven";
}

TEST_F(EditorLevelFileTest, ASecondTeleportPairWearsItsOwnColour) {
    EditorLevel level = EditorLevel::Empty();
    ASSERT_GE(level.Place(0, PieceKind::Teleport, -3, -2), 0);
    ASSERT_GE(level.Place(0, PieceKind::Teleport, 3, -2), 0);
    // Empty brings the spawner (0) and the receiver (1), so the two teleports are pieces 2 and 3,
    // and this moves the second one's exit to x 4, z 6.
    ASSERT_TRUE(level.MoveExit(0, 3, 4, 6));
    const json written = EditorLevelFile::Json(level, pieces);
    const json& section = written["children"][0];
    const json* second = Child(section, "Teleport 2");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->dump().find("teleport_2.json"), std::string::npos);
    EXPECT_EQ(Child(section, "Teleport 1")->dump().find("teleport_2.json"), std::string::npos);
    // The exit is a child of its entry and is written relative to it: the entry stands at (3, -2)
    // and the exit at (4, 6), which gives x 4 - 3 = 1 and z 6 - (-2) = 8.
    EXPECT_EQ(Child(*second, "Exit")->at("transform").at("position"), json::array({1, 0, 8}))
        << "the exit is kept beside its entry";
}

// One file that Read must refuse, with the exact place and reason it must give. The name becomes
// part of the test's name, so it must be unique and made of letters, digits and underscores.
struct UneditableCase {
    const char* name;
    const char* file;
    const char* where;
    const char* why;
};

// GoogleTest finds this by argument lookup, so it must stay in the struct's namespace; without it
// a failing case is not shown by its name.
void PrintTo(const UneditableCase& c, std::ostream* os) {
    *os << c.name;
}

// Each text is well-formed JSON, so the refusal comes from Read and not from the parser. The
// tilted hole and the wall at "up" stand in sections that also lack a receiver, yet the piece's
// own place is expected: a bad piece is reported before the section's count of spawners and
// receivers.
const UneditableCase Uneditable[] = {
    {"NotAnObject", R"([1, 2])", "/", "a level file is one object"},
    {"NoSection", R"({"name": "L", "children": []})", "/", "a level of one to four sections"},
    {"ATiltedPiece",
     R"({"name": "L", "children": [{"name": "S", "components": [{"type": "MonoLevelSection"}], "children": [
        {"name": "Sp", "components": [{"type": "MonoSpawner"}]},
        {"name": "H", "transform": {"rotation": [10, 0, 0]}, "components": [{"type": "MonoHole"}]}]}]})",
     "/children/0/children/1", "the editor turns pieces about the vertical by whole degrees"},
    {"APlaceThatIsNoNumber",
     R"({"name": "L", "children": [{"name": "S", "components": [{"type": "MonoLevelSection"}], "children": [
        {"name": "W", "transform": {"position": [0, "up", 0]}, "components": [{"type": "MonoWall"}]}]}]})",
     "/children/0/children/0", "a transform of numbers"},
    {"NoReceiver",
     R"({"name": "L", "children": [{"name": "S", "components": [{"type": "MonoLevelSection"}], "children": [
        {"name": "Sp", "components": [{"type": "MonoSpawner"}]}]}]})",
     "/children/0", "the editor makes sections of one spawner and one receiver"},
};

// Has no engine fixture: refusing a file needs neither the asset root nor the piece library.
class EditorLevelUneditableTest : public ::testing::TestWithParam<UneditableCase> {};

TEST_P(EditorLevelUneditableTest, IsRefusedByItsPlace) {
    const UneditableCase& c = GetParam();
    EditorLevel level;
    std::string where, why;
    EXPECT_FALSE(EditorLevelFile::Read(json::parse(c.file), level, where, why));
    EXPECT_EQ(where, c.where);
    EXPECT_EQ(why, c.why);
}

INSTANTIATE_TEST_SUITE_P(Files, EditorLevelUneditableTest, ::testing::ValuesIn(Uneditable),
                         [](const ::testing::TestParamInfo<UneditableCase>& param) {
                             return param.param.name;
                         });

}  // namespace
}  // namespace Orrery::Testing
