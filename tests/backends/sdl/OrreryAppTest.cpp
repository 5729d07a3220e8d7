// The desktop app as a user runs it: options, the screenshot it writes, and its start-up errors.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/TempDirectory.h"
#include "engine/storage/SaveFolderLock.h"
#include "game/sharing/ShareCode.h"

namespace {

// Runs the built desktop app through the shell and judges it by its exit status, the text it
// prints and the files it leaves behind: screenshots, saves, the event log and recorded input.
// RunApp yields the status and text. Shoot builds on it and decodes the screenshot, so that tests
// can probe single pixels, and WonLevel searches the event log for a win. Runs that reach drawn
// frames are given a temporary save folder, and two runs in one test share a folder only where the
// second does not depend on it being fresh.
struct RunResult {
    // Stays -1 when the shell could not be started or ended without an ordinary exit. Exit
    // statuses run from 0 to 255, so -1 cannot be mistaken for one.
    int status = -1;
    std::string output;
};

/// Runs the app with `arguments`, its standard output and error together, after the shell commands
/// `before` (limits for the app, say).
RunResult RunApp(const std::string& arguments, const std::string& before = "") {
    RunResult r;
    // Leak checks off in the app too: LeakSanitizer's tracer cannot always stop the GL driver's threads
    // at exit (the same reason the backend tests run without them).
    const std::string command =
        before + "ASAN_OPTIONS=detect_leaks=0 '" + ORRERY_APP_PATH + "' " + arguments + " 2>&1";
    // The command goes through the shell, which is why paths are wrapped in single quotes and why
    // `before` can set limits: it runs in the same shell, and the app inherits them.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buffer{};
    // Each call takes at most 511 characters, so a longer line arrives in pieces that are joined
    // here. The loop runs to the end of the output before pclose; closing earlier could break the
    // app's pipe while it is still printing.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        r.output += buffer.data();
    const int status = ::pclose(pipe);
    // pclose returns an encoded wait status, not the exit code itself: an exit with 2 arrives as
    // 512 on Linux, and WEXITSTATUS turns it back into 2.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(OrreryApp, TheScreenshotIsAPortraitPngOfTheLastFrame) {
    const Orrery::Testing::TempDirectory dir;
    const std::string file = (dir.Path() / "shot.png").string();
    const RunResult r =
        RunApp("--screenshot '" + file + "' --frames 3 --save-dir '" + dir.Path().string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    int w = 0, h = 0, channels = 0;
    // The last argument asks for three channels whatever the PNG stores, so the 3-byte stride
    // below holds; `channels` receives the file's own count.
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << r.output;
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // Not one flat colour: sky above, the playfield below.
    const auto at = [&](int x, int y) { return pixels + (static_cast<std::size_t>(y) * 540 + x) * 3; };
    // Bytes are in the order red, green, blue, so this compares blue with red in the middle of the
    // top row.
    EXPECT_GT(at(270, 0)[2], at(270, 0)[0]) << "blue sky at the top";
    EXPECT_NE(at(270, 0)[1], at(270, 600)[1]);
    stbi_image_free(pixels);
}

TEST(OrreryApp, AMissingFontStopsStartUpNamingTheFile) {
    const RunResult r = RunApp("--font /no/such/font.ttf --frames 1");
    // Start-up failures exit with 1, refused options with 2; the tests below rely on the
    // difference.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("/no/such/font.ttf: font file not found"), std::string::npos) << r.output;
    // /dev/zero exists and can be opened, but reading it never reaches an end, so it has to be
    // refused by its kind before its contents are read.
    const RunResult device = RunApp("--font /dev/zero --frames 1");
    EXPECT_EQ(device.status, 1);
    EXPECT_NE(device.output.find("/dev/zero: not a regular file"), std::string::npos) << device.output;
}

TEST(OrreryApp, BadOptionsAreRefusedWithTheUsage) {
    // The cases cover an unknown option, missing values, text that is no number, and numbers out
    // of range. NaN has its own cases because every ordered comparison with it is false, so a
    // check such as "value <= 0" would let it through. The last two safe areas leave no room in
    // the default 540x960 window: 500 + 460 uses up the height of 960, and 300 + 300 exceeds the
    // width of 540.
    for (const char* arguments : {"--frobnicate",
                                  "--frames",
                                  "--frames none",
                                  "--balls -3",
                                  "--quit-after nan",
                                  "--quit-after 0",
                                  "--size 960",
                                  "--size 960x",
                                  "--size x540",
                                  "--size 960x540x",
                                  "--size 10x540",
                                  "--size 960x99999",
                                  "--render-scale 0",
                                  "--render-scale 1.5",
                                  "--render-scale nan",
                                  "--render-scale fast",
                                  "--render-scale",
                                  "--safe-area 0,47,0",
                                  "--safe-area 0,47,0,34,1",
                                  "--safe-area 0,-1,0,0",
                                  "--safe-area 0,500,0,460",
                                  "--safe-area 300,0,300,0"}) {
        const RunResult r = RunApp(arguments);
        EXPECT_EQ(r.status, 2) << arguments << "\n" << r.output;
        EXPECT_NE(r.output.find("usage: orrery"), std::string::npos) << arguments;
    }
    // The usage text is the same for different mistakes, so one case also checks that the message
    // says what was wrong.
    EXPECT_NE(RunApp("--quit-after nan").output.find("wants a number of seconds"), std::string::npos);
    const RunResult help = RunApp("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--screenshot"), std::string::npos);
}

TEST(OrreryApp, AutoRotateRegistersTheOrientationServiceWhichTheDesktopRefusesClearly) {
    const Orrery::Testing::TempDirectory dir;
    const RunResult r = RunApp("--auto-rotate --frames 2 --save-dir '" + dir.Path().string() + "'");
    // The refused orientation service is only reported; the app still draws its frames and exits
    // normally.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("not available on this platform"), std::string::npos) << r.output;
}

/// Runs the game headless to a screenshot and loads it (rows from the top).
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // No bounds are checked: x and y must lie inside the picture, and `rgb` is empty when no image
    // was loaded. In a picture 540 wide, At(195, 885) is byte (885 * 540 + 195) * 3 = 1434285.
    const unsigned char* At(int x, int y) const {
        return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};
// A failed run is noted with EXPECT because gtest's ASSERT macros cannot be used in a function
// that returns a value. The function therefore carries on and may return a picture without pixels.
// The screenshot has a fixed name, so a second call with the same folder overwrites the first
// file, though not the Picture already returned.
Picture Shoot(const std::string& arguments, const Orrery::Testing::TempDirectory& dir) {
    const std::string file = (dir.Path() / "shot.png").string();
    const RunResult r =
        RunApp(arguments + " --screenshot '" + file + "' --save-dir '" + dir.Path().string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    Picture p;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (!pixels) return p;
    p.rgb.assign(pixels, pixels + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(pixels);
    return p;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OrreryApp, ACodeIsPlayedOnASaveFolderOfItsOwnAndARefusedOneStartsTheGamesOwnLevels) {
    const Orrery::Testing::TempDirectory dir;
    const std::filesystem::path levels = std::filesystem::path(ORRERY_ASSETS_DIR) / "levels";
    const std::string code = Orrery::Source::ShareCode::Encode(
        ReadText(levels / "level4.json"), ReadText(levels / "level4.solution.json"), "Level 4");
    std::ofstream(dir.Path() / "level.code") << code;
    // Starts with the quote that closes the --code argument opened by both callers below, so it
    // must directly follow the code or its file name.
    const std::string saves = "' --frames 3 --save-dir '" + dir.Path().string() + "'";
    const RunResult played = RunApp("--code '@" + (dir.Path() / "level.code").string() + saves);
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_NE(played.output.find("share: \"Level 4\" is proven"), std::string::npos) << played.output;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "shared" / "saves.txt"));
    // Must be checked before the second run, which puts a saves.txt into this very folder.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "saves.txt")) << "the player's own saves are untouched";

    // Half of the code stands for one cut off while copying. It is passed as text this time,
    // whereas the first run read it from a file through the @ prefix.
    const RunResult refused = RunApp("--code '" + code.substr(0, code.size() / 2) + saves);
    ASSERT_EQ(refused.status, 0) << refused.output;
    EXPECT_NE(refused.output.find("share: the code is refused: the code is damaged"), std::string::npos)
        << refused.output;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "saves.txt")) << "the game's own levels started";
}

