// Content that would exhaust the loader's stack, memory or time is refused at its place with the limit
// it passes: deep nesting within a file or across includes, includes that multiply, too many objects.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ContentFixture.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Scene.h"

using namespace Orrery::Engine;
using ::testing::HasSubstr;

namespace {

/// `count` objects named o0, o1, ... as the elements of a JSON array.
std::string Siblings(std::size_t count) {
    std::string text;
    // Elements are separated by a comma placed before each one but the first, so a count of 0
    // gives an empty string and the array stays valid JSON.
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? ",{\"name\":\"o" : "{\"name\":\"o") + std::to_string(i) + "\"}";
    return text;
}

struct LimitCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    /// Writes the content through `write(path, text)`; the scene loaded is "scenes/s.json".
    std::function<void(const std::function<void(const std::string&, const std::string&)>& write)> make;
    /// The one problem expected (file and pointer included, or the part that matters).
    std::string problem;
};

const LimitCase limitCases[] = {
    {"JsonNestedTooDeep",
     [](const auto& write) { write("scenes/s.json", std::string(100000, '[') + std::string(100000, ']')); },
     "nested deeper than 256 levels of objects and arrays"},
    {"ChildrenNestedTooDeep",
     [](const auto& write) {
         std::string text = "{\"name\":\"leaf\"}";
         // The 120 wrappers and the leaf make 121 nested objects, past the limit of 100. In
         // brackets that is 2 + 120 * 2 + 1 = 243 levels, still under 256, so the object limit is
         // the one that answers.
         for (int i = 0; i < 120; ++i)
             text = "{\"name\":\"n\",\"children\":[" + text + "]}";
         write("scenes/s.json", "{\"objects\":[" + text + "]}");
     },
     "objects nested deeper than 100 levels (children and includes together)"},
    {"IncludesNestedTooDeep",
     [](const auto& write) {
         // Each file is shallow and the chain f0 to f150 has no cycle, so the depth shows only
         // when it is added up across includes.
         for (int i = 0; i < 150; ++i)
             write("templates/f" + std::to_string(i) + ".json",
                   "{\"include\":\"templates/f" + std::to_string(i + 1) + ".json\"}");
         write("templates/f150.json", "{\"name\":\"leaf\"}");
         write("scenes/s.json", "{\"objects\":[{\"include\":\"templates/f0.json\"}]}");
     },
     "objects nested deeper than 100 levels (children and includes together)"},
    {"IncludesThatMultiply",
     [](const auto& write) {
         // Each level doubles the includes: 2 + 4 + ... + 2^30 is over two billion from 31 small
         // files. The nesting is just 31 objects, so the depth limit does not step in first.
         for (int i = 0; i < 30; ++i)
             write("templates/x" + std::to_string(i) + ".json",
                   "{\"name\":\"x\",\"children\":[{\"include\":\"templates/x" + std::to_string(i + 1) +
                       ".json\"},{\"include\":\"templates/x" + std::to_string(i + 1) + ".json\"}]}");
         write("templates/x30.json", "{\"name\":\"leaf\"}");
         write("scenes/s.json", "{\"objects\":[{\"include\":\"templates/x0.json\"}]}");
     },
     "/include (x): more than 10000 includes in the whole load"},
    {"TooManyObjectsInOneFile",
     [](const auto& write) {
         // One object too many: indices run from 0 to 400000, hence o400000 in the message. The
         // text is about 7.6 million bytes, so it stays below the file size limit.
         write("scenes/s.json", "{\"objects\":[" + Siblings(ContentLimits::maxObjectsPerFile + 1) + "]}");
     },
     "scenes/s.json: /objects/400000 (o400000): more than 400000 objects in one file"},
    {"TooManyObjectsInAll",
     [](const auto& write) {
         // A block is 1 + 999 = 1000 objects, and 600 of them make 600000, over the total of
         // 500000. Both the objects per file and the 600 includes stay within their own limits.
         write("templates/block.json", "{\"name\":\"block\",\"children\":[" + Siblings(999) + "]}");
         std::string includes;
         for (int i = 0; i < 600; ++i)
             includes += std::string(i ? "," : "") + "{\"include\":\"templates/block.json\"}";
         write("scenes/s.json", "{\"objects\":[" + includes + "]}");
     },
     "more than 500000 objects in the whole load, includes followed"},
    {"FileTooLarge",
     [](const auto& write) {
         // The JSON is 15 bytes and the padding 8388608, which gives the 8388623 in the message.
         // Trailing spaces are valid JSON, so nothing but the size is at fault.
         write("scenes/s.json", "{\"objects\": []}" + std::string(ContentLimits::maxFileBytes, ' '));
     },
     "scenes/s.json: /: cannot read the file: 8388623 bytes, more than the 8388608 a content file may have"},
};

// GoogleTest finds this by argument lookup and prints the case by its name instead of dumping its
// bytes.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

// ContentFixture is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class ContentLimitsTest : public Orrery::Testing::ContentFixture,
                          public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ContentLimitsTest, IsRefusedAtItsPlaceWithTheLimit) {
    GetParam().make([this](const std::string& path, const std::string& text) { Write(path, text); });
    Scene scene;
    const std::vector<std::string> problems =
        Problems([&] { SceneLoader::LoadInto(scene, "scenes/s.json"); });
    // Exactly one line is expected, because a limit that was reported again for each further
    // object would flood the output. It is an ASSERT so that problems[0] exists below.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_THAT(problems[0], HasSubstr(GetParam().problem));
    EXPECT_EQ(scene.ObjectCount(), 0u) << "nothing of a refused load stays";
}

INSTANTIATE_TEST_SUITE_P(Limits, ContentLimitsTest, ::testing::ValuesIn(limitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& param) { return param.param.name; });

}  // namespace
