/*
 * Rebuilds levels in the running scene when a file they were built from changes. The constructor
 * copies each level's recorded uses and hands their files to the watcher; Poll turns changed files
 * back into asset paths, invalidates them with their dependents, and sends the affected levels
 * through Rebuild and ReloadSky. Both load the new version first and touch the running one only
 * after success, so a ContentError costs nothing but an entry in that level's problem lists. The
 * levels are matched to the layer's by index, so the layer's list must keep its order and size.
 */
#include "game/core/LevelWatch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/content/AssetDatabase.h"
#include "engine/content/IncludeOrigins.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "game/core/MonoLevelController.h"
#include "game/ui/MonoWatchProblems.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

namespace {

// A linear search, which also keeps the use lists free of duplicates while preserving their order.
bool Contains(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// The lines of a content error, each logged as an error (they reach standard error).
std::vector<std::string> Report(const std::exception& error) {
    std::vector<std::string> lines;
    std::string_view text = error.what();
    // A trailing newline adds no empty line: "a\nb\n" gives "a" and "b". A blank line in the
    // middle is kept as an empty entry, and an empty message gives no lines.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        Log::Error(lines.back());
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

}  // namespace

LevelWatch::LevelWatch(LayerDefault& layer, std::unique_ptr<IFileWatcher> watcher)
    : layer_(layer), watcher_(std::move(watcher)), levels_(layer.levels.size()) {
    if (!watcher_) throw EngineError("LevelWatch: no file watcher on this platform");
    // Every level's origin is checked before the first file is watched or the panel is loaded, so
    // a level without one stops construction with the scene unchanged.
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        const MonoLevelController* ctrl = layer.levels[i].levelCtrl.Get();
        const IncludeOrigin* origin = ctrl ? IncludeOrigins::Of(ctrl->Owner()) : nullptr;
        if (!origin)
            throw EngineError("LevelWatch: level " + std::to_string(i + 1) +
                              " was not built from an include while include origins were recorded");
        levels_[i].uses = origin->uses;
    }
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        WatchUses(levels_[i].uses);
        // The sky hangs on the layer's level entry, not on the level's include, so it is followed
        // separately from the uses.
        if (const Material* sky = layer.levels[i].skybox.Get()) WatchUses({sky->Path()});
    }
    SceneObject& panel = SceneLoader::LoadObject(layer.GetScene(), ProblemsPanelPath);
    panel_.Reset(panel.GetComponent<MonoWatchProblems>());
    if (!panel_)
        throw ContentError(std::string(ProblemsPanelPath) + ": /: the panel has no MonoWatchProblems");
    changed_.reserve(16);
}

LevelWatch::~LevelWatch() = default;

MonoWatchProblems* LevelWatch::Panel() const noexcept {
    return panel_.Get();
}

std::vector<std::string> LevelWatch::Problems() const {
    std::vector<std::string> all;
    for (const Level& level : levels_) {
        all.insert(all.end(), level.problems.begin(), level.problems.end());
        all.insert(all.end(), level.skyProblems.begin(), level.skyProblems.end());
    }
    return all;
}

// All invalidation finishes before the first rebuild. Building inside the first loop could read a
// cached asset whose own change comes later in the same batch.
void LevelWatch::Poll() {
    changed_.clear();
    watcher_->Poll(changed_);
    if (changed_.empty()) return;
    // What changed, and every asset that used it (forgotten, so that the next load reads it again).
    std::vector<std::string> touched;
    for (const std::filesystem::path& file : changed_) {
        const std::string path = AssetPathOf(file);
        if (path.empty()) continue;
        touched.push_back(path);
        for (std::string& forgotten : AssetDatabase::Invalidate(path))
            if (!Contains(touched, forgotten)) touched.push_back(std::move(forgotten));
    }
    // A level can need both steps. They are tested separately because a sky change alone must not
    // restart the level being played.
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        if (std::any_of(levels_[i].uses.begin(), levels_[i].uses.end(),
                        [&](const std::string& use) { return Contains(touched, use); }))
            Rebuild(i);
        if (const Material* sky = layer_.levels[i].skybox.Get(); sky && Contains(touched, sky->Path()))
            ReloadSky(i);
    }
    // Runs after any reported change, even when no level was rebuilt, and passes the full list,
    // which is empty once every problem has cleared.
    ShowProblems();
}