TEST(OrreryApp, TheMainMenuShowsItsStartButtonWhereItStands) {
    const Orrery::Testing::TempDirectory dir;
    const Picture menu = Shoot("--frames 40", dir);
    ASSERT_EQ(menu.width, 540);
    // the Play button (#ff6b5c, 170 pixels wide, centred 75 pixels above the bottom, below the arena),
    // left of its label
    const unsigned char* button = menu.At(195, 960 - 75);
    // The probe at x = 195 is 10 pixels inside the button's left edge: 270 - 170 / 2 = 185.
    EXPECT_NEAR(button[0], 0xff, 12);
    EXPECT_NEAR(button[1], 0x6b, 12);
    EXPECT_NEAR(button[2], 0x5c, 12);
}

TEST(OrreryApp, AHalfRenderScaleKeepsTheMenuAndItsButtonsWhereTheyAre) {
    const Orrery::Testing::TempDirectory dir;
    const Picture full = Shoot("--frames 40", dir);
    const Picture half = Shoot("--frames 40 --render-scale 0.5", dir);
    // The screenshot keeps the window's size at any render scale, which lets the same coordinates
    // be compared in both pictures.
    ASSERT_EQ(half.width, full.width);
    ASSERT_EQ(half.height, full.height);
    // The Play button (the interface, at full resolution) in its colour; the sky above the same.
    for (const auto& [x, y] : {std::pair{195, 960 - 75}, std::pair{270, 5}})
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(half.At(x, y)[c], full.At(x, y)[c], 6) << x << ", " << y << " channel " << c;
}

