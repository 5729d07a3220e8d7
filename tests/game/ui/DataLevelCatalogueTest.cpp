// The level catalogue: levels grouped by set in the catalogue's order with the unlisted ones last, a
// catalogue whose keys have no text or that lists a level twice refused at load with its file and
// place, and the shipped one naming every shipped level in every language.

#include "game/ui/DataLevelCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/TempDirectory.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Errors.h"
#include "game/ui/localization/LocalizationCheck.h"

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

// The fixture builds a small assets folder with one localization table, and Load writes a
// catalogue into it and reads it back through AssetDatabase. The tests then look at the groups and
// lookups of a good catalogue, or at the ContentError that a bad one throws. The last test uses
// the shipped assets instead and compares the catalogue with the levels in the game scene. The
// asset root and the loaded assets are shared by the process, so the root is set before anything
// is read and the assets are unloaded at the end.
class DataLevelCatalogueTest : public ::testing::Test {
  protected:
    DataLevelCatalogueTest() {
        std::filesystem::create_directories(dir.Path() / "Localization");
        std::filesystem::create_directories(dir.Path() / "data");
        // The key set_x is left out on purpose, since a test below needs a key without text. w1
        // and w2 have the same text, which is allowed: a key needs a text, not one of its own.
        std::ofstream(dir.Path() / "Localization" / "levels.csv")
            << "Key,English,Russian\nset_a,A,А\nset_b,B,Б\nmore,More,Ещё\nn1,One,Один\nw1,New,Новое\n"
               "n2,Two,Два\nw2,New,Новое\n";
        AssetDatabase::SetRoot(dir.Path());
        LocalizationCheck::CheckTables();
    }
    ~DataLevelCatalogueTest() override { AssetDatabase::UnloadAll(); }

    DataLevelCatalogue& Load(const std::string& json) {
        // Every catalogue is written to the same path, so the previous one is unloaded first to
        // have the file read anew.
        AssetDatabase::UnloadAll();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before it is loaded.
        std::ofstream(dir.Path() / "data" / "catalogue.json", std::ios::trunc) << json;
        return AssetDatabase::Load<DataLevelCatalogue>("data/catalogue.json");
    }

    // Members are destroyed after the destructor's body has run, so the assets are unloaded while
    // their folder still exists.
    Orrery::Testing::TempDirectory dir;
};

TEST_F(DataLevelCatalogueTest, GroupsFollowTheSetsWithTheUnlistedLevelsLast) {
    // The first set lists its levels against play order, and two sets share the key set_a. Only
    // the one with Level 2 can show up, as no case below has a Level 9.
    const DataLevelCatalogue& catalogue = Load(R"({"type": "DataLevelCatalogue", "othersNameKey": "more",
        "sets": [
          {"nameKey": "set_b", "levels": [{"level": "Level 3", "nameKey": "n2", "newKey": "w2"},
                                          {"level": "Level 1", "nameKey": "n1", "newKey": "w1"}]},
          {"nameKey": "set_a", "levels": [{"level": "Level 9", "nameKey": "n1", "newKey": "w1"}]},
          {"nameKey": "set_a", "levels": [{"level": "Level 2", "nameKey": "n2", "newKey": "w2"}]}]})");
    struct Case {
        std::vector<std::string> levels;
        // The numbers are positions in `levels`. In the second case Level 1 and Level 3 stand at 0
        // and 2 and go to set_b, while the two unlisted names at 1 and 3 go to the group "more".
        // Level 2 is absent there, so set_a has no group.
        std::vector<std::pair<std::string, std::vector<int>>> groups;
    };
    const std::vector<Case> cases{
        // A set lists its levels in any order; they come in play order. A set none of the levels is in
        // (Level 9) is left out.
        {{"Level 1", "Level 2", "Level 3"}, {{"set_b", {0, 2}}, {"set_a", {1}}}},
        {{"Level 1", "Mine", "Level 3", "Also mine"}, {{"set_b", {0, 2}}, {"more", {1, 3}}}},
        {{"Mine"}, {{"more", {0}}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::vector<int>>> got;
        for (const DataLevelCatalogue::Group& g : catalogue.Groups(c.levels))
            got.emplace_back(g.nameKey, g.levelIndexes);
        EXPECT_EQ(got, c.groups) << ::testing::PrintToString(c.levels);
    }
    // This check ends the test on failure, because the next line reads through the pointer.
    ASSERT_NE(catalogue.Find("Level 3"), nullptr);
    EXPECT_EQ(catalogue.Find("Level 3")->nameKey, "n2");
    EXPECT_EQ(catalogue.SetOf("Level 2")->nameKey, "set_a");
    EXPECT_EQ(catalogue.Find("Mine"), nullptr);
}

TEST_F(DataLevelCatalogueTest, KeysWithoutTextAndLevelsListedTwiceAreContentProblems) {
    // Each catalogue has a single problem, and the message counts sets from 1. In the last one
    // every key has a text, so only the repeated level is left to refuse, and it is reported at
    // the second set, where it is met again.
    const struct {
        const char* sets;
        const char* problem;
    } cases[] = {
        {R"([{"nameKey": "set_x", "levels": []}])",
         R"(data/catalogue.json: /sets: set 1: no text for "set_x" in English in the Localization tables)"},
        {R"([{"nameKey": "set_a", "levels": [{"level": "Level 1", "nameKey": "n1"}]}])",
         R"(data/catalogue.json: /sets: set 1: level "Level 1": newKey is empty)"},
        {R"([{"nameKey": "set_a", "levels": [{"level": "Level 1", "nameKey": "n1", "newKey": "w1"}]},
             {"nameKey": "set_b", "levels": [{"level": "Level 1", "nameKey": "n2", "newKey": "w2"}]}])",
         R"(data/catalogue.json: /sets: set 2: level "Level 1": is listed twice)"},
    };
    for (const auto& c : cases) {
        // The rest of the file is valid, as "more" has a text, so a refusal can only come from the
        // sets.
        const std::string json =
            std::string(R"({"type": "DataLevelCatalogue", "othersNameKey": "more", "sets": )") + c.sets + "}";
        try {
            Load(json);
            // Reached only when Load does not throw.
            ADD_FAILURE() << "accepted " << c.sets;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(ShippedLevelCatalogue, NamesEveryLevelOfTheGameScene) {
    AssetDatabase::SetRoot(ORRERY_ASSETS_DIR);
    LocalizationCheck::CheckTables();
    const DataLevelCatalogue& catalogue =
        AssetDatabase::Load<DataLevelCatalogue>("data/level_catalogue.json");
    // The scene is read as plain JSON, so the names come straight from the file without starting
    // the game.
    std::ifstream file(std::filesystem::path(ORRERY_ASSETS_DIR) / "scenes" / "game.json");
    const nlohmann::json scene = nlohmann::json::parse(file);
    std::vector<std::string> names;
    for (const nlohmann::json& object : scene.at("objects"))
        if (object.at("name") == "Levels")
            for (const nlohmann::json& level : object.at("children"))
                names.push_back(level.at("name").get<std::string>());
    // With an empty list the loop below would pass without checking anything, so a scene whose
    // levels were not found has to fail here.
    ASSERT_GE(names.size(), 30u);
    // Groups puts unlisted levels under othersNameKey, so a group with that key means that at
    // least one shipped level is missing from the catalogue.
    for (const DataLevelCatalogue::Group& group : catalogue.Groups(names))
        EXPECT_NE(group.nameKey, catalogue.othersNameKey) << "a shipped level the catalogue does not name";
    AssetDatabase::UnloadAll();
}

}  // namespace
