/*
 * Makes one level, either from a seed and a difficulty or from a calendar date, and delivers it in
 * one of two ways. Without an output path the level text goes to standard output; with one, the
 * level and its solution become two files and a summary is printed. A date that cannot be parsed
 * returns 2 before any work is done, and success returns 0.
 */
#include "Generate.h"

#include <chrono>
#include <cstdio>

#include "LevelFile.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Errors.h"
#include "game/levelgen/DailyLevel.h"
#include "game/levelgen/LevelGenerator.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using namespace Orrery::Source;

int Generate(const SimOptions& options) {
    GeneratorRequest request{options.seed, options.difficulty, "Generated"};
    std::string what = "seed " + std::to_string(options.seed);
    if (!options.daily.empty()) {
        const std::optional<CivilDate> date = CivilDate::Parse(options.daily);
        if (!date) {
            std::fprintf(stderr, "orrery-sim: --daily needs a date as YYYY-MM-DD, not \"%s\"\n",
                         options.daily.c_str());
            return 2;
        }
        // Replaces the whole request, so the seed and difficulty options have no effect on a daily
        // level.
        request = DailyLevel::RequestFor(*date);
        what = "the daily level of " + date->Text();
    }
    AssetDatabase::SetRoot(options.assets);
    const auto started = std::chrono::steady_clock::now();
    // The piece library is loaded as an argument of this call, so the measured time includes
    // loading it.
    const GeneratedLevel level = LevelGenerator::Generate(PieceLibrary::Load(), request);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();

    const std::filesystem::path& out = options.solve.out;
    if (out.empty()) {
        // The solution text is not printed in this case; only the output path brings it out.
        std::fputs(level.levelText.c_str(), stdout);
    } else {
        WriteContentFile(out, level.levelText);
        WriteContentFile(SolutionBeside(out), level.solutionText);
        std::printf(
            "%s: %s, difficulty %s asked: score %s, %zu sections, %d moves, par %d s, its solution wins in "
            "%.2f s of play\n",
            out.string().c_str(), what.c_str(), HundredthsText(request.difficulty).c_str(),
            HundredthsText(level.rating.ScoreHundredths()).c_str(), level.rating.sections.size(),
            static_cast<int>(level.rating.Moves()), static_cast<int>(level.par), level.winSeconds);
        for (std::size_t k = 0; k < level.rating.sections.size(); ++k)
            std::printf("  section %zu: %s\n", k, level.rating.sections[k].Text().c_str());
    }
    // Goes to standard error, so that standard output holds nothing but the level when it is
    // redirected.
    std::fprintf(stderr, "orrery-sim: generated in %.0f ms (%d section layouts, %lld ways traced)\n", ms,
                 static_cast<int>(level.layouts), static_cast<long long>(level.traces));
    return 0;
}

}  // namespace Orrery::Sim