TEST(OrreryApp, ASafeAreaKeepsTheMenuClearOfTheNotchWhileItsBandReachesTheTop) {
    const Orrery::Testing::TempDirectory dir;
    const Picture menu = Shoot("--size 390x844 --safe-area 0,47,0,34 --frames 40", dir);
    ASSERT_EQ(menu.width, 390);
    // The Play button stands on the home indicator's inset: centred 34 + 54 pixels above the bottom
    // (150 canvas units at 0.361 pixels each), left of its label.
    const unsigned char* button = menu.At(145, 844 - 34 - 54);
    // The probe is at y = 844 - 34 - 54 = 756, and 50 pixels left of the window's middle at x =
    // 195.
    EXPECT_NEAR(button[0], 0xff, 12);
    EXPECT_NEAR(button[1], 0x6b, 12);
    EXPECT_NEAR(button[2], 0x5c, 12);
    // The title band is drawn up under the notch: the strip above the safe area has the band's colour
    // (taken below the Daily button in the band's corner).
    const unsigned char* strip = menu.At(10, 20);
    // Row 20 lies within the 47-pixel top inset and row 130 below it. The two are compared with
    // each other, so the band's colour can change without touching this test.
    const unsigned char* band = menu.At(10, 130);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(strip[c], band[c], 6) << "channel " << c;
}

TEST(OrreryApp, SizeOpensALandscapeWindow) {
    const Orrery::Testing::TempDirectory dir;
    const Picture wide = Shoot("--size 960x540 --frames 2", dir);
    EXPECT_EQ(wide.width, 960);
    EXPECT_EQ(wide.height, 540);
}

TEST(OrreryApp, ALevelInPlayShowsItsBallsOnTheFloor) {
    const Orrery::Testing::TempDirectory dir;
    // 240 frames are 4 seconds of play at 1/60 s each.
    const Picture play = Shoot("--frames 240 --play", dir);
    ASSERT_EQ(play.width, 540);
    // A ball (#ff5d73, lit) somewhere on the playfield: red well above green and blue.
    int ballPixels = 0;
    for (int y = 150; y < 850; ++y)
        for (int x = 40; x < 500; ++x) {
            const unsigned char* c = play.At(x, y);
            // The ball's own #ff5d73 is (255, 93, 115): 93 < 185, 115 < 205 and 115 > 93, so it
            // counts. The last condition keeps out orange reds such as the Play button's (255,
            // 107, 92), whose blue is below its green.
            if (c[0] > 150 && c[1] < c[0] - 70 && c[2] < c[0] - 50 && c[2] > c[1]) ++ballPixels;
        }
    EXPECT_GT(ballPixels, 30) << "no ball drawn on the floor";
}

}  // namespace

