#include "LevelCheck.h"

#include <cstdio>
#include <exception>

#include "ParRule.h"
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
            const SceneObject* floor = FindSectionFloor(owner);
            if (!floor) {
                report(owner, "a section needs a floor: a child on the \"Floor\" layer with a BoxCollider");
                continue;
            }
            const FloorArea area = FloorAreaOf(*floor);
            std::vector<MonoSpawner*> spawners;
            owner.GetComponentsInChildren(spawners, true);
            for (const MonoSpawner* s : spawners) {
                const Transform* point = s->spawnPoint.Get();
                const Vec3 from = point ? point->Position() : s->GetTransform().Position();
                const Vec3 forward = s->GetTransform().Forward();
                const Vec3 ahead = from + Math::Normalized(Vec3(forward.x, 0.0f, forward.z)) * LaunchRunway;
                if (!area.Contains(from) || !area.Contains(ahead))
                    report(s->Owner(), "the launch line leaves the floor within " +
                                           std::to_string(static_cast<int>(LaunchRunway)) + " units");
            }
            const Transform& t = owner.GetTransform();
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
    const LayerLevels* cycle = scene.FindObjectOfType<LayerLevels>();
    if (!cycle) return {};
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

int Check(const SimOptions& options) {
    App app(Headless::MakeDevices().devices);
    try {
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
        std::printf("%s: %zu levels, no problems\n", options.scene.c_str(), AllLevels(*loaded.scene).size());
        return 0;
    } catch (const ContentError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    } catch (const EngineError& e) {
        std::fprintf(stderr, "orrery-sim: %s\n", e.what());
        return 2;
    }
}

}  // namespace Orrery::Sim
