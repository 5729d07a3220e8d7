/*
 * Pins down the text of a log line and the rule that only development builds write one. FormatLog
 * is checked on its own, then the three severities are read back from the log's memory. That
 * memory and the build flag are global, so the fixture clears the one and sets the other before a
 * test.
 */
#include "game/services/ProcessorDebug.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

using namespace Orrery::Engine;
using Orrery::Source::ProcessorDebug;

namespace {

class ProcessorDebugTest : public ::testing::Test {
  protected:
    ProcessorDebugTest() {
        Log::ClearMemory();
        Runtime::SetDevelopmentBuild(true);
    }
    // One test turns the flag off; turning it on here, even after a failed assertion, keeps that
    // from silencing later tests.
    ~ProcessorDebugTest() override { Runtime::SetDevelopmentBuild(true); }
};

TEST_F(ProcessorDebugTest, LineIsTimeSourceAndMessage) {
    const ProcessorDebug service;
    const std::string line = ProcessorDebug::FormatLog(&service, "hello");
    // gmock's matcher: POSIX regular expressions, without std::regex's compile time and false warnings
    EXPECT_THAT(
        line,
        ::testing::MatchesRegex(
            R"([0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} ::: Orrery\.Source\.ProcessorDebug ::: hello)"));

    Scene scene;
    SceneObject& go = scene.CreateObject("Main Camera");
    EXPECT_TRUE(line.find(" ::: ") != std::string::npos);
    // The line starts with the current time, so only its end is compared. A component is named by
    // its object with the type in parentheses, unlike the plain type name above.
    EXPECT_TRUE(ProcessorDebug::FormatLog(&go.GetTransform(), "m")
                    .ends_with(" ::: Main Camera (Orrery.Engine.Transform) ::: m"));
    // no source: the separators stand together; an empty message ends with the separator
    EXPECT_TRUE(ProcessorDebug::FormatLog(nullptr, "m").ends_with(" :::  ::: m"));
    EXPECT_TRUE(ProcessorDebug::FormatLog(nullptr, "").ends_with(" :::  ::: "));
}

TEST_F(ProcessorDebugTest, SeveritiesAndReleaseBuildsWriteNothing) {
    ProcessorDebug::Log(nullptr, "a");
    ProcessorDebug::LogWarning(nullptr, "b");
    ProcessorDebug::LogError(nullptr, "c");
    // Ends the test here if entries are missing, before the indexing below would run past the end.
    ASSERT_EQ(Log::Memory().size(), 3u);
    EXPECT_EQ(Log::Memory()[0].severity, LogSeverity::Info);
    EXPECT_EQ(Log::Memory()[1].severity, LogSeverity::Warning);
    EXPECT_EQ(Log::Memory()[2].severity, LogSeverity::Error);

    Log::ClearMemory();
    Runtime::SetDevelopmentBuild(false);
    ProcessorDebug::Log(nullptr, "a");
    ProcessorDebug::LogWarning(nullptr, "b");
    ProcessorDebug::LogError(nullptr, "c");
    EXPECT_TRUE(Log::Memory().empty());
}

}  // namespace