namespace {

// Searches the raw text, so the event's name and level must stand side by side in this order
// without spaces. The closing comma keeps level 1 from matching level 10. A missing log counts as
// no win.
bool WonLevel(const std::filesystem::path& saveDir, int level) {
    std::ifstream events(saveDir / "events.jsonl");
    std::stringstream text;
    text << events.rdbuf();
    return text.str().find(R"("event":"level_complete","level":)" + std::to_string(level) + ",") !=
           std::string::npos;
}

bool WonLevelOne(const std::filesystem::path& saveDir) {
    return WonLevel(saveDir, 1);
}

}  // namespace

TEST(OrreryApp, AReplayedSolutionWinsAndWhatItRecordsReplaysToAWinToo) {
    // Two save folders, so that the win found in the second can only come from the replayed
    // recording and not from the first run.
    const Orrery::Testing::TempDirectory first, second;
    const std::string recorded = (first.Path() / "recorded.json").string();
    // Level 1's solution wins at about 7.7 s: 500 frames of 1/60 s.
    const RunResult replay =
        RunApp("--replay '" ORRERY_ASSETS_DIR "/levels/level1.solution.json' --record '" + recorded +
               "' --frames 500 --save-dir '" + first.Path().string() + "'");
    ASSERT_EQ(replay.status, 0) << replay.output;
    // 500 frames are about 8.3 s, which leaves some 0.6 s after the win for it to be logged.
    EXPECT_TRUE(WonLevelOne(first.Path())) << replay.output;
    EXPECT_NE(replay.output.find("orrery: recorded"), std::string::npos) << replay.output;

    const RunResult again =
        RunApp("--replay '" + recorded + "' --frames 500 --save-dir '" + second.Path().string() + "'");
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(WonLevelOne(second.Path())) << "the recorded drag wins as the solution did\n" << again.output;
}

TEST(OrreryApp, AReplayPlaysTheLevelItsScriptIsForOrSaysWhichItPlays) {
    // A fresh save would start at level 1; level 2's solution wins at about 7.8 s.
    const Orrery::Testing::TempDirectory fresh, pixels;
    const RunResult own = RunApp("--replay '" ORRERY_ASSETS_DIR
                                 "/levels/level2.solution.json' --frames 520 "
                                 "--save-dir '" +
                                 fresh.Path().string() + "'");
    ASSERT_EQ(own.status, 0) << own.output;
    // A win logged for level 2 on a fresh save shows that the level was taken from the script.
    EXPECT_TRUE(WonLevel(fresh.Path(), 2)) << own.output;

    const std::string script = (pixels.Path() / "taps.json").string();
    // Taps at bare pixel positions name no object, so the script gives no hint of its level and
    // the app has to fall back on the save's.
    std::ofstream(script) << R"([{"t": 0.5, "down": [100, 100]}, {"t": 0.6, "up": [100, 100]}])";
    const RunResult taps =
        RunApp("--replay '" + script + "' --frames 60 --save-dir '" + pixels.Path().string() + "'");
    ASSERT_EQ(taps.status, 0) << taps.output;
    EXPECT_NE(
        taps.output.find("taps.json names no level's objects; replaying it on level 1, where the save is"),
        std::string::npos)
        << taps.output;
}

TEST(OrreryApp, ASaveFileOrFolderLinkedToItselfDoesNotStopTheGame) {
    const Orrery::Testing::TempDirectory dir;
    std::filesystem::create_directories(dir.Path() / "file");
    // A relative link target is resolved from the link's own folder, so this saves.txt points to
    // itself, and opening it fails with a loop error instead of "not found".
    std::filesystem::create_symlink("saves.txt", dir.Path() / "file" / "saves.txt");
    std::filesystem::create_directory_symlink(dir.Path() / "folder", dir.Path() / "folder");
    for (const char* saveDir : {"file", "folder"}) {
        const RunResult r = RunApp("--frames 3 --save-dir '" + (dir.Path() / saveDir).string() + "'");
        EXPECT_EQ(r.status, 0) << saveDir << "\n" << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "error.log")) << saveDir;
    }
}

