/*
 * Steers the game from its UI state, with one call of Frame per game frame: it taps through the
 * main menu, runs a solution script during play and taps on from the win panel. phase_ holds the
 * last of these states that was handled, so that entry work such as starting or stopping the
 * script happens once per visit. A tap spans two calls, pointer down in one and up in the next,
 * and waitUntil_ spaces the taps out. CheckSolutions is separate from this loop and compares the
 * scripts with the scene ahead of play.
 */
#include "Autoplay.h"

#include "backends/headless/HeadlessPlatform.h"
#include "engine/core/Errors.h"
#include "engine/scene/Scene.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
#include "game/hint/SolutionDrags.h"
#include "game/levelgen/MonoGeneratedLevel.h"
#include "game/ui/MonoLevelIntro.h"
#include "game/ui/MonoPanelStartMenu.h"
#include "game/ui/MonoPanelWin.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {
/// The first active button of the scene on an object named `name`.
const Button* NamedButton(const Scene& scene, const std::string& name) {
    std::vector<Button*> buttons;
    for (Transform* root : scene.Roots())
        root->Owner().GetComponentsInChildren(buttons, false);
    for (const Button* b : buttons)
        if (b->Owner().Name() == name) return b;
    return nullptr;
}
// Panels take a moment to open; a person waits for them.
constexpr double TapDelay = 0.5;
}  // namespace

const Button* Autoplay::StartButton(const Scene& scene) {
    // The order decides what gets the tap: the intro's begin button, then the intro card's play
    // button, then the menu's start button. Once a MonoLevelIntro exists its button is the answer
    // even if that handle is empty; the menu is not tried.
    if (const Button* begin = ScriptPlayer::IntroBegin()) return begin;
    if (const MonoLevelIntro* intro = MonoLevelIntro::DefaultOrNull()) return intro->buttonPlay.Get();
    const MonoPanelStartMenu* menu = scene.FindObjectOfType<MonoPanelStartMenu>();
    return menu ? menu->buttonStart.Get() : nullptr;
}

int Autoplay::LevelOf(const InputScript& script, const Scene& scene) {
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer) return -1;
    // The first step that leads to a listed level decides. Steps with no target, an unknown target
    // or one outside a level are passed over. A target "/A/B" is looked up as "A/B".
    for (const ScriptStep& step : script.steps) {
        std::string_view path = step.target;
        if (path.starts_with("/")) path.remove_prefix(1);
        const SceneObject* target = path.empty() ? nullptr : scene.Find(path);
        const MonoLevelController* owner =
            target ? target->GetComponentInParent<MonoLevelController>() : nullptr;
        for (std::size_t i = 0; owner && i < layer->levels.size(); ++i)
            if (layer->levels[i].levelCtrl.Get() == owner) return static_cast<int>(i);
    }
    return -1;
}

void Autoplay::CheckSolutions(const Scene& scene) const {
    // This one script is played for every level, so a single check covers them all.
    if (solutionScript_) {
        solutionScript_->CheckTargets(scene);
        return;
    }
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer) return;
    std::string problems;
    for (const LayerDefault::Level& level : layer->levels) {
        const MonoLevelController* controller = level.levelCtrl.Get();
        if (!controller) continue;
        const std::filesystem::path path = solutionFile_.empty()
                                               ? assets_ / SolutionDrags::FileFor(controller->Owner().Name())
                                               : solutionFile_;
        // Only a level's own file may be absent. A solution file named by the caller skips this
        // test, so that its absence is not quietly passed over here.
        if (solutionFile_.empty() && !std::filesystem::exists(path)) continue;
        // Content errors are gathered, one per line, so that a single exception reports the
        // problems of all levels. Other exceptions leave at once.
        try {
            InputScript::Load(path).CheckTargets(scene);
        } catch (const ContentError& e) {
            problems += (problems.empty() ? "" : "\n") + std::string(e.what());
        }
    }
    if (!problems.empty()) throw ContentError(problems);
}

void Autoplay::StartSolution(InputScript script, Scene& scene, double now) {
    // Has to come before the next statement, which moves the script away.
    if (late_) late_->Start(script, scene);
    solution_.Start(std::move(script), now, late_ ? &*late_ : nullptr);
}

