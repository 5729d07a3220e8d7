/*
 * Starts copies of the running executable, up to jobs_ at once, and collects each one's exit
 * status and trace. Run fills the free slots through Spawn, waits for a child to end and stores
 * the result under its request's index, so the order of finishing doesn't matter. Parent and child
 * exchange their data through the run's folder: the save and extra files go in, the trace and
 * standard error come out.
 */
#include "ChildRuns.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/BoundedFile.h"
#include "engine/core/Errors.h"

extern char** environ;

namespace Orrery::Sim {

using namespace Orrery::Engine;
using nlohmann::json;

namespace {

std::vector<json> TraceLines(std::istream& in) {
    std::vector<json> lines;
    for (std::string text; std::getline(in, text);) {
        if (text.empty()) continue;
        // With exceptions turned off, parse returns a discarded value for bad JSON, so a line cut
        // short costs only itself and the rest of the trace is kept.
        json line = json::parse(text, nullptr, false);
        if (!line.is_discarded()) lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<json> ReadTrace(const std::filesystem::path& file) {
    // A file that cannot be opened gives an empty trace, not an error; ReadTraceFile is the strict
    // counterpart.
    std::ifstream in(file);
    return TraceLines(in);
}

}  // namespace

std::vector<json> ReadTraceFile(const std::filesystem::path& file) {
    std::string text;
    try {
        text = BoundedFile::Read(file, maxTraceBytes, "a trace");
    } catch (const BoundedFile::Error& e) {
        throw ContentError(file.string() + ": cannot read the trace: " + e.what());
    }
    std::istringstream in(text);
    return TraceLines(in);
}

namespace {

/// A number as it reads back exactly: std::to_string's six decimals would change the frame time.
std::string FullPrecision(double value) {
    char text[40];
    // Seventeen significant digits bring back the same double: 1/60 would become 0.016667 with six
    // decimals. The longest such text has 24 characters, well within the buffer.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // searched text is not expanded again.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

void WriteLevelSave(const std::filesystem::path& saveDir, int levelIndex) {
    std::filesystem::create_directories(saveDir);
    const json save = {{"LastLevelIndex", {{"type", "int"}, {"value", levelIndex}}}};
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before Spawn goes on to start the child.
    std::ofstream(saveDir / "saves.txt", std::ios::binary) << save.dump(2) << "\n";
}

// Keeps a reference to `sim`, which must outlive this object. The link in /proc gives the
// executable's path whatever the working directory or argv[0]. At least one job is needed, or Run
// could never start a child.
ChildRuns::ChildRuns(const SimOptions& sim, std::filesystem::path work, int jobs)
    : sim_(sim),
      work_(std::move(work)),
      self_(std::filesystem::read_symlink("/proc/self/exe")),
      jobs_(std::max(1, jobs)) {}

std::filesystem::path ChildRuns::Dir(std::size_t i) const {
    // Numbers continue over the batches of one object: after a first batch of 3, the next one
    // begins with run3.
    return work_ / ("run" + std::to_string(runs_ + i));
}

std::vector<ChildResult> ChildRuns::Run(const std::vector<ChildRun>& runs) {
    std::vector<ChildResult> results(runs.size());
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < jobs_) {
            running[Spawn(next, runs[next])] = next;
            ++next;
        }
        int status = 0;
        // Waits for whichever child of the process ends first, so no other code may have children
        // running meanwhile. A pid that Spawn did not return, or -1 on failure, ends in the error
        // below.
        const pid_t pid = ::waitpid(-1, &status, 0);
        auto it = running.find(pid);
        if (it == running.end()) throw EngineError("orrery-sim: lost a child run");
        const std::size_t i = it->second;
        running.erase(it);
        const std::filesystem::path dir = Dir(i);
        results[i].trace = ReadTrace(dir / "trace.jsonl");
        // A signal becomes 128 plus its number, as in a shell: signal 11 gives 139, which counts
        // as a failure below. Statuses 0 and 1 are both handed back as results.
        results[i].status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (results[i].status > 1) {
            std::ifstream err(dir / "stderr.txt");
            std::stringstream text;
            text << err.rdbuf();
            // How it ended, in words: a crash has nothing on standard error to say it.
            const std::string how = WIFSIGNALED(status)
                                        ? "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
                                              ::strsignal(WTERMSIG(status)) + ")"
                                        : "failed (exit status " + std::to_string(results[i].status) + ")";
            const std::string said = text.str();
            throw EngineError("orrery-sim: a run " + how +
                              (said.empty() ? "; it wrote nothing on standard error" : ":\n" + said));
        }
        // Reached only for a run that is returned; a failed run's folder stays in place with its
        // trace and standard error.
        std::filesystem::remove_all(dir);
    }
    // Must wait until the batch is done, since Dir adds runs_ to the index of runs still in
    // progress.
    runs_ += runs.size();
    return results;
}

pid_t ChildRuns::Spawn(std::size_t i, const ChildRun& run) {
    const std::filesystem::path dir = Dir(i);
    // Also creates the run's folder as the parent of "saves", which the files written next rely
    // on.
    WriteLevelSave(dir / "saves", run.levelIndex);
    for (const auto& [name, text] : run.files)
        std::ofstream(dir / name, std::ios::binary) << text;
    std::vector<std::string> args{self_.string(),
                                  "--assets",
                                  sim_.assets.string(),
                                  "--scene",
                                  sim_.scene,
                                  "--frame-time",
                                  FullPrecision(sim_.frameTime),
                                  "--save-dir",
                                  (dir / "saves").string(),
                                  "--trace",
                                  (dir / "trace.jsonl").string()};
    if (!sim_.level.empty())
        args.insert(args.end(), {"--level", std::filesystem::absolute(sim_.level).string()});
    for (const std::string& a : run.args)
        args.push_back(Replaced(a, "{dir}", dir.string()));
    // The pointers lead into the strings of `args`, so `args` must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errors = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn reports failure through its return value, not through -1 and errno.
    if (spawned != 0) throw EngineError("orrery-sim: cannot start " + self_.string());
    return pid;
}

}  // namespace Orrery::Sim
