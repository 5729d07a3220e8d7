// The player's own levels in the save folder: saved, listed, opened, duplicated and deleted; a damaged
// file is listed with its problem, naming the file and the place, and costs no other level.

#include "game/editor/MyLevels.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/EngineFixture.h"
#include "common/TempDirectory.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Errors.h"

namespace Orrery::Testing {
namespace {

using namespace Orrery::Source;

// Saves levels through MyLevels into a temporary save folder and reads them back by number,
// looking at the files themselves where the result on disk matters. A level is kept as a numbered
// JSON file, with its solution script in a second file beside it, and the two must stay in step
// when a level is saved again or copied. WriteRaw puts files into the same folder without
// MyLevels, to stand for damaged or foreign ones. Each test starts with an empty folder of its
// own.
class MyLevelsTest : public EngineFixture {
  protected:
    MyLevelsTest() { Engine::AssetDatabase::SetRoot(ORRERY_ASSETS_DIR); }
    // Makes the folder first, since MyLevels may not have saved anything yet. Binary mode keeps
    // the bytes as given, and the unnamed stream closes at the end of the statement, so the file
    // is complete when the next call reads it.
    void WriteRaw(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(saves.Path() / MyLevels::Folder);
        std::ofstream(saves.Path() / MyLevels::Folder / name, std::ios::binary) << text;
    }
    TempDirectory saves;
};

std::vector<int> Numbers(const std::vector<MyLevels::Entry>& entries) {
    std::vector<int> numbers;
    for (const auto& e : entries)
        numbers.push_back(e.number);
    return numbers;
}

TEST_F(MyLevelsTest, SavesListsOpensDuplicatesAndDeletes) {
    MyLevels mine(saves.Path(), PieceLibrary::Load());
    EXPECT_TRUE(mine.List().empty()) << "no folder yet is no level";

    EditorLevel level = EditorLevel::Empty();
    ASSERT_GE(level.Place(0, PieceKind::Wall, 1, 1), 0);
    const int first = mine.Save(level);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(saves.Path() / "my-levels/1.json"));
    ASSERT_TRUE(level.AddSection());
    // With a number the level replaces the one saved there; without one it takes a new number.
    EXPECT_EQ(mine.Save(level, first), first) << "saved again in its place";
    EXPECT_EQ(mine.Load(first).sections.size(), 2u);

    const int copy = mine.Duplicate(first);
    EXPECT_EQ(copy, 2);
    // Only the sections are compared, because the copy is named after its own number.
    EXPECT_EQ(mine.Load(copy).sections, mine.Load(first).sections);
    EXPECT_NE(mine.Text(copy).find("\"name\": \"My level 2\""), std::string::npos);
    WriteRaw("notes.txt", "not a level");
    EXPECT_EQ(Numbers(mine.List()), (std::vector<int>{1, 2}));

    EXPECT_TRUE(mine.Delete(first));
    EXPECT_FALSE(mine.Delete(first));
    EXPECT_EQ(Numbers(mine.List()), (std::vector<int>{2}));
    // With 1 deleted and 2 still there, the new level gets 3, one past the highest.
    EXPECT_EQ(mine.Save(EditorLevel::Empty()), 3)
        << "a deleted number is not given again while a later one lives";
    EXPECT_THROW(mine.Load(first), Engine::ContentError);
}

TEST_F(MyLevelsTest, AProvenLevelKeepsItsSolutionBesideItAndAnEditedOneLosesIt) {
    MyLevels mine(saves.Path(), PieceLibrary::Load());
    EditorLevel level = EditorLevel::Empty();
    // No proof is run here: a par and a script set by hand are enough to see that they are stored
    // together.
    level.par = 9;
    const std::string script = "{\"timeLimit\": 20, \"par\": 9, \"events\": []}\n";
    const int proven = mine.Save(level, 0, script);
    EXPECT_EQ(mine.Solution(proven), script);
    EXPECT_EQ(mine.Load(proven).par, 9);
    const int copy = mine.Duplicate(proven);
    EXPECT_EQ(mine.Solution(copy), script) << "a copy is proven as its original";

    // Saving over the copy without a script removes its old script file, and the par of 9 is
    // stored as none.
    EXPECT_EQ(mine.Save(level, copy), copy) << "a par without its solution";
    EXPECT_EQ(mine.Load(copy).par, 0) << "is no proof";
    EXPECT_EQ(mine.Solution(copy), "");
    EXPECT_FALSE(std::filesystem::exists(saves.Path() / "my-levels/2.solution.json"));
    EXPECT_EQ(mine.Solution(proven), script);
}

TEST_F(MyLevelsTest, ADamagedLevelNamesItsFileAndPlaceAndCostsNoOther) {
    MyLevels mine(saves.Path(), PieceLibrary::Load());
    const int good = mine.Save(EditorLevel::Empty());
    // The first file breaks off in the middle of its JSON and fails in the parser; the second is
    // good JSON but has a section without a receiver, so it fails in the editor's own reading.
    WriteRaw("2.json", "{\"name\": \"Broken\", \"children\": [");
    WriteRaw(
        "3.json",
        R"({"name": "L", "children": [{"name": "S", "components": [{"type": "MonoLevelSection"}], "children": [
                {"name": "Sp", "components": [{"type": "MonoSpawner"}]}]}]})");
    const std::vector<MyLevels::Entry> entries = mine.List();
    ASSERT_EQ(Numbers(entries), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(entries[0].problem, "");
    // Only the start is compared, as the rest is the JSON parser's own message.
    EXPECT_TRUE(entries[1].problem.starts_with("my-levels/2.json: ")) << entries[1].problem;
    EXPECT_EQ(entries[2].problem,
              "my-levels/3.json: /children/0: the editor makes sections of one spawner and one receiver");

    // A new level takes a number of its own; the damaged files stay as they were.
    EXPECT_EQ(mine.Save(EditorLevel::Empty()), 4);
    // Read as plain text, past MyLevels, to show that neither List nor Save rewrote the damaged
    // file.
    std::ifstream kept(saves.Path() / "my-levels/2.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}),
              "{\"name\": \"Broken\", \"children\": [");
    EXPECT_NO_THROW(mine.Load(good));
}

}  // namespace
}  // namespace Orrery::Testing