void LevelWatch::Rebuild(std::size_t index) {
    LayerDefault::Level& level = layer_.levels[index];
    MonoLevelController* old = level.levelCtrl.Get();
    if (!old) return;
    SceneObject& oldObject = old->Owner();
    const IncludeOrigin* recorded = IncludeOrigins::Of(oldObject);
    if (!recorded) return;
    // A copy: building records new origins, which may move the recorded ones.
    const IncludeOrigin origin = *recorded;
    const auto started = std::chrono::steady_clock::now();
    Scene& scene = layer_.GetScene();
    Level& followed = levels_[index];
    std::vector<std::string> uses;
    // Old and new version exist side by side until the load has succeeded; the old one is the
    // fallback.
    SceneObject* fresh = nullptr;
    try {
        fresh = &SceneLoader::LoadInclude(scene, origin, oldObject.GetTransform().Parent(), &uses);
        if (!fresh->GetComponent<MonoLevelController>()) {
            // The object did load, so it has to be removed here before the throw, or it would stay
            // in the scene beside the old level. The handler below then reports this like any
            // other content error.
            scene.DestroyImmediate(*fresh);
            throw ContentError(origin.File() + ": /: a level needs a MonoLevelController on its root object");
        }
    } catch (const ContentError& error) {
        // Only ContentError counts as a designer's mistake; other exceptions leave Poll. The old
        // uses stay in the list, so a change to either version's files triggers the next attempt.
        followed.problems = Report(error);
        // Watch what the broken version used too: a fix may come in a file the old one did not use.
        for (const std::string& use : uses)
            if (!Contains(followed.uses, use)) followed.uses.push_back(use);
        WatchUses(followed.uses);
        return;
    }
    followed.problems.clear();
    // A good build replaces the list instead of extending it, so files that only a broken version
    // used no longer trigger a rebuild. They do remain in watched_, which never shrinks.
    followed.uses = IncludeOrigins::Of(*fresh) ? IncludeOrigins::Of(*fresh)->uses : uses;
    WatchUses(followed.uses);

    // Whatever the new level takes over from the old one (sibling place, section) must be read
    // before the old object is destroyed below.
    fresh->GetTransform().SetSiblingIndex(oldObject.GetTransform().SiblingIndex());
    MonoLevelController& ctrl = *fresh->GetComponent<MonoLevelController>();
    const bool played = static_cast<int>(index) == layer_.CurLevelIndex();
    // If the layer's level is not the controller in force, there is no section to return to and 0
    // is used.
    const int section = played && MonoLevelController::Current() == old ? old->curSectionIndex : 0;
    // The layer's handle moves to the new controller before the old object goes, so it does not
    // refer to a destroyed level in between.
    level.levelCtrl.Reset(&ctrl);
    scene.DestroyImmediate(oldObject);
    if (played) {
        // The restart's own steps (balls cleared, the level enabled, bound and made current), without
        // the restart's report, save, score and menu; then back to the section that was being played.
        layer_.UpdateLevel();
        // The new version may have fewer sections: section 3 of a level that now has two becomes
        // min(3, 1) = 1. The clamp also covers a level already won, whose index stands one past
        // its last section.
        if (section > 0 && !ctrl.sections.empty())
            ctrl.ChooseSection(std::min(section, static_cast<int>(ctrl.sections.size()) - 1));
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    char milliseconds[32];
    std::snprintf(milliseconds, sizeof milliseconds, "%.1f", took.count());
    Log::Info(origin.File() + ": reloaded in " + milliseconds + " ms");
}

// On failure the handle keeps the old material, and with it the path, so the next change to that
// file tries again.
void LevelWatch::ReloadSky(std::size_t index) {
    LayerDefault::Level& level = layer_.levels[index];
    const std::string path = level.skybox->Path();
    Level& followed = levels_[index];
    try {
        level.skybox.Reset(&Resources::Load<Material>(path));
        followed.skyProblems.clear();
    } catch (const ContentError& error) {
        followed.skyProblems = Report(error);
        return;
    }
    // The render settings hold one sky for the whole scene, so only the level being played may set
    // it; another level's new sky waits in its handle.
    if (static_cast<int>(index) == layer_.CurLevelIndex())
        layer_.GetScene().System<RenderSettings>().SetSkybox(level.skybox.Get());
}

void LevelWatch::WatchUses(const std::vector<std::string>& uses) {
    // Each path and, in turn, what its asset's load used.
    std::vector<std::string> pending(uses.rbegin(), uses.rend());
    while (!pending.empty()) {
        const std::string path = std::move(pending.back());
        pending.pop_back();
        // Skipping known paths avoids watching a file twice and also ends the walk when assets use
        // each other in a circle.
        if (std::any_of(watched_.begin(), watched_.end(), [&](const auto& w) { return w.second == path; }))
            continue;
        const AssetDatabase::Location location = AssetDatabase::Locate(path);
        if (!location.problem.empty()) continue;  // a bad path: nothing on disk to follow
        watcher_->Watch(location.file);
        watched_.emplace_back(location.file, path);
        for (std::string& used : AssetDatabase::Uses(path))
            pending.push_back(std::move(used));
    }
}

std::string LevelWatch::AssetPathOf(const std::filesystem::path& file) const {
    // Compares paths exactly, so a file is recognised only in the form in which Locate gave it to
    // the watcher. Anything else yields an empty string, which Poll skips.
    for (const auto& [watchedFile, path] : watched_)
        if (watchedFile == file) return path;
    return {};
}

void LevelWatch::ShowProblems() {
    if (MonoWatchProblems* panel = panel_.Get()) panel->Show(Problems());
}

}  // namespace Orrery::Source
