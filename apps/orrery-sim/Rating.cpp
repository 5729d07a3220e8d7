/*
 * Measures how hard levels are by playing grids of drags and counting those that complete each
 * section. RateLevel goes through the sections in order, each starting from the best drags found
 * for the ones before it, and turns to pairs of drags when no single one works. Rate chooses the
 * levels and, when recording, merges each solved rating into the ratings file under the level's
 * file name. LevelFilesOf links a level's number to that file, and LevelHash ties the rating to
 * the text that was rated.
 */
#include "Rating.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

#include "DragSearch.h"
#include "LevelFile.h"
#include "engine/content/CanonicalText.h"
#include "engine/content/ContentProblems.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Errors.h"
#include "game/levelgen/DragGrid.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using namespace Orrery::Source;
using nlohmann::json;

namespace {

// Counts from index `from` on, so a caller can leave leading outcomes out of the tally.
std::size_t CountCompleting(const std::vector<Outcome>& outcomes, std::size_t from, std::size_t k) {
    std::size_t n = 0;
    for (std::size_t i = from; i < outcomes.size(); ++i)
        n += outcomes[i].Completes(k) ? 1 : 0;
    return n;
}

/// Rates level `level` (1-based) by playing it; prints a line per section and one for the level.
LevelRating RateLevel(const SimOptions& sim, int level) {
    const auto started = std::chrono::steady_clock::now();
    const WorkDir scratch("orrery-rate");
    const LevelInfo info = DescribeLevel(sim, level, scratch.path, "--rate");
    DragRunner runner(sim, level, scratch.path, sim.solve.jobs);
    LevelRating rating;
    // The drags that solved the sections so far; each try for the next section begins with them.
    std::vector<Drag> best;
    double sectionStart = 0.0;
    for (std::size_t k = 0; k < info.sections.size(); ++k) {
        const SectionInfo& section = info.sections[k];
        // Times are game seconds from the start of the run, not of the section, because every try
        // replays the level from its beginning. Later sections are timed from the moment the
        // chosen drags completed the one before.
        const double firstAt = sectionStart + (k == 0 ? FirstDragAt : LaterDragAfter);
        const double seconds = sectionStart + SectionBudget + MenuAllowance;
        const SectionSweep sweep = SweepSection(runner, info, k, best, firstAt, seconds, SingleDragSpacing);
        SectionRating s;
        // Candidate 0 is left out of both counts, so 81 candidates with 12 completions after the
        // first are recorded as 12 of 80. It can still be the sweep's pick.
        s.tried = static_cast<std::int32_t>(sweep.candidates.size() - 1);
        s.completed = static_cast<std::int32_t>(CountCompleting(sweep.outcomes, 1, k));
        // The sweep's pick is the mark to beat: a pair replaces it below only if it is Better.
        std::vector<Drag> chosen = sweep.candidates[sweep.pick];
        Outcome outcome = sweep.outcomes[sweep.pick];
        if (s.completed == 0) {
            // Pairs: a field and then another (or the same one re-aimed), both on the pair grid.
            std::vector<std::vector<Drag>> pairs;
            for (const FieldInfo& first : section.fields)
                for (const FieldInfo& second : section.fields) {
                    // A field is paired with itself only when it is the section's sole field.
                    // Three fields give 6 ordered pairs, and with 10 grid drags each that makes 6
                    // * 10 * 10 = 600 runs; a single field gives one pair, its second drag timed
                    // by ReaimAfter instead of SecondDragAfter.
                    const bool same = first.path == second.path;
                    if (same && section.fields.size() > 1) continue;
                    for (const Drag& a : GridDrags(info, k, first, firstAt, PairDragSpacing))
                        for (const Drag& b :
                             GridDrags(info, k, second, firstAt + (same ? ReaimAfter : SecondDragAfter),
                                       PairDragSpacing)) {
                            pairs.push_back(best);
                            pairs.back().push_back(a);
                            pairs.back().push_back(b);
                        }
                }
            // Pairs get ReaimAfter more seconds than single drags, to make room for the second
            // drag.
            const std::vector<Outcome> played = runner.Run(pairs, seconds + ReaimAfter, k);
            // The counts of the pairs replace those of the single drags, so a section's share
            // always refers to the number of moves recorded with it.
            s.moves = 2;
            s.tried = static_cast<std::int32_t>(pairs.size());
            s.completed = static_cast<std::int32_t>(CountCompleting(played, 0, k));
            for (std::size_t i = 0; i < played.size(); ++i)
                if (Better(played[i], outcome, k)) {
                    outcome = played[i];
                    chosen = pairs[i];
                }
        }
        // Added before the break below, so an unsolved section is also in the rating; the closing
        // message relies on it being the last one.
        rating.sections.push_back(s);
        std::printf("level %d section %zu: %s\n", level, k, s.Text().c_str());
        // Without a completing outcome there is no completion time to start the next section from,
        // so the later sections go unrated.
        if (!outcome.Completes(k)) break;
        sectionStart = outcome.completedAt[k];
        best = chosen;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (rating.Solved())
        std::printf("level %d: %d moves, difficulty %s\n", level, static_cast<int>(rating.Moves()),
                    HundredthsText(rating.ScoreHundredths()).c_str());
    else
        std::printf("level %d: no move tried completes section %zu\n", level, rating.sections.size() - 1);
    // Wall time and run count go to the error stream, which keeps figures that vary between runs
    // out of the rating on standard output.
    std::fprintf(stderr, "%s: rated in %.1f s (%zu runs)\n", info.name.c_str(), wall, runner.Runs());
    return rating;
}

}  // namespace

std::vector<std::string> LevelFilesOf(const std::filesystem::path& assets, const std::string& scene) {
    const json j = JsonFile::Read(ReadContentFile(assets / scene), scene);
    // Names and play order come from different objects, which may stand in either order in the
    // scene, so they are joined only after the whole scene is read.
    std::map<std::string, std::string> fileOf;  // level name -> file
    std::vector<std::string> order;
    for (const json& object : j.value("objects", json::array())) {
        if (object.value("name", "") == "Levels")
            for (const json& child : object.value("children", json::array()))
                if (child.contains("include")) fileOf[child.value("name", "")] = child.value("include", "");
        for (const json& component : object.value("components", json::array()))
            if (component.value("type", "") == "LayerLevels")
                for (const json& level : component.value("levels", json::array())) {
                    std::string ctrl = level.value("levelCtrl", "");
                    // "/Levels/" has 8 characters: "/Levels/Moat#MonoLevelController" becomes
                    // "Moat#MonoLevelController" and then, cut at the '#', "Moat". Without a '#'
                    // the whole rest is the name.
                    if (ctrl.starts_with("/Levels/")) ctrl.erase(0, 8);
                    order.push_back(ctrl.substr(0, ctrl.find('#')));
                }
    }
    std::vector<std::string> files;
    // A level without a file still takes its place as "", because Rate finds level N at index N -
    // 1.
    for (const std::string& name : order)
        files.push_back(fileOf.count(name) ? fileOf[name] : std::string());
    return files;
}

std::string LevelHash(const std::filesystem::path& assets, const std::string& file) {
    // An empty name is tested first: joined to `assets` it would name the folder itself.
    if (file.empty() || !std::filesystem::is_regular_file(assets / file)) return {};
    return CanonicalText::HashText(
        CanonicalText::Hash(CanonicalText::Of(ReadContentFile(assets / file), file)));
}

std::map<std::string, RecordedRating> ReadRatings(const std::filesystem::path& assets) {
    std::map<std::string, RecordedRating> ratings;
    const std::filesystem::path file = assets / RatingsFile;
    // No file yet means no ratings, so the first recording starts from an empty map.
    if (!std::filesystem::is_regular_file(file)) return ratings;
    const json j = JsonFile::Read(ReadContentFile(file), RatingsFile);
    // Kept in a variable because begin and end must come from the same object; two calls of
    // value() would give iterators into two different copies.
    const json levels = j.value("levels", json::object());
    for (auto it = levels.begin(); it != levels.end(); ++it) {
        RecordedRating r;
        r.level = it->value("level", "");
        for (const json& s : it->value("sections", json::array())) {
            // One malformed triple fails the whole read, so Rate never writes back a file it
            // understood only in part.
            if (!s.is_array() || s.size() != 3 || !s[0].is_number_integer() || !s[1].is_number_integer() ||
                !s[2].is_number_integer())
                throw ContentError(ContentProblems::Line(RatingsFile, "/levels/" + it.key(),
                                                         "a section's rating is [moves, tried, completed]"));
            r.rating.sections.push_back(
                {s[0].get<std::int32_t>(), s[1].get<std::int32_t>(), s[2].get<std::int32_t>()});
        }
        ratings[it.key()] = r;
    }
    return ratings;
}

// The text is put together by hand to give each level one line, in the map's order by file name,
// so a new rating changes only its own line. Names still go through json to be quoted and escaped,
// and the triple's order must match what ReadRatings expects.
void WriteRatings(const std::filesystem::path& assets, const std::map<std::string, RecordedRating>& ratings) {
    std::string text = "{\n  \"version\": 1,\n  \"levels\": {";
    bool first = true;
    for (const auto& [file, r] : ratings) {
        json sections = json::array();
        for (const SectionRating& s : r.rating.sections)
            sections.push_back({s.moves, s.tried, s.completed});
        text += (first ? "\n    " : ",\n    ") + json(file).dump() + ": {\"level\": " + json(r.level).dump() +
                ", \"sections\": " + sections.dump() + "}";
        first = false;
    }
    text += "\n  }\n}\n";
    // Written beside and renamed over, so that a reader (another rating, the check) never sees half a file.
    // Each run writes a file of its own (runs at once would write into one another's otherwise).
    const std::filesystem::path target = assets / RatingsFile,
                                written = target.string() + ".writing." +
                                          std::to_string(
                                              std::chrono::steady_clock::now().time_since_epoch().count());
    {
        // The inner block closes the stream before the rename; some systems refuse to rename a
        // file that is still open.
        std::ofstream out(written, std::ios::binary);
        out << text;
        // Catches a failed open too, since the stream keeps its error state through the write and
        // the flush.
        if (!out.flush()) throw StorageError(target.string() + ": cannot write the ratings");
    }
    std::error_code error;
    std::filesystem::rename(written, target, error);
    if (error) throw StorageError(target.string() + ": cannot write the ratings: " + error.message());
}

int Rate(const SimOptions& options) {
    if (options.record && !options.level.empty()) {
        std::fprintf(stderr,
                     "orrery-sim: --record keeps the ratings of the scene's own levels, not of --level\n");
        return 2;
    }
    const std::vector<std::string> files = LevelFilesOf(options.assets, options.scene);
    std::vector<int> levels;
    // A negative number stands for all levels; the numbers are 1-based from here on.
    if (options.rate < 0)
        for (std::size_t i = 0; i < files.size(); ++i)
            levels.push_back(static_cast<int>(i) + 1);
    else
        levels.push_back(options.rate);
    int status = 0;
    for (int level : levels) {
        const std::size_t index = static_cast<std::size_t>(level - 1);
        // A number beyond the scene's list gets no file: it is still handed to RateLevel, but
        // never recorded.
        const std::string file = index < files.size() ? files[index] : std::string();
        // The hash of the file as rated: an edit while the rating runs leaves it unrated, not rated.
        const std::string hash = file.empty() ? std::string() : LevelHash(options.assets, file);
        const LevelRating rating = RateLevel(options, level);
        // One unsolved level makes the exit status 1, yet the rest are still rated. With --record
        // its earlier entry, if there is one, stays as it was.
        if (!rating.Solved()) status = 1;
        if (options.record && rating.Solved() && !file.empty()) {
            // Read again just before writing: ratings of other levels recorded meanwhile (by another run
            // of --rate) stay.
            std::map<std::string, RecordedRating> ratings = ReadRatings(options.assets);
            ratings[file] = {hash, rating};
            // Written after each level rather than once at the end, so ratings already finished
            // survive if a later level throws.
            WriteRatings(options.assets, ratings);
        }
    }
    return status;
}

}  // namespace Orrery::Sim
