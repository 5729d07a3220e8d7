// Finding the game data: beside the program, then the install prefix, then the source tree for a run
// from the build folder, on real folders.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/TempDirectory.h"
#include "engine/content/DataFolder.h"
#include "engine/core/Errors.h"

using namespace Orrery::Engine;
using ::testing::HasSubstr;

namespace {

/// Folders as an installed tree, a second prefix, a build folder and a source tree lay them out.
class DataFolderTest : public ::testing::Test {
  protected:
    DataFolderTest() {
        // These three folders hold the marker file scenes/game.json; the folders made below do
        // not.
        for (const char* data : {"moved/share/orrery", "prefix/share/orrery", "source/assets"}) {
            std::filesystem::create_directories(Root() / data / "scenes");
            std::ofstream(Root() / data / "scenes/game.json") << "{}";
        }
        // bare/share/orrery gets a scenes folder but no game.json, so a search that looked only
        // for folders would wrongly accept it.
        for (const char* folder : {"moved/bin", "bare/bin", "bare/share/orrery/scenes", "build/apps/orrery"})
            std::filesystem::create_directories(Root() / folder);
        // A program folder under build-link is textually outside build, so it counts as a run from
        // the build folder only once links are resolved.
        std::filesystem::create_directory_symlink(Root() / "build", Root() / "build-link");
    }

    const std::filesystem::path& Root() const { return dir_.Path(); }

    // Empty arguments stay empty paths, meaning unknown. Joining them to Root() would instead name
    // the temporary folder itself.
    DataSearch Search(const std::string& programDir, const std::string& installedData) const {
        DataSearch search;
        search.programDir = programDir.empty() ? std::filesystem::path() : Root() / programDir;
        search.dataFromProgram = "../share/orrery";
        search.installedData = installedData.empty() ? std::filesystem::path() : Root() / installedData;
        search.buildDir = Root() / "build";
        search.sourceData = Root() / "source/assets";
        return search;
    }

  private:
    Orrery::Testing::TempDirectory dir_;
};

TEST_F(DataFolderTest, TakesTheFirstPlaceThatHoldsTheData) {
    struct Case {
        const char* what;
        const char* programDir;
        const char* installedData;
        const char* found;  // "" for none
    };
    // The order of preference shows where two places hold data: moved/bin has both its own data
    // and the prefix, and its own wins. "missing" names a folder that is not created.
    const Case cases[] = {
        {"beside a moved program, ahead of the prefix", "moved/bin", "prefix/share/orrery",
         "moved/share/orrery"},
        {"the prefix when nothing is beside the program", "bare/bin", "prefix/share/orrery",
         "prefix/share/orrery"},
        {"a data folder without the marker is passed over", "bare/bin", "bare/share/orrery", ""},
        {"the prefix when the program's folder is unknown", "", "prefix/share/orrery", "prefix/share/orrery"},
        {"the source tree for a run from the build folder", "build/apps/orrery", "missing", "source/assets"},
        {"the build folder reached through a link", "build-link/apps/orrery", "", "source/assets"},
        {"the prefix ahead of the source tree", "build/apps/orrery", "prefix/share/orrery",
         "prefix/share/orrery"},
        {"never the source tree outside the build folder", "bare/bin", "", ""},
    };
    for (const Case& c : cases) {
        const auto found = DataFolder::Find(Search(c.programDir, c.installedData));
        if (*c.found == '\0') {
            EXPECT_FALSE(found) << c.what << ": found " << found.value_or("");
        } else {
            // Both sides must be canonical: the path from the program contains "..", and the
            // temporary folder may itself lie behind a link. value_or turns an empty result into a
            // failed comparison that names the case, not an exception.
            EXPECT_EQ(found.value_or(""), std::filesystem::canonical(Root() / c.found)) << c.what;
        }
    }
}

TEST_F(DataFolderTest, NoDataNamesTheMarkerAndEveryFolderTried) {
    // From bare/bin, ../share/orrery leads to bare/share/orrery, the same folder as the installed
    // data, so two entries become one candidate. The source tree is no candidate because bare/bin
    // lies outside build.
    const DataSearch search = Search("bare/bin", "bare/share/orrery");
    EXPECT_EQ(DataFolder::Candidates(search).size(), 1u) << "the same folder twice is tried once";
    try {
        // Locate throws where Find returns an empty result, and its message has to tell the user
        // both the marker and the folder looked in.
        DataFolder::Locate(search);
        FAIL() << "no data, yet a folder was returned";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr("scenes/game.json: no game data found"));
        EXPECT_THAT(e.what(), HasSubstr(std::filesystem::canonical(Root() / "bare/share/orrery").string()));
    }
    // With no folder given at all there is nothing to list, and the error is still a ContentError.
    EXPECT_THROW(DataFolder::Locate(DataSearch{}), ContentError);
}

}  // namespace
