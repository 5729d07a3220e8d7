// Shared levels through orrery-sim: every shipped level exported and imported again is the same level
// (its canonical text, under the name it is played under) and is won by its solution; a code is played
// with its own solution; and every hostile code is refused with its reason, writing nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "SimRun.h"
#include "common/TempDirectory.h"
#include "engine/content/CanonicalText.h"
#include "engine/core/Base64Url.h"
#include "engine/core/Crc32.h"
#include "engine/core/Deflate.h"
#include "game/sharing/ShareCode.h"

namespace Orrery::Testing {
namespace {

using Engine::CanonicalText;
using nlohmann::json;

// Bytes are read in binary mode, so comparisons see the file exactly as written. A file that
// cannot be opened gives an empty string rather than an error, and the comparison or parse that
// follows then fails.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// The temporary stream is closed at the end of the statement, so the file is complete on disk
// before a child process is started to read it.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

const std::filesystem::path Assets(ORRERY_ASSETS_DIR);

class ShareCodeRoundTrip : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(ShareCodeRoundTrip, GivesBackTheSameLevelWonByItsSolution) {
    const ShippedLevel& shipped = GetParam();
    std::string file = shipped.solution;
    // Everything from the suffix on is replaced, so "levels/level1.solution.json" becomes
    // "levels/level1.json". A path without the suffix makes find return npos, and replace then
    // throws std::out_of_range.
    file.replace(file.find(".solution.json"), std::string::npos, ".json");
    TempDirectory work;
    const SimRun exported = RunSim({"--export-code", (Assets / file).string()}, work.Path());
    ASSERT_EQ(exported.status, 0) << exported.Describe();
    // The code is the first line of standard output. Without a newline find returns npos and the
    // whole output is taken.
    const std::string code = exported.output.substr(0, exported.output.find('\n'));
    EXPECT_LE(code.size(), 8000u) << "a shipped level's code fits a chat message";

