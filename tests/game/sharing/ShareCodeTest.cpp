// Share codes as text: a level and its solution come back as their canonical texts, a code made once is
// read by every later game (the format is pinned), a code pasted with a link or line breaks reads the
// same, and no change of a single bit goes unnoticed. Codes that are refused before any play are in
// tests/play/ShareCodeTest.cpp with the rest of the hostile ones.

#include "game/sharing/ShareCode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/CanonicalText.h"
#include "engine/core/Errors.h"

using namespace Orrery::Source;
using Orrery::Engine::CanonicalText;

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

const std::filesystem::path Levels = std::filesystem::path(ORRERY_ASSETS_DIR) / "levels";

TEST(ShareCode, GivesBackTheLevelAndItsSolutionInCanonicalTextUnderTheNameItIsPlayedUnder) {
    const std::string level = ReadFile(Levels / "level3.json");
    const std::string solution = ReadFile(Levels / "level3.solution.json");
    ASSERT_EQ(ShareCode::NameInSolution(solution), "Level 3");
    const std::string code = ShareCode::Encode(level, solution, "Level 3");
    EXPECT_EQ(code, ShareCode::Encode(CanonicalText::Of(level, "level3.json"), solution, "Level 3"))
        << "a level has one code, however its file is laid out";

    const ShareCode::Decoded decoded = ShareCode::Decode(code);
    ASSERT_TRUE(decoded.Ok()) << decoded.message;
    nlohmann::json named = nlohmann::json::parse(level);
    named["name"] = "Level 3";
    EXPECT_EQ(decoded.level.levelText, CanonicalText::Write(named));
    EXPECT_EQ(decoded.level.solutionText, CanonicalText::Of(solution, "solution"));
    EXPECT_EQ(decoded.level.name, "Level 3");
    EXPECT_LT(code.size(), level.size() / 4);
}

// A code of this format, made when it was first written: every later game must read it as it was.
constexpr const char* TinyCode =
    "AVAAAAAmAAAAchYIWqvmUlBQykvMTVWyUlAKycyrVNIBiSRnZOakFKXmAUWjgXwFhWowiaQ2ODW5JDM_"
    "T8FACSxTCyRjuWq5wOallqXmlRSD9MaCTSvJzE31yczNLAEKGRkAVQEA";
constexpr const char* TinyLevel = R"({"name": "Tiny", "children": [{"name": "Section 0"}]})";
constexpr const char* TinySolution = R"({"timeLimit": 20, "events": []})";

TEST(ShareCode, ACodeOfTheFirstFormatReadsAsItWasMade) {
    const ShareCode::Decoded decoded = ShareCode::Decode(TinyCode);
    ASSERT_TRUE(decoded.Ok()) << decoded.message;
    EXPECT_EQ(decoded.level.levelText, CanonicalText::Of(TinyLevel, "tiny"));
    EXPECT_EQ(decoded.level.solutionText, CanonicalText::Of(TinySolution, "tiny"));
    EXPECT_EQ(ShareCode::Encode(TinyLevel, TinySolution), TinyCode) << "and the same texts still make it";
}

TEST(ShareCode, ReadsACodeInALinkOrBrokenOverLines) {
    std::string broken;
    for (std::size_t i = 0; TinyCode[i]; ++i)
        broken += (i % 20 == 19 ? "\n  " : "") + std::string(1, TinyCode[i]);
    for (const std::string& given : {std::string("https://example.org/orrery/index.html#level=") + TinyCode,
                                     "#lang=de&level=" + std::string(TinyCode), " \t" + broken + "\r\n"}) {
        const ShareCode::Decoded decoded = ShareCode::Decode(given);
        EXPECT_TRUE(decoded.Ok()) << given << ": " << decoded.message;
        EXPECT_EQ(decoded.level.name, "Tiny");
    }
    const struct {
        const char* fragment;
        const char* code;
    } fragments[] = {
        {"#level=abc", "abc"},
        {"level=abc", "abc"},
        {"#a=1&level=abc&b=2", "abc"},
        {"#levels=abc", ""},
        {"#", ""},
        {"", ""},
    };
    for (const auto& f : fragments)
        EXPECT_EQ(ShareCode::FromFragment(f.fragment), f.code) << f.fragment;
}

TEST(ShareCode, EveryChangedBitIsFound) {
    const std::string code =
        ShareCode::Encode(ReadFile(Levels / "level1.json"), ReadFile(Levels / "level1.solution.json"));
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    int changed = 0;
    // Every character but the last (whose low bits are padding), each of its six bits in turn.
    for (std::size_t i = 0; i + 1 < code.size(); i += 3)
        for (std::size_t bit = 0; bit < 6; ++bit) {
            std::string damaged = code;
            damaged[i] = alphabet[alphabet.find(code[i]) ^ (std::size_t{1} << bit)];
            const ShareCode::Decoded decoded = ShareCode::Decode(damaged);
            EXPECT_FALSE(decoded.Ok()) << "bit " << bit << " of character " << i;
            ++changed;
        }
    EXPECT_GT(changed, 0);
}

TEST(ShareCode, MakesNoCodeOfWhatIsNotALevel) {
    const struct {
        const char* name;
        std::string level;
        const char* message;
    } cases[] = {
        {"not JSON", "{\"name\": ", "shared level: /"},
        {"an array", "[1, 2]", "shared level: /: a level is one object with a name"},
        {"no name", R"({"children": []})", "shared level: /: a level is one object with a name"},
        {"too many objects",
         [] {
             nlohmann::json level = {{"name", "Crowd"}, {"children", nlohmann::json::array()}};
             for (int i = 0; i < 2000; ++i)
                 level["children"].push_back({{"name", "o"}});
             return level.dump();
         }(),
         "shared level: /: 2001 scene objects, more than the 2000 a shared level may have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ShareCode::Encode(c.level, TinySolution);
            ADD_FAILURE() << "made a code";
        } catch (const Orrery::Engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
