/*
 * Checks the levels of a scene in stages. Check loads the scene and runs CheckLevels over the
 * layout; if that finds nothing, CheckStars replays the solutions of the levels with a par at two
 * latenesses. Problems from either stage end the run with status 2. Only a scene without problems
 * goes on to RampWarnings, which compares recorded ratings of neighbouring levels and does not
 * change the status. The helpers return their problems as lines of text and leave printing those
 * and choosing the status to Check, though the star and ramp stages print their own summaries to
 * standard output.
 */
#include "LevelCheck.h"

#include <cstdio>
#include <exception>

#include "ParRule.h"
#include "Rating.h"
#include "backends/headless/HeadlessDevices.h"
#include "engine/app/App.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Errors.h"
#include "engine/scene/Scene.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
#include "game/core/MonoLevelPar.h"
#include "game/core/MonoLevelSection.h"
#include "game/level/MonoBallReceiver.h"
#include "game/level/MonoSpawner.h"
#include "game/level/SectionFloor.h"
#include "game/util/Functions.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

// A ball launched closer than this to the floor's edge rolls off before the player can do anything.
constexpr float LaunchRunway = 2.0f;

/// Every level controller of the scene, inactive levels too, in tree order.
std::vector<MonoLevelController*> AllLevels(const Scene& scene) {
    std::vector<MonoLevelController*> levels;
    for (Transform* root : scene.Roots()) {
        std::vector<MonoLevelController*> found;
        root->Owner().GetComponentsInChildren(found, true);
        levels.insert(levels.end(), found.begin(), found.end());
    }
    return levels;
}

std::string PathOf(const SceneObject& object) {
    return Functions::GetFullName(object).insert(0, 1, '/');
}

}  // namespace

// Each section is checked on its own: first its receivers, then that it has a floor, then its
// spawners and direct children against that floor.
std::vector<std::string> CheckLevels(const Scene& scene, const std::string& sceneFile) {
    std::vector<std::string> problems;
    auto report = [&](const SceneObject& at, const std::string& message) {
        problems.push_back(sceneFile + ": " + PathOf(at) + ": " + message);
    };
    for (const MonoLevelController* level : AllLevels(scene)) {
        std::vector<MonoLevelSection*> sections;
        level->Owner().GetComponentsInChildren(sections, true);
        for (const MonoLevelSection* section : sections) {
            const SceneObject& owner = section->Owner();
            std::vector<MonoBallReceiver*> receivers;
            owner.GetComponentsInChildren(receivers, true);
            for (const MonoBallReceiver* r : receivers)
                if (r->requireToReceive > static_cast<int>(r->seats.size()))
                    report(r->Owner(), "requireToReceive " + std::to_string(r->requireToReceive) +
                                           " is above its " + std::to_string(r->seats.size()) + " seats");
            // Receivers are checked before this, as they need no floor. The remaining tests
            // measure against it, so a section without one is reported once and left.
            const SceneObject* floor = FindSectionFloor(owner);
            if (!floor) {
                report(owner, "a section needs a floor: a child on the \"Floor\" layer with a BoxCollider");
                continue;
            }
            const FloorArea area = FloorAreaOf(*floor);
            std::vector<MonoSpawner*> spawners;
            owner.GetComponentsInChildren(spawners, true);
            for (const MonoSpawner* s : spawners) {
                // Without a spawn point the ball is taken to start at the spawner itself. The
                // direction comes from the spawner in both cases, not from the spawn point.
                const Transform* point = s->spawnPoint.Get();
                const Vec3 from = point ? point->Position() : s->GetTransform().Position();
                const Vec3 forward = s->GetTransform().Forward();
                // Height is dropped before normalising, so a tilted spawner is still tested a full
                // 2 units along the floor. From x = 3 facing +x, the points tested are x = 3 and x
                // = 5.
                const Vec3 ahead = from + Math::Normalized(Vec3(forward.x, 0.0f, forward.z)) * LaunchRunway;
                if (!area.Contains(from) || !area.Contains(ahead))
                    report(s->Owner(), "the launch line leaves the floor within " +
                                           std::to_string(static_cast<int>(LaunchRunway)) + " units");
            }
            const Transform& t = owner.GetTransform();
            // Only direct children are tested, each by its position alone; their own children and
            // their size play no part. The floor itself is skipped, and so are virtual cameras,
            // which may stand off the floor.
            for (int i = 0; i < t.ChildCount(); ++i) {
                const SceneObject& child = t.GetChild(i).Owner();
                if (&child == floor || child.GetComponent<VirtualCamera>()) continue;
                if (!area.Contains(child.GetTransform().Position()))
                    report(child, "stands outside its section's floor");
            }
        }
    }
    return problems;
}

