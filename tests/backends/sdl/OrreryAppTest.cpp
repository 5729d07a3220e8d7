// The desktop app as a user runs it: options, the screenshot it writes, and its start-up errors.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "common/TempDirectory.h"

namespace {

struct RunResult {
    int status = -1;
    std::string output;
};

/// Runs the app with `arguments`, its standard output and error together.
RunResult RunApp(const std::string& arguments) {
    RunResult r;
    const std::string command = std::string("'") + ORRERY_APP_PATH + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        r.output += buffer.data();
    const int status = ::pclose(pipe);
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
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << r.output;
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // Not one flat colour: sky above, the playfield below.
    const auto at = [&](int x, int y) { return pixels + (static_cast<std::size_t>(y) * 540 + x) * 3; };
    EXPECT_GT(at(270, 0)[2], at(270, 0)[0]) << "blue sky at the top";
    EXPECT_NE(at(270, 0)[1], at(270, 600)[1]);
    stbi_image_free(pixels);
}

TEST(OrreryApp, AMissingFontStopsStartUpNamingTheFile) {
    const RunResult r = RunApp("--font /no/such/font.ttf --frames 1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("/no/such/font.ttf"), std::string::npos) << r.output;
}

TEST(OrreryApp, BadOptionsAreRefusedWithTheUsage) {
    for (const char* arguments : {"--frobnicate", "--frames", "--frames none", "--balls -3"}) {
        const RunResult r = RunApp(arguments);
        EXPECT_EQ(r.status, 2) << arguments << "\n" << r.output;
        EXPECT_NE(r.output.find("usage: orrery"), std::string::npos) << arguments;
    }
    const RunResult help = RunApp("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--screenshot"), std::string::npos);
}

TEST(OrreryApp, AutoRotateRegistersTheOrientationServiceWhichTheDesktopRefusesClearly) {
    const Orrery::Testing::TempDirectory dir;
    const RunResult r = RunApp("--auto-rotate --frames 2 --save-dir '" + dir.Path().string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("not available on this platform"), std::string::npos) << r.output;
}

}  // namespace
