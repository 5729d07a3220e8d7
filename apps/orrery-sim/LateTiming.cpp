/*
 * Shifts a script's step times so that each step keeps its distance from the opening of its
 * section, plus a fixed lateness. OpeningsOf takes the reference openings from a trace; Start
 * assigns each step a section, Frame records openings during play, and Due combines them. Start
 * must come first, since it resets the openings and fills the sections Due looks up.
 */
#include "LateTiming.h"

#include <limits>

#include "engine/scene/Scene.h"
#include "game/core/MonoLevelController.h"
#include "game/core/MonoLevelSection.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using namespace Orrery::Source;
using nlohmann::json;

std::vector<double> LateTiming::OpeningsOf(const std::vector<json>& trace) {
    std::vector<double> opened;
    bool playing = false;
    double playStart = 0.0;
    int level = 0;
    for (const json& line : trace) {
        const std::string type = line.value("type", "");
        if (type == "ui_state" && line.value("state", "") == "Play" && !playing) {
            playing = true;
            playStart = line.value("t", 0.0);
        } else if (playing && type == "section" && (level == 0 || line.value("level", 0) == level) &&
                   line.value("section", 0) == static_cast<int>(opened.size()) + 1) {
            // Only the next expected section gets here: with two openings stored, the line must be
            // for section 3, so repeats are skipped. The first accepted line fixes the level for
            // the rest.
            level = line.value("level", 0);
            opened.push_back(line.value("t", 0.0) - playStart);
        } else if (playing && type == "analytics" && line.value("event", "") == "level_complete") {
            break;
        }
    }
    return opened;
}

void LateTiming::Start(const InputScript& script, const Scene& scene) {
    // Index k holds when section k opened; section 0 opens with play itself, at 0.
    opened_.assign(1, 0.0);
    seenSection_ = 0;
    sectionOf_.clear();
    const MonoLevelController* level = MonoLevelController::Current();
    int section = 0;
    for (const ScriptStep& step : script.steps) {
        std::string_view path = step.target;
        if (path.starts_with("/")) path.remove_prefix(1);
        const SceneObject* target = path.empty() ? nullptr : scene.Find(path);
        const MonoLevelSection* owner = target ? target->GetComponentInParent<MonoLevelSection>() : nullptr;
        if (owner && level)
            for (std::size_t k = 0; k < level->sections.size(); ++k)
                if (level->sections[k].Get() == owner) section = static_cast<int>(k);
        sectionOf_.push_back(section);
    }
}

void LateTiming::Frame(double sincePlay) {
    const MonoLevelController* level = MonoLevelController::Current();
    if (!level) return;
    // Sections open one after another; the last one's completion (the win) opens none.
    while (seenSection_ < level->curSectionIndex &&
           seenSection_ + 1 < static_cast<int>(level->sections.size())) {
        ++seenSection_;
        opened_.push_back(sincePlay);
    }
}

// With `late` 1 and section 1 opened at 10 in the reference but 12.5 here, a step timed 11 is due
// at 12.5 + (11 - 10) + 1 = 14.5.
double LateTiming::Due(std::size_t i, double scriptTime) const {
    const int k = i < sectionOf_.size() ? sectionOf_[i] : 0;
    if (k >= static_cast<int>(opened_.size())) return std::numeric_limits<double>::infinity();
    // If the reference has no opening for section k, the base cancels this run's opening and the
    // step is due at its script time plus `late`.
    const double base = k == 0 ? 0.0
                        : k - 1 < static_cast<int>(baseOpened_.size())
                            ? baseOpened_[static_cast<std::size_t>(k - 1)]
                            : opened_[static_cast<std::size_t>(k)];
    return opened_[static_cast<std::size_t>(k)] + (scriptTime - base) + late_;
}

}  // namespace Orrery::Sim
