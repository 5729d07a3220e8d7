/*
 * Turns a level and its solution into a share code and back, and sets up a code's level for play.
 * The three commands meet in Proven, which decodes a code and lets its level through only when the
 * proof run wins. Exporting goes through it too, with the code just encoded, so what is printed
 * has been decoded again and won. Results go to standard output, refusals and the proof's report
 * to standard error; a refusal is exit status 2.
 */
#include "ShareCommands.h"

#include <cstdio>
#include <string>

#include "LevelFile.h"
#include "LevelProof.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "game/sharing/ShareCode.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

/// The code given on the command line: the argument itself, or the file after "@".
std::string CodeArgument(const std::string& argument) {
    // "@codes/a.txt" reads codes/a.txt; an argument without the "@" is taken as the code itself.
    if (!argument.starts_with("@")) return argument;
    const std::filesystem::path file = argument.substr(1);
    try {
        // Room for a code broken over lines.
        return BoundedFile::Read(file, ShareCode::MaxCodeChars * 2, "a level code");
    } catch (const BoundedFile::Error& e) {
        throw ContentError(file.string() + ": /: cannot read the file: " + e.what());
    }
}

/// The code's level, proven; prints why when it is refused.
std::optional<SharedLevel> Proven(const SimOptions& options, const std::string& argument) {
    ShareCode::Decoded decoded = ShareCode::Decode(CodeArgument(argument));
    if (!decoded.Ok()) {
        std::fprintf(stderr, "orrery-sim: refused: %s\n", decoded.message.c_str());
        return std::nullopt;
    }
    // The asset root is set before the proof, which plays the level from these assets.
    AssetDatabase::SetRoot(options.assets);
    // The game's log lines of the proof's run are not the runner's output.
    Log::SetStderrEnabled(false);
    const ProofOutcome proof = LevelProof::Prove(options.assets, decoded.level, options.scene);
    Log::SetStderrEnabled(true);
    if (!proof.won) {
        std::fprintf(stderr, "orrery-sim: refused: %s\n", proof.problem.c_str());
        return std::nullopt;
    }
    std::fprintf(stderr, "orrery-sim: \"%s\" is proven: its solution wins it in %.2f s\n",
                 decoded.level.name.c_str(), proof.seconds);
    // The level is moved out last, after the message above has read its name.
    return std::move(decoded.level);
}

}  // namespace

int ExportCode(const SimOptions& options) {
    const std::filesystem::path& file = options.exportCode;
    const std::filesystem::path solution = options.solution.empty() ? SolutionBeside(file) : options.solution;
    const std::string levelText = ReadContentFile(file);
    const std::string solutionText = ReadContentFile(solution);
    std::string code;
    try {
        code = ShareCode::Encode(levelText, solutionText, ShareCode::NameInSolution(solutionText));
    } catch (const ContentError& e) {
        std::fprintf(stderr, "%s: %s\n", file.string().c_str(), e.what());
        return 2;
    }
    // Proven as a player's game will prove it: from the code.
    if (!Proven(options, code)) return 2;
    // Printed only after the proof, so a script that captures standard output gets a winning code
    // or nothing.
    std::printf("%s\n", code.c_str());
    return 0;
}

int ImportCode(const SimOptions& options) {
    const std::optional<SharedLevel> level = Proven(options, options.importCode);
    if (!level) return 2;
    const std::filesystem::path& out = options.solve.out;
    // Nothing is written before this point, so a refused code leaves existing files as they were.
    WriteContentFile(out, level->levelText);
    WriteContentFile(SolutionBeside(out), level->solutionText);
    std::printf("%s: \"%s\", with its solution beside it\n", out.string().c_str(), level->name.c_str());
    return 0;
}

int UseCode(SimOptions& options) {
    const std::optional<SharedLevel> level = Proven(options, options.code);
    if (!level) return 2;
    // Changed only after Proven has returned, because the proof is given the scene the options
    // named before.
    options.scene = LevelProof::ScenePath;
    options.solutionText = level->solutionText;
    return 0;
}

}  // namespace Orrery::Sim