// A failure of an instance whose save folder another instance holds is said on standard error only: it
// writes no error.log into that folder, whether it fails before the game starts or after.
TEST(OrreryApp, AFailingInstanceOnAnotherInstancesFolderWritesNoLogThere) {
    const Orrery::Testing::TempDirectory dir;
    // Has to stay alive through the loop, so that both runs find the folder held by this process.
    const std::optional<Orrery::Engine::SaveFolderLock> held =
        Orrery::Engine::SaveFolderLock::TryAcquire(dir.Path());
    ASSERT_TRUE(held.has_value());
    for (const char* failing : {"--font /no/such/font.ttf", "--replay /dev/zero"}) {
        const RunResult r =
            RunApp(std::string(failing) + " --frames 2 --save-dir '" + dir.Path().string() + "'");
        EXPECT_EQ(r.status, 1) << failing << "\n" << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "error.log")) << failing << "\n" << r.output;
    }
}

TEST(OrreryApp, AReplayScriptThatCannotBeReadStopsStartUpNamingTheProblem) {
    const Orrery::Testing::TempDirectory dir;
    const std::string broken = (dir.Path() / "broken.json").string();
    std::ofstream(broken) << R"([{"t": -1, "up": [0, 0]}])";
    const std::string fifo = (dir.Path() / "fifo.json").string();
    // Nothing ever writes to this pipe, and a plain open for reading would wait for a writer for
    // ever; the app must recognise its kind first.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string folder = (dir.Path() / "scripts").string();
    std::filesystem::create_directory(folder);
    const struct {
        std::string script;
        // The script's path, then the place in it, then the problem: "/0/t" is member t of the
        // first event, while "/" stands for the script as a whole.
        std::string message;
    } cases[] = {
        {broken, broken + ": /0/t: "},
        {"/dev/zero", "/dev/zero: /: cannot read the script: is not a regular file"},
        {fifo, fifo + ": /: cannot read the script: is not a regular file"},
        {folder, folder + ": /: cannot read the script: is a folder, not a file"},
    };
    for (const auto& c : cases) {
        const RunResult r =
            RunApp("--replay '" + c.script + "' --frames 2 --save-dir '" + dir.Path().string() + "'");
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(OrreryApp, ARecordingThatCannotBeWrittenKeepsTheEarlierOneAndAnUnwritablePathStopsStartUp) {
    const Orrery::Testing::TempDirectory dir;
    const std::string recorded = (dir.Path() / "recorded.json").string();
    const std::string earlier = "{\"events\": [\n  {\"t\": 1.0, \"up\": [1.0, 1.0]}\n]}\n";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // app starts.
    std::ofstream(recorded) << earlier;
    // A file size limit stands in for a full disk: writes past 2 KiB fail (EFBIG, the signal ignored).
    const std::string replay = "--replay '" ORRERY_ASSETS_DIR "/levels/level1.solution.json' --frames 200";
    // An ignored signal stays ignored in the programs a shell starts. Without the trap, the first
    // write past the limit would kill the app before it could report the failure.
    const RunResult full =
        RunApp("--record '" + recorded + "' " + replay + " --save-dir '" + dir.Path().string() + "'",
               "trap '' XFSZ; ulimit -f 2; ");
    EXPECT_EQ(full.status, 1) << full.output;
    EXPECT_NE(full.output.find(recorded + ": cannot write the recorded input"), std::string::npos)
        << full.output;
    // The old contents must survive byte for byte, so a failed write may not have truncated or
    // partly replaced the file.
    std::ifstream in(recorded);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), earlier)
        << "the earlier recording is kept";
    // Nor may a half-written temporary file be left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();

    const std::string nowhere = (dir.Path() / "missing" / "recorded.json").string();
    const RunResult unwritable =
        RunApp("--record '" + nowhere + "' --frames 2 --save-dir '" + dir.Path().string() + "'");
    EXPECT_EQ(unwritable.status, 1) << unwritable.output;
    EXPECT_NE(unwritable.output.find("cannot create " + (dir.Path() / "missing").string()), std::string::npos)
        << unwritable.output;
    // An unusable path has to be found out before the first frame, or a whole session could be
    // played and its recording then lost.
    EXPECT_EQ(unwritable.output.find("last frame"), std::string::npos)
        << "refused before play: " << unwritable.output;
}
