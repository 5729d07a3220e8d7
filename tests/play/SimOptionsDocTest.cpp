// orrery-sim's usage text and docs/sim.md's options table name the same options, so that neither
// drifts from the other as options come and go.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

/// Every "--name" in `text` (a name: lowercase letters and hyphens).
std::set<std::string> OptionNames(const std::string& text) {
    const auto isNameChar = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
    std::set<std::string> names;
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < text.size() && isNameChar(text[end]))
            ++end;
        if (end > at + 2) names.insert(text.substr(at, end - at));
        at = end - 2;
    }
    return names;
}

/// The first cells of docs/sim.md's options table.
std::string DocumentedOptionCells() {
    std::ifstream in(std::filesystem::path(ORRERY_SOURCE_DIR) / "docs/sim.md");
    std::string cells;
    bool inOptions = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) inOptions = line == "## Options";
        if (inOptions && line.starts_with("| `--")) cells += line.substr(0, line.find(" | ")) + "\n";
    }
    return cells;
}

TEST(SimOptionsDoc, TheUsageTextAndTheOptionsTableNameTheSameOptions) {
    const TempDirectory work;
    // A bad argument prints the usage text on standard error.
    const SimRun run = RunSim({"--no-such-option"}, work.Path());
    ASSERT_EQ(run.status, 2) << run.Describe();
    const std::string usage = run.errors.substr(run.errors.find("usage:"));
    const std::set<std::string> documented = OptionNames(DocumentedOptionCells());
    ASSERT_FALSE(documented.empty()) << "no options table in docs/sim.md";
    EXPECT_EQ(OptionNames(usage), documented) << "usage:\n" << usage;
}

}  // namespace
}  // namespace Orrery::Testing