namespace {
/// Plays every level that has a par: its solution with every drag 1.0 s late must earn three stars, 2.0 s
/// late two. A line on standard output per level.
std::vector<std::string> CheckStars(const Scene& scene, const std::string& sceneFile,
                                    const SimOptions& options) {
    // Without a LayerLevels there is no list of levels to rate, so the scene has no star problems.
    const LayerLevels* cycle = scene.FindObjectOfType<LayerLevels>();
    if (!cycle) return {};
    // `rated` holds positions in the level list and `pars` the par at the same index. The results
    // below are matched to `pars` by index, so these two must grow together and the replays must
    // come back in this order.
    std::vector<int> rated;
    std::vector<float> pars;
    for (std::size_t i = 0; i < cycle->levels.size(); ++i) {
        const MonoLevelController* level = cycle->levels[i].levelCtrl.Get();
        const MonoLevelPar* par = level ? level->Owner().GetComponent<MonoLevelPar>() : nullptr;
        if (!par) continue;
        rated.push_back(static_cast<int>(i));
        pars.push_back(par->parSeconds);
    }
    std::vector<std::string> problems;
    const std::vector<SolutionReplays> replays =
        ReplaySolutions(options, rated, {ThreeStarLateness, TwoStarLateness});
    for (std::size_t i = 0; i < replays.size(); ++i) {
        const SolutionReplays& r = replays[i];
        const Replay& late1 = *r.Late(ThreeStarLateness);
        const Replay& late2 = *r.Late(TwoStarLateness);
        const SceneObject& level = cycle->levels[static_cast<std::size_t>(r.levelIndex)].levelCtrl->Owner();
        std::printf("%s: par %g s; on time %s; every drag 1.0 s late %s; 2.0 s late %s\n",
                    PathOf(level).c_str(), static_cast<double>(pars[i]), Describe(r.onTime).c_str(),
                    Describe(late1).c_str(), Describe(late2).c_str());
        // A replay passes with at least the stars asked for, so three stars at 2.0 s late is fine.
        // A lost replay fails whatever its stars.
        auto report = [&](const Replay& replay, int stars) {
            if (replay.won && replay.stars >= stars) return;
            char par[32];
            std::snprintf(par, sizeof par, "%g", static_cast<double>(pars[i]));
            problems.push_back(sceneFile + ": " + PathOf(level) + ": par " + par + " s: with every drag " +
                               (stars == 3 ? "1.0" : "2.0") + " s late its solution " +
                               (replay.won ? "wins in " + Describe(replay) : std::string("is lost")) +
                               ", not " + (stars == 3 ? "three stars" : "two"));
        };
        report(late1, 3);
        report(late2, 2);
    }
    return problems;
}
}  // namespace

