// orrery-sim: the shipped game (or any scene file) on the headless backend, at a fixed frame time,
// the same from run to run. Exit status: 0 when the run ends as asked, 1 when --until was not reached
// in time, 2 for bad arguments or content errors, 3 when the game fails while running or the trace
// cannot be written.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Autoplay.h"
#include "BuildInfo.h"
#include "ChildRuns.h"
#include "Generate.h"
#include "InputScript.h"
#include "LateTiming.h"
#include "LevelCheck.h"
#include "LevelFile.h"
#include "ParRule.h"
#include "Rating.h"
#include "ShareCommands.h"
#include "SimOptions.h"
#include "SliceTimes.h"
#include "Solver.h"
#include "Trace.h"
#include "backends/headless/HeadlessDevices.h"
#include "engine/app/App.h"
#include "engine/content/DataFolder.h"
#include "engine/core/DateTime.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameBoot.h"
#include "game/core/LayerDefault.h"
#include "game/levelgen/MonoLevelMaker.h"

using namespace Orrery;

namespace {

// Pieces of level-making work each frame (a few milliseconds of it).
constexpr std::int32_t LevelMakingSlice = 400;

std::filesystem::path NewTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orrery-sim-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw Engine::StorageError(pattern + ": cannot create a temporary save folder");
    return pattern;
}

/// The folder of this program (an installed tree keeps the game data beside it); empty when unknown.
/// Read from /proc, so the runner needs no device library for it.
std::filesystem::path ProgramFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

/// A scene given as a file on disk (an absolute path always is one) is read from its assets folder: the
/// folder above "scenes/", or the file's own folder.
void ResolveScene(Sim::SimOptions& o) {
    const std::filesystem::path given(o.scene);
    if (!std::filesystem::is_regular_file(given) ||
        (!given.is_absolute() && !o.assets.empty() && std::filesystem::is_regular_file(o.assets / given)))
        return;
    const std::filesystem::path file = std::filesystem::absolute(given);
    std::filesystem::path root = file.parent_path();
    if (root.filename() == "scenes") root = root.parent_path();
    o.assets = root;
    o.scene = std::filesystem::relative(file, root).generic_string();
}

