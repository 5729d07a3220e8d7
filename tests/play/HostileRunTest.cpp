// The headless runner under hostile options, folders and scripts: each case ends with the promised
// exit status and a message that says what is wrong, and none ends the game mid-run or hangs it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SimRun.h"
#include "common/TempDirectory.h"

namespace Orrery::Testing {
namespace {

// Runs the headless simulator once per table row and compares its exit status and standard error
// with what the row promises. Each row builds its extra arguments in a lambda, which may first
// write a script, a broken copy of the assets or a blocking file into the work folder. The test
// body makes that folder, calls the lambda, appends the result to the common arguments and starts
// the runner. Script and EditedAssets return an option with its path, so a row can pass their
// result on as it is.
struct HostileCase {
    const char* name;
    /// The arguments after the common ones, given the work folder (where files may be made first).
    std::function<std::vector<std::string>(const std::filesystem::path& work)> args;
    int status;
    /// Text standard error must hold ("" for none).
    const char* message;
};

// The stream is a temporary, so the file is flushed and closed at the semicolon, before the runner
// can open it.
std::vector<std::string> Script(const std::filesystem::path& work, const std::string& text) {
    std::ofstream(work / "script.json") << text;
    return {"--script", (work / "script.json").string()};
}

/// A copy of the shipped assets with `file` (relative to them) edited: `from` replaced by `to`.
std::vector<std::string> EditedAssets(const std::filesystem::path& work, const std::string& file,
                                      const std::string& from, const std::string& to) {
    const std::filesystem::path assets = work / "assets";
    // Existing files are not overwritten but make the copy throw, so a work folder takes one
    // EditedAssets call; further changes go straight into the copy, as the more.csv case does.
    std::filesystem::copy(ORRERY_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    std::ifstream in(assets / file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the first occurrence is replaced, so `from` must be long enough to hit the intended
    // place first.
    const std::size_t at = text.find(from);
    // Without this throw, a reworded asset would leave the copy intact and the case would fail
    // later with a misleading status.
    if (at == std::string::npos) throw std::runtime_error(file + " has no \"" + from + "\"");
    text.replace(at, from.size(), to);
    std::ofstream(assets / file, std::ios::binary | std::ios::trunc) << text;
    return {"--assets", assets.string()};
}

// The lambdas run only in the test body, so building this table touches no files. Of the two
// oversized script numbers below, 1e400 exceeds even a double, while 1e39 fits a double but not a
// float, and they are refused with different messages.
const HostileCase Cases[] = {
    {"HugeLevelCount",
     [](auto&) {
         return std::vector<std::string>{"--until", "levels:1e300"};
     },
     2, "--until levels:N needs a whole number N from 1 to 1e+06"},
    {"TinyFrameTime",
     [](auto&) {
         return std::vector<std::string>{"--frame-time", "1e-9"};
     },
     2, "--frame-time needs a number of seconds from 0.0001 to 1"},
    {"NanSeconds",
     [](auto&) {
         // NaN compares false with everything, so a plain "not above 0" test written as `x <= 0`
         // would let it through.
         return std::vector<std::string>{"--seconds", "nan"};
     },
     2, "--seconds needs a number of seconds above 0"},
    {"AbsoluteScene",
     [](auto&) {
         return std::vector<std::string>{"--scene", std::string(ORRERY_ASSETS_DIR) + "/scenes/game.json"};
     },
     0, ""},
    {"TraceThatCannotBeWritten",
     [](auto&) {
         // On Linux this device opens normally and fails each write with "no space left", so the
         // error appears at writing, not at opening.
         return std::vector<std::string>{"--trace", "/dev/full"};
     },
     3, "/dev/full: cannot write the trace"},
    {"SaveFolderThatCannotBeMade",
     [](const std::filesystem::path& work) {
         // A regular file as the parent makes creating the folder below it fail whatever the
         // user's permissions; the run must still end with 0.
         std::ofstream(work / "blocker") << "a file where the save folder should be";
         return std::vector<std::string>{"--save-dir", (work / "blocker" / "saves").string()};
     },
     0, ""},
    {"ScriptTapOnNothing",
     [](const std::filesystem::path& work) { return Script(work, R"([{"t": 2, "tap": "NoSuchButton"}])"); },
     2, "script.json: /0/tap: no UI object named \"NoSuchButton\""},
    {"ScriptDragOfNothing",
     [](const std::filesystem::path& work) {
         // The step is set for t 2 while the common arguments give --seconds 1, so the path has to
         // be resolved before the step is due.
         return Script(work, R"([{"t": 2, "drag": "/Levels/Nowhere", "to": [0, 0]}])");
     },
     2, "script.json: /0/drag: no scene object at \"/Levels/Nowhere\""},
    {"ScriptKeyNeedingEscapes",
     [](const std::filesystem::path& work) {
         // The message gives a JSON Pointer, where "~" is written ~0 and "/" is written ~1: the
         // key a/b~c becomes a~1b~0c.
         return Script(work, R"([{"t": 1, "up": [1, 1], "a/b~c": 1}])");
     },
     2, "script.json: /0/a~1b~0c: unknown key"},
    {"ScriptNumberOutOfRange",
     [](const std::filesystem::path& work) { return Script(work, R"([{"t": 1e400, "up": [1, 1]}])"); }, 2,
     "script.json: /: a number is too large for a script"},
    {"LocalizationRowTooShort",
     [](const std::filesystem::path& work) {
         return EditedAssets(work, "Localization/ui.csv", "play, Play, Играть, Spielen, Jugar, Jogar",
                             "play, Play");
     },
     2, "Localization/ui.csv: row 6: 2 cells, the header has 6"},
    {"LocalizationLanguageWithoutAText",
     [](const std::filesystem::path& work) {
         // Replacing "Key" by itself changes nothing; the call is here for the copy and the
         // --assets arguments.
         auto args = EditedAssets(work, "Localization/ui.csv", "Key", "Key");
         // The second table has no Russian column, so its key "quit" exists in English and German
         // but not in Russian, which the other table does offer.
         std::ofstream(work / "assets" / "Localization" / "more.csv")
             << "Key, English, German\nquit, Quit, Beenden\n";
         return args;
     },
     2, "Localization: Russian has no text for 1 key: \"quit\" (English has it)"},
    {"LocalizationTableEmpty",
     [](const std::filesystem::path& work) {
         auto args = EditedAssets(work, "Localization/ui.csv", "Key", "Key");
         // Overwrites the copied table with a single blank line, so not even a header is left.
         std::ofstream(work / "assets" / "Localization" / "ui.csv", std::ios::trunc) << "\n";
         return args;
     },
     2, "Localization/ui.csv: row 1: the table is empty"},
    {"LocalizationKeyWithoutText",
     [](const std::filesystem::path& work) {
         return EditedAssets(work, "scenes/game.json", R"("LocalizationKey": "hint")",
                             R"("LocalizationKey": "hnit")");
     },
     2, "/LocalizationKey (Canvas/Menu/Hint): no text for \"hnit\" in English in the Localization tables"},
    {"AnimatorDefaultStateMissing",
     [](const std::filesystem::path& work) {
         return EditedAssets(work, "scenes/game.json", R"("defaultState": "Idle")",
                             R"("defaultState": "Idel")");
     },
     2, "/defaultState (Canvas/Progress/Score/Value): no state is named \"Idel\""},
    {"PanelAnimatorWithoutItsState",
     [](const std::filesystem::path& work) {
         // Renames the state only in the animator; the panel still asks for "ScoresAdd".
         return EditedAssets(work, "scenes/game.json", R"({"name": "ScoresAdd")",
                             R"({"name": "ScoresAdded")");
     },
     2, "/animatorScoresCounter (Canvas/Progress): the animator has no state \"ScoresAdd\""},
    {"LateWithoutItsBase",
     [](auto&) {
         return std::vector<std::string>{"--autoplay", "--late", "1"};
     },
     2, "--late and --late-base go together"},
    {"LateBaseThatIsNoFile",
     [](const std::filesystem::path& work) {
         return std::vector<std::string>{"--autoplay", "--late", "1", "--late-base",
                                         (work / "nothing").string()};
     },
     2, "nothing: cannot read the trace"},
    {"ScriptFromADevice",
     [](auto&) {
         // Reading this device never reaches an end, so the runner must refuse it by file type
         // before reading.
         return std::vector<std::string>{"--script", "/dev/zero"};
     },
     2, "/dev/zero: /: cannot read the script: is not a regular file (a FIFO, a device or a socket)"},
    {"ScriptFromAFifo",
     [](const std::filesystem::path& work) {
         // Opened blocking, a FIFO nobody writes would hang the runner in open().
         if (::mkfifo((work / "fifo.json").c_str(), 0644) != 0) throw std::runtime_error("mkfifo");
         return std::vector<std::string>{"--script", (work / "fifo.json").string()};
     },
     2, "fifo.json: /: cannot read the script: is not a regular file (a FIFO, a device or a socket)"},
    {"ScriptIsAFolder",
     [](const std::filesystem::path& work) {
         std::filesystem::create_directory(work / "scripts");
         return std::vector<std::string>{"--script", (work / "scripts").string()};
     },
     2, "scripts: /: cannot read the script: is a folder, not a file"},
    {"ScriptTooLarge",
     [](const std::filesystem::path& work) { return Script(work, "[" + std::string(4u << 20, ' ') + "]"); },
     2,
     "script.json: /: cannot read the script: 4194306 bytes, more than the 4194304 an input script may have"},
    {"LateBaseFromADevice",
     [](auto&) {
         return std::vector<std::string>{"--autoplay", "--late", "1", "--late-base", "/dev/zero"};
     },
     2, "/dev/zero: cannot read the trace: is not a regular file (a FIFO, a device or a socket)"},
    {"ScriptPixelOutOfRange",
     [](const std::filesystem::path& work) { return Script(work, R"([{"t": 1, "up": [1e39, 1]}])"); }, 2,
     "script.json: /0/up: expected pixels [x, y]"},
};

inline void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileRunTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileRunTest, EndsAsPromisedWithAClearMessage) {
    const HostileCase& c = GetParam();
    TempDirectory work;
    std::vector<std::string> args{"--seconds", "1", "--save-dir", (work.Path() / "saves").string()};
    // Runs before the simulator starts, so the files the case makes are in place by then.
    const std::vector<std::string> more = c.args(work.Path());
    // The case's arguments follow the common ones, so a case that repeats --seconds or --save-dir
    // gives its value last.
    args.insert(args.end(), more.begin(), more.end());
    const SimRun run = RunSim(args, work.Path());
    EXPECT_EQ(run.status, c.status) << run.Describe();
    // An empty message is found at position 0, so those rows are decided by the status alone.
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
}

// The name becomes part of the test's name, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Hostile, HostileRunTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<HostileCase>& param) { return param.param.name; });

}  // namespace
}  // namespace Orrery::Testing