    const std::filesystem::path copy = work.Path() / "copy.json";
    // Here the code itself is the argument, while the tests below pass "@" and a file name.
    // Reusing the work folder is fine because the export's output is already in memory. The import
    // writes copy.json and, beside it, copy.solution.json.
    const SimRun imported = RunSim({"--import-code", code, "--out", copy.string()}, work.Path());
    ASSERT_EQ(imported.status, 0) << imported.Describe();
    EXPECT_NE(imported.errors.find("\"" + shipped.name + "\" is proven: its solution wins it"),
              std::string::npos)
        << imported.errors;
    // The same level: the shipped file in canonical text, named as the scene's include names it.
    json level = json::parse(ReadText(Assets / file));
    level["name"] = shipped.name;
    // Text is compared rather than parsed JSON, so a difference in formatting alone also fails the
    // test.
    EXPECT_EQ(ReadText(copy), CanonicalText::Write(level));
    EXPECT_EQ(ReadText(work.Path() / "copy.solution.json"),
              CanonicalText::Of(ReadText(Assets / shipped.solution), shipped.solution));
}

// The level list is built while the tests are being registered, so an unreadable scene or solution
// script shows up before any of these tests runs.
INSTANTIATE_TEST_SUITE_P(Shipped, ShareCodeRoundTrip, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& param) {
                             // Test names may hold only letters, digits and underscores, so the
                             // name is built from the index (0 gives "Level1") instead of the
                             // level's own name, which has a space in it.
                             return "Level" + std::to_string(param.param.index + 1);
                         });

std::string Level1() {
    return ReadText(Assets / "levels/level1.json");
}
std::string Solution1() {
    return ReadText(Assets / "levels/level1.solution.json");
}

TEST(ShareCodeTest, ACodeIsPlayedWithItsOwnSolution) {
    TempDirectory work;
    // The file ends in a newline after the code, so the test also needs that newline to be
    // tolerated.
    WriteText(work.Path() / "level.code", Source::ShareCode::Encode(Level1(), Solution1(), "Level 1") + "\n");
    // No solution is named on the command line: the drags that win have to come out of the code.
    const SimRun run = RunSim(
        {"--code", "@" + (work.Path() / "level.code").string(), "--autoplay", "--until", "win"}, work.Path());
    ASSERT_EQ(run.status, 0) << run.Describe();
    // The whole list is compared, so a second completion or another level's event fails the test
    // too.
    EXPECT_EQ(run.Analytics(), std::vector<std::string>{"level_complete 1"});
}

/// A code of the format's parts as given: the version, the lengths the header declares, the checksum
/// of `texts`, and `texts` compressed.
std::string RawCode(int version, std::uint32_t levelBytes, std::uint32_t solutionBytes,
                    const std::string& texts) {
    // The header is 13 bytes: the version in byte 0, then three 32-bit numbers, lowest byte first,
    // for the level length (bytes 1 to 4), the solution length (5 to 8) and the checksum (9 to
    // 12). A length of 16 is written as 10 00 00 00 in hex. Nothing compares the lengths with the
    // texts, which lets a case declare false ones.
    std::string bytes(1, static_cast<char>(version));
    for (const std::uint32_t value : {levelBytes, solutionBytes, Engine::Crc32::Of(texts)})
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    return Engine::Base64Url::Encode(bytes + Engine::Deflate::Compress(texts));
}

/// A code holding these texts as they are, canonical or not.
std::string CodeOfTexts(const std::string& level, const std::string& solution) {
    // Lengths and checksum are true here, so a refusal has to come from the texts themselves and
    // not from the wrapping around them.
    return RawCode(1, static_cast<std::uint32_t>(level.size()), static_cast<std::uint32_t>(solution.size()),
                   level + solution);
}

// Starts from the first level's winning solution and lets the caller spoil one thing, so that the
// change is what the refusal is about.
std::string WithSolution(const std::function<void(json&)>& change) {
    json solution = json::parse(Solution1());
    change(solution);
    return Source::ShareCode::Encode(Level1(), solution.dump(), "Level 1");
}

TEST(ShareCodeTest, EveryHostileCodeIsRefusedWithItsReasonAndWritesNothing) {
    const std::string good = Source::ShareCode::Encode(Level1(), Solution1(), "Level 1");
    std::string flipped = good;
    // The replacement always differs from the old character and is still one a code may have, so
    // the damage has to be found in the decoded data. The case below expects only the start of the
    // reason, since it does not pin down which check notices first.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    std::string deep = R"({"name": "Deep", "children": )";
    // The brackets balance, so this is well-formed JSON whose only oddity is its depth.
    for (int i = 0; i < 300; ++i)
        deep += "[";
    for (int i = 0; i < 300; ++i)
        deep += "]";
    deep += "}";
    // Objects inside each other, deeper than the loader builds, in JSON it reads.
    json tower = {{"name", "Tower"}};
    // Each pass wraps a copy of the tower so far in a new object, giving 111 nested objects in the
    // end.
    for (int i = 0; i < 110; ++i)
        tower = {{"name", "Tower"}, {"children", json::array({tower})}};
    json huge = {{"name", "Huge"}, {"children", json::array()}};
    // With the root object this makes the 3001 objects that the expected reason counts.
    for (int i = 0; i < 3000; ++i)
        huge["children"].push_back({{"name", "Wall"}});
    // This text is exactly 16 bytes long, the level length that the cases below declare when they
    // mean to be truthful.
    const std::string tiny = R"({"name": "Tiny"})";

    // Several cases rest on arithmetic. Dividing by 4 and multiplying again cuts at a whole group
    // of four characters, so the text still decodes and the compressed data is what ends early;
    // one character more leaves a partial group. Twelve characters decode to 9 bytes, fewer than
    // the 13 of the header. The huge size is 0xfffffff0 + 16 = 4294967296, which would wrap to 0
    // in 32 bits. Declaring 4 + 4 = 8 bytes is too few for the 16 that come out.
    const struct {
        const char* name;
        std::string code;
        // Text that must directly follow "orrery-sim: refused: " on standard error; it may stop
        // before the full message does.
        const char* reason;
    } cases[] = {
        {"an empty file", "", "there is no level code here: the text is empty"},
        {"not a code", "Hello, friend!", "this is not a level code: character 6 is not one a code has"},
        {"longer than a code may be", std::string(70000, 'A'),
         "the code is 70000 characters long, more than the 65536 a level code may have"},
        {"truncated", good.substr(0, good.size() / 2 / 4 * 4),
         "the code is damaged: the data ends inside a block"},
        {"truncated inside a character", good.substr(0, good.size() / 2 / 4 * 4 + 1),
         "the code is damaged: it ends in the middle of a character"},
        {"bit-flipped", flipped, "the code is damaged: "},
        {"too short for its header", good.substr(0, 12),
         "the code is damaged: it is too short to hold a level"},
        {"of a later format", RawCode(2, 16, 0, tiny),
         "the code is of format 2, which this version of the game cannot read (it reads format 1)"},
        {"a huge declared size", RawCode(1, 0xfffffff0u, 16, tiny),
         "the code says its level is 4294967296 bytes, more than the 1048576 a shared level may have"},
        {"more than it declares", RawCode(1, 4, 4, tiny),
         "the code is damaged: the data is larger than 8 bytes"},
        {"its checksum",
         [&] {
             // Characters 12 to 15 encode bytes 9 to 11, all within the checksum, so changing
             // character 14 leaves the version, lengths and compressed text intact.
             std::string code = RawCode(1, 16, 0, tiny);
             code[14] = code[14] == 'A' ? 'B' : 'A';  // a byte of the checksum
             return code;
         }(),
         "the code is damaged: its checksum does not match"},
        {"a deep level", CodeOfTexts(deep, "{}"),
         "the code holds no level the game can play: shared level: /children/0/0/0"},
        {"a level of objects nested too deep", CodeOfTexts(tower.dump(), R"({"events": []})"),
         "the level does not load: shared/tower.json: /children/0"},
        {"a huge level", CodeOfTexts(huge.dump(), "{}"),
         "the code's level is too large: 3001 scene objects, more than the 2000 a shared level may have"},
        {"not JSON inside", CodeOfTexts("{\"name\": ", "{}"),
         "the code holds no level the game can play: shared level: /"},
        {"a level that does not load",
         Source::ShareCode::Encode(
             R"({"name": "Broken", "children": [{"name": "Section 0", "components": [{"type": "MonoLevelSection", "vcam": "./Nowhere"}]}]})",
             "{\"events\": []}"),
         "the level does not load: shared/broken.json: /children/0/components/0/vcam (Section 0): dangling "
         "reference"},
        {"a solution that does not win", WithSolution([](json& s) {
             // The event still drags the same object and only its end point moves, so the script
             // stays acceptable and fails when it is played.
             s["events"][0]["to"] = {4.0, 6.0};
         }),
         "its solution does not win the level within 20 s of play"},
        {"a solution that drags another level's objects",
         WithSolution([](json& s) { s["events"][0]["drag"] = "/Levels/Level 2/Section 0/Field A"; }),
         "its solution is not one a shared level may carry: shared solution: /events/0: a shared level's "
         "solution "
         "only drags the level's own objects (\"/Levels/Level 1/...\")"},
        {"a solution that taps the menu", WithSolution([](json& s) {
             // The whole event is replaced, so no "drag" key is left beside the tap.
             s["events"][0] = {{"t", 1.0}, {"tap", "ButtonStart"}};
         }),
         "its solution is not one a shared level may carry: shared solution: /events/0: a shared level's "
         "solution "
         "only drags"},
        {"a solution that drags what the level does not have",
         WithSolution([](json& s) { s["events"][0]["drag"] = "/Levels/Level 1/Section 0/Field Z"; }),
         "its solution drags what the level does not have: shared solution: /events/0/drag: no scene object "
         "at "
         "\"/Levels/Level 1/Section 0/Field Z\""},
    };
    // All cases share one folder, and the checks below hold only while no case has written an
    // output there.
    TempDirectory work;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path codeFile = work.Path() / "given.code", out = work.Path() / "out.json";
        // Passing the code through a file treats the empty and the 70000-character code like the
        // others.
        WriteText(codeFile, c.code);
        const SimRun run =
            RunSim({"--import-code", "@" + codeFile.string(), "--out", out.string()}, work.Path());
        // A child ended by a signal reports 128 or more, so a crash cannot pass for a refusal.
        EXPECT_EQ(run.status, 2) << run.Describe();
        EXPECT_NE(run.errors.find(std::string("orrery-sim: refused: ") + c.reason), std::string::npos)
            << run.errors;
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(work.Path() / "out.solution.json"));
    }
}

}  // namespace
}  // namespace Orrery::Testing