/// Runs a step before play and returns its status; a content problem (printed as it stands) or any other
/// failure (printed with the program's name) is exit 2.
template <typename Step>
int BeforePlay(Step&& step) {
    try {
        return step();
    } catch (const Engine::ContentError& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orrery-sim: %s\n", e.what());
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = Sim::ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::fprintf(stderr, "orrery-sim: %s\n%s", error.c_str(), Sim::SimUsage());
        return 2;
    }
    Sim::SimOptions options = *parsed;
    if (options.help) {
        std::fputs(Sim::SimUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("orrery-sim %s\n", BuildInfo::Version);
        return 0;
    }
    const Engine::DataSearch dataSearch = BuildInfo::GameDataSearch(ProgramFolder());
    if (options.assets.empty()) options.assets = Engine::DataFolder::Find(dataSearch).value_or("");
    ResolveScene(options);
    if (options.assets.empty()) {
        try {
            Engine::DataFolder::Locate(dataSearch);
        } catch (const Engine::ContentError& e) {
            std::fprintf(stderr, "orrery-sim: %s\n", e.what());
            return 2;
        }
    }
    if (options.generate || !options.daily.empty()) return BeforePlay([&] { return Sim::Generate(options); });
    if (!options.exportCode.empty()) return BeforePlay([&] { return Sim::ExportCode(options); });
    if (!options.importCode.empty()) return BeforePlay([&] { return Sim::ImportCode(options); });
    if (!options.code.empty()) {
        const int used = BeforePlay([&] { return Sim::UseCode(options); });
        if (used != 0) return used;
    }
    if (options.sliceTimes > 0) return BeforePlay([&] { return Sim::SliceTimes(options); });
    if (!options.level.empty()) {
        const int used = BeforePlay([&] {
            Sim::UseLevelFile(options);
            return 0;
        });
        if (used != 0) return used;
    }
    if (options.check) return Sim::Check(options);
    if (options.solve.level > 0) return BeforePlay([&] { return Sim::Solve(options, options.solve); });
    if (options.par > 0) return BeforePlay([&] { return Sim::PrintPar(options, options.par); });
    if (options.rate != 0) return BeforePlay([&] { return Sim::Rate(options); });

    std::FILE* traceFile = stdout;
    if (!options.trace.empty()) {
        traceFile = std::fopen(options.trace.c_str(), "w");
        if (!traceFile) {
            std::fprintf(stderr, "orrery-sim: %s: cannot write the trace\n", options.trace.c_str());
            return 2;
        }
    }
    Engine::Log::SetStderrEnabled(false);
    Engine::DateTime::UseGameClock(true);
    // Levels are made between frames by work done, not time taken: the same run on every machine.
    Source::MonoLevelMaker::SliceByWork(LevelMakingSlice);
    Sim::Trace trace(traceFile);
    Headless::HeadlessDevices devices = Headless::MakeDevices();
    Headless::HeadlessPlatform& platform = devices.platform;
    Engine::App app(std::move(devices.devices));
    Sim::ScriptPlayer script;
    Sim::Autoplay autoplay(options.assets, options.solution);
    if (!options.solutionText.empty())
        autoplay.UseSolution(Sim::InputScript::Parse(options.solutionText, "shared solution"));
    const int started = BeforePlay([&] {
        if (!options.saveDirGiven) {
            options.saveDir = NewTempDir();
            std::fprintf(stderr, "orrery-sim: saving in %s\n", options.saveDir.c_str());
        }
        Sim::InputScript input;
        if (!options.script.empty()) input = Sim::InputScript::Load(options.script);
        trace.Connect();
        Source::GameBoot::Start(app, {options.assets, options.saveDir, options.scene});
        // Every target is looked up before play, so a typo is a content error, not a failure mid-run.
        if (!options.script.empty()) {
            input.CheckTargets(app.GetScene());
            script.Start(std::move(input), 0.0);
        }
        if (options.autoplay) autoplay.CheckSolutions(app.GetScene());
        if (!options.firstTap.empty()) autoplay.FirstTap(options.firstTap);
        if (options.late >= 0.0)
            autoplay.PlayLate(Sim::LateTiming(
                options.late, Sim::LateTiming::OpeningsOf(Sim::ReadTraceFile(options.lateBase))));
        return 0;
    });
    if (started != 0) return started;

    int status = 0;
    try {
        while (Engine::Time::UnscaledNow() < options.seconds - 1e-9) {
            const double now = Engine::Time::UnscaledNow();
            if (script.Running()) script.Frame(platform, app.GetScene(), now);
            if (options.autoplay) autoplay.Frame(platform, app.GetScene(), now);
            platform.Advance(options.frameTime);
            app.Frame(options.frameTime);
            trace.Frame(app.GetScene());
            if (options.untilLevels > 0 && trace.LevelsWon() >= options.untilLevels) break;
        }
        if (options.untilLevels > 0 && trace.LevelsWon() < options.untilLevels) status = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orrery-sim: the game failed at %.3f s: %s\n", Engine::Time::UnscaledNow(),
                     e.what());
        status = 3;
    }
    const Source::LayerDefault* layer = Source::LayerDefault::DefaultOrNull();
    trace.Write("summary", {{"frames", Engine::Time::FrameCount()},
                            {"levels", layer ? static_cast<int>(layer->levels.size()) : 0},
                            {"levels_won", trace.LevelsWon()},
                            {"balls_spawned", trace.BallsSpawned()}});
    trace.Disconnect();
    app.Stop();
    // A trace that could not be written is a failed run, said on stderr (the trace itself is lost).
    const bool flushed = std::fflush(traceFile) == 0 && !std::ferror(traceFile) && !trace.WriteFailed();
    const bool closed = traceFile == stdout || std::fclose(traceFile) == 0;
    if (!flushed || !closed) {
        std::fprintf(stderr, "orrery-sim: %s: cannot write the trace\n",
                     options.trace.empty() ? "standard output" : options.trace.c_str());
        return 3;
    }
    return status;
}
