/*
 * Runs orrery-sim as a child process and turns what it leaves behind into a SimRun that tests can
 * query. StartSim launches the child and hands its process id to a RunningSim; Finish waits for it
 * and reads the trace, standard error and standard output back from files in the work folder, and
 * RunSim does both in one call. Those file names are fixed, so runs sharing a folder must follow
 * one another. The remaining functions list the shipped levels, prepare an edited copy of the
 * assets, and write or read the save file.
 */
#include "SimRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/hint/SolutionDrags.h"

// POSIX leaves this declaration to the program. It stands outside the namespace so that it names
// the C library's variable.
extern char** environ;

namespace Orrery::Testing {

using nlohmann::json;

namespace {

// A missing file reads as empty text, so a child that stopped before writing a trace still yields
// a SimRun with its status and errors.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Unlike ReadText this throws, naming the file, when it cannot be opened; malformed JSON throws as
// well.
json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot read");
    return json::parse(in);
}

}  // namespace

std::vector<json> SimRun::OfType(std::string_view type) const {
    std::vector<json> lines;
    // A line without a "type" counts as having an empty one, so it is skipped rather than raising
    // an error.
    for (const json& line : trace)
        if (line.value("type", "") == type) lines.push_back(line);
    return lines;
}

std::vector<std::string> SimRun::Analytics() const {
    std::vector<std::string> events;
    for (const json& e : OfType("analytics"))
        events.push_back(e.at("event").get<std::string>() + " " + std::to_string(e.at("level").get<int>()));
    return events;
}

std::vector<std::string> SimRun::UiStates() const {
    std::vector<std::string> states;
    for (const json& e : OfType("ui_state"))
        states.push_back(e.at("state").get<std::string>());
    return states;
}

std::string SimRun::Describe() const {
    std::string text =
        "exit status " + std::to_string(status) + "\nstandard error:\n" + errors + "\ntrace:\n";
    // The ball_spawned lines are left out along with the logs.
    for (const json& line : trace)
        if (line.value("type", "") != "log" && line.value("type", "") != "ball_spawned")
            text += line.dump() + "\n";
    return text;
}

SimRun RunSim(const std::vector<std::string>& args, const std::filesystem::path& work,
              const std::vector<std::string>& environment) {
    return StartSim(args, work, environment).Finish();
}

RunningSim StartSim(const std::vector<std::string>& args, const std::filesystem::path& work,
                    const std::vector<std::string>& environment) {
    const std::filesystem::path traceFile = work / "trace.jsonl";
    const std::filesystem::path errorFile = work / "stderr.txt";
    const std::filesystem::path outputFile = work / "stdout.txt";
    std::vector<std::string> all{ORRERY_SIM_PATH};
    all.insert(all.end(), args.begin(), args.end());
    // Finish reads trace.jsonl in the work folder, whatever path the caller's own --trace names.
    if (std::find(args.begin(), args.end(), "--trace") == args.end())
        all.insert(all.end(), {"--trace", traceFile.string()});
    // These pointers lead into the strings of `all`, which must not change or go away before the
    // spawn. The closing null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The redirections are applied in the child, and truncating keeps an earlier run's output out
    // of this one.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // This process's environment, with `environment` in place of the entries of the same names.
    std::vector<std::string> variables = environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        // The name keeps its "=", so a given "PATH=/x" replaces PATH but leaves a variable such as
        // PATH_EXTRA alone.
        const std::string_view name = variable.substr(0, variable.find('=') + 1);
        if (std::none_of(environment.begin(), environment.end(),
                         [&](const std::string& given) { return given.starts_with(name); }))
            variables.emplace_back(variable);
    }
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // The result is an error number, not -1 with errno, and argv[0] is used as a path without
    // searching PATH.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error(std::string("cannot start ") + argv[0]);
    return RunningSim(pid, traceFile, errorFile, outputFile);
}

RunningSim::~RunningSim() {
    // Zero means finished or moved from. Going on would be harmful, because kill with pid 0
    // signals this process's whole group.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int wait = 0;
    // Without this wait the killed child would remain as a zombie.
    waitpid(pid_, &wait, 0);
}

SimRun RunningSim::Finish() {
    int wait = 0;
    if (pid_ <= 0 || waitpid(pid_, &wait, 0) != pid_) throw std::runtime_error("lost the orrery-sim child");
    // Once reaped, the id may be given to another process, so it is cleared to keep the destructor
    // from killing that one.
    pid_ = 0;
    SimRun run;
    // An exit with 2 gives 2; a death by SIGKILL (9) gives 137, as shells report it.
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
    run.errors = ReadText(errorFile_);
    run.output = ReadText(outputFile_);
    // The trace is read only after the child has ended. A line that is not whole JSON makes the
    // parse throw.
    std::istringstream lines(ReadText(traceFile_));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) run.trace.push_back(json::parse(line));
    return run;
}

std::vector<ShippedLevel> ShippedLevels() {
    const std::filesystem::path assets = ORRERY_ASSETS_DIR;
    const json scene = ReadJson(assets / "scenes/game.json");
    std::vector<ShippedLevel> levels;
    for (const json& object : scene.at("objects"))
        for (const json& component : object.value("components", json::array()))
            if (component.at("type") == "LayerLevels")
                for (const json& level : component.at("levels")) {
                    // "/Levels/Level 1#MonoLevelController" names the level object "Level 1".
                    std::string path = level.at("levelCtrl").get<std::string>();
                    path = path.substr(0, path.find('#'));
                    ShippedLevel shipped;
                    // The count so far is the index, so numbering runs on across all the level
                    // entries found.
                    shipped.index = static_cast<int>(levels.size());
                    shipped.name = path.substr(path.rfind('/') + 1);
                    shipped.solution = Source::SolutionDrags::FileFor(shipped.name);
                    // Reading the script here means that a level without one makes the whole
                    // listing throw.
                    shipped.timeLimit = ReadJson(assets / shipped.solution).at("timeLimit").get<double>();
                    levels.push_back(shipped);
                }
    return levels;
}

std::filesystem::path AssetsWithFirstLevel(
    const std::filesystem::path& work,
    const std::function<void(json& level, const std::filesystem::path& assets)>& change) {
    std::filesystem::path assets = work / "assets";
    std::filesystem::copy(ORRERY_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path levelFile = assets / "levels/level1.json";
    json level = ReadJson(levelFile);
    // The edit runs before the level file is rewritten, so anything it writes to level1.json
    // itself is replaced by `level`.
    change(level, assets);
    std::ofstream(levelFile, std::ios::trunc) << level.dump(2);
    return assets;
}

void WriteLastLevelIndex(const std::filesystem::path& saveDir, int levelIndex) {
    // The save holds this one tag, and any earlier save in the folder is overwritten.
    const json save = {{"LastLevelIndex", {{"type", "int"}, {"value", levelIndex}}}};
    std::ofstream(saveDir / "saves.txt", std::ios::binary) << save.dump(2) << "\n";
}

int ReadLastLevelIndex(const std::filesystem::path& saveDir) {
    return ReadSave(saveDir).at("LastLevelIndex").at("value").get<int>();
}

json ReadSave(const std::filesystem::path& saveDir) {
    return ReadJson(saveDir / "saves.txt");
}

}  // namespace Orrery::Testing