namespace {

// Levels are played in sets of this many (in play order).
constexpr std::size_t SetSize = 10;

/// The difficulty ramp of every set, from the ratings recorded (--rate --record): a line per set on
/// standard output, and a warning for each step that falls or rises by more than the ramp allows, and
/// for each level whose rating is missing or older than its file.
std::vector<std::string> RampWarnings(const SimOptions& options) {
    const std::vector<std::string> files = LevelFilesOf(options.assets, options.scene);
    const std::map<std::string, RecordedRating> ratings = ReadRatings(options.assets);
    std::vector<std::string> warnings;
    // -1 marks a level without a recorded rating: its score prints as "?" and it takes no part in
    // the ramp, so neither the step into it nor the step out of it is judged.
    std::vector<std::int32_t> difficulty(files.size(), -1);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string level = "level " + std::to_string(i + 1);
        const auto it = ratings.find(files[i]);
        if (files[i].empty() || it == ratings.end()) {
            warnings.push_back(level + " has no difficulty recorded: orrery-sim --rate " +
                               std::to_string(i + 1) + " --record");
            continue;
        }
        // A stale rating brings a warning but is still used below, so the ramp is judged on the
        // last score recorded.
        if (it->second.level != LevelHash(options.assets, files[i]))
            warnings.push_back(level + " (" + files[i] + ") changed since it was rated: orrery-sim --rate " +
                               std::to_string(i + 1) + " --record");
        difficulty[i] = it->second.rating.ScoreHundredths();
    }
    // The last set may be short: 23 levels give 1-10, 11-20 and 21-23.
    for (std::size_t set = 0; set * SetSize < files.size(); ++set) {
        const std::size_t first = set * SetSize, last = std::min(files.size(), first + SetSize);
        std::string line = "set " + std::to_string(set + 1) + " (levels " + std::to_string(first + 1) + "-" +
                           std::to_string(last) + "): difficulty";
        for (std::size_t i = first; i < last; ++i)
            line += " " + (difficulty[i] < 0 ? std::string("?") : HundredthsText(difficulty[i]));
        std::printf("%s\n", line.c_str());
        // Starts at the second level of the set, so level 11 is not compared with level 10 and a
        // new set may begin much easier.
        for (std::size_t i = first + 1; i < last; ++i) {
            if (difficulty[i] < 0 || difficulty[i - 1] < 0) continue;
            // Steps are in hundredths. From 450 to 340 is -110, a fall of more than 100, which
            // brings a warning; from 340 to 640 is exactly 300, which is allowed.
            const std::int32_t step = difficulty[i] - difficulty[i - 1];
            const std::string here =
                "level " + std::to_string(i + 1) + ": difficulty " + HundredthsText(difficulty[i]);
            const std::string before =
                "level " + std::to_string(i) + "'s " + HundredthsText(difficulty[i - 1]);
            if (-step > RampFall)
                warnings.push_back(here + " falls " + HundredthsText(-step) + " below " + before +
                                   " (the ramp allows " + HundredthsText(RampFall) +
                                   "): a dip here or a spike before it");
            else if (step > RampRise)
                warnings.push_back(here + " rises " + HundredthsText(step) + " above " + before +
                                   " (the ramp allows " + HundredthsText(RampRise) + "): a spike");
        }
    }
    return warnings;
}

}  // namespace

int Check(const SimOptions& options) {
    // Declared outside the try block, so the App outlives the loaded scene.
    App app(Headless::MakeDevices().devices);
    try {
        // Tested before loading, so that a wrong folder is named plainly instead of showing up as
        // a failed scene load.
        if (!std::filesystem::is_directory(options.assets))
            throw ContentError(options.assets.string() + ": the assets folder does not exist");
        AssetDatabase::SetRoot(options.assets);
        SceneLoader::LoadedScene loaded = SceneLoader::LoadScene(options.scene);
        std::vector<std::string> problems = CheckLevels(*loaded.scene, options.scene);
        // Stars are rated by playing, which only a sound layout is worth.
        if (problems.empty()) problems = CheckStars(*loaded.scene, options.scene, options);
        for (const std::string& line : problems)
            std::fprintf(stderr, "%s\n", line.c_str());
        if (!problems.empty()) return 2;
        // A level file played alone has no set to ramp through.
        if (options.level.empty())
            for (const std::string& line : RampWarnings(options))
                std::fprintf(stderr, "%s: warning: %s\n", options.scene.c_str(), line.c_str());
        std::printf("%s: %zu levels, no problems\n", options.scene.c_str(), AllLevels(*loaded.scene).size());
        return 0;
    } catch (const ContentError& e) {
        // Printed as it is, since a ContentError's text is expected to name the file concerned;
        // other engine errors get the program's name in front.
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    } catch (const EngineError& e) {
        std::fprintf(stderr, "orrery-sim: %s\n", e.what());
        return 2;
    }
}

}  // namespace Orrery::Sim