void Autoplay::Tap(Headless::HeadlessPlatform& platform, Vec2 at) {
    // Only the press happens here; the next call of Frame sends the release at the same point, so
    // the two fall in different calls.
    platform.PointerDown(at);
    tapAt_ = at;
    tapUp_ = true;
}

void Autoplay::Frame(Headless::HeadlessPlatform& platform, Scene& scene, double now) {
    // An open tap is finished before the state is looked at, even if the press has already changed
    // it, and nothing else is sent in that call.
    if (tapUp_) {
        platform.PointerUp(tapAt_);
        tapUp_ = false;
        return;
    }
    const MonoUI* ui = MonoUI::DefaultOrNull();
    if (!ui) return;
    switch (ui->CurState()) {
        case MonoUI::State::MainMenu: {
            // True only on coming back from play or a win. At launch phase_ is already Idle and
            // waitUntil_ is 0, so the first tap needs no delay.
            if (phase_ != Phase::Idle) {
                phase_ = Phase::Idle;
                solution_.Stop();
                waitUntil_ = now + TapDelay;
            }
            if (now < waitUntil_) return;
            if (!firstTap_.empty()) {
                const Button* first = NamedButton(scene, firstTap_);
                // Keeps waiting for the named button instead of falling back to start. The name is
                // cleared only after the tap, so it is used once.
                if (!first || !first->IsInteractable()) return;
                Tap(platform, ScriptPlayer::CentreOf(*first));
                firstTap_.clear();
                waitUntil_ = now + TapDelay;
                return;
            }
            // Chosen afresh for each tap, which is how the menu button and then an intro card get
            // their turns. While the menu state lasts the tap repeats: after one at 3.0 s, the
            // next comes no earlier than 3.5 s.
            if (const Button* start = StartButton(scene)) {
                Tap(platform, ScriptPlayer::CentreOf(*start));
                waitUntil_ = now + TapDelay;
            }
            return;
        }
        case MonoUI::State::Play:
            // Runs once per visit to play. States handled by the default case leave phase_ alone,
            // so returning from one of them to Play does not restart the script.
            if (phase_ != Phase::Playing) {
                phase_ = Phase::Playing;
                const MonoLevelController* level = MonoLevelController::Current();
                const std::filesystem::path path =
                    solutionFile_.empty() ? assets_ / SolutionDrags::FileFor(level->Owner().Name())
                                          : solutionFile_;
                playStart_ = now;
                // A generated level carries its own solution.
                const MonoGeneratedLevel* generated = level->Owner().GetComponent<MonoGeneratedLevel>();
                if (solutionScript_) {
                    // Passed as a copy, because the same script is needed again for the next
                    // level.
                    StartSolution(*solutionScript_, scene, now);
                } else if (generated && solutionFile_.empty()) {
                    StartSolution(InputScript::Parse(generated->solutionText,
                                                     SolutionDrags::FileFor(level->Owner().Name())),
                                  scene, now);
                } else if (!solutionFile_.empty() || std::filesystem::exists(path)) {
                    StartSolution(InputScript::Load(path), scene, now);
                }
            }
            // Takes seconds since play began, whereas solution_ gets the plain clock and was told
            // the starting time in StartSolution.
            if (late_) late_->Frame(now - playStart_);
            solution_.Frame(platform, scene, now);
            return;
        case MonoUI::State::Win: {
            if (phase_ != Phase::Won) {
                phase_ = Phase::Won;
                solution_.Stop();
                waitUntil_ = now + TapDelay;
                // The win can come in the middle of a drag. Once the script is stopped it no
                // longer lifts the pointer, so that is done here, before the continue button is
                // pressed.
                if (platform.PointerHeld()) platform.PointerUp();
            }
            if (now < waitUntil_) return;
            const MonoPanelWin* win = scene.FindObjectOfType<MonoPanelWin>();
            if (win && win->buttonCountinue.Get()) {
                Tap(platform, ScriptPlayer::CentreOf(*win->buttonCountinue));
                waitUntil_ = now + TapDelay;
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace Orrery::Sim
