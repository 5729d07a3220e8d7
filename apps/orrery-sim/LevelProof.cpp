/*
 * Plays a shared level's own solution in a headless game and reports whether it wins. The
 * constructor vets the solution, puts the level and scene texts into AssetDatabase, boots the game
 * and hands the solution to the autoplay. Run then steps the game until a win, the time limit or
 * an exception. Each ending goes through Finish, which tears the game down, sets done_ and, unless
 * the level won, drops the texts again. Since done_ ends the loop, the caller may cut the play
 * into slices of whatever size it likes.
 */
#include "LevelProof.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>

#include "Autoplay.h"
#include "InputScript.h"
#include "LoneLevel.h"
#include "WorkDir.h"
#include "backends/headless/HeadlessDevices.h"
#include "engine/app/App.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "game/core/GameBoot.h"
#include "game/core/LayerDefault.h"
#include "game/services/AnalyticsService.h"
#include "game/sharing/LevelFiles.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using namespace Orrery::Source;

namespace {

/// Seconds a solution without a time limit may take.
constexpr double DefaultSeconds = 120.0;

// Rounds to whole seconds for messages: 120.0 gives "120", 7.6 gives "8".
std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", seconds);
    return text;
}

/// The solution's own time limit, within MaxSeconds.
double TimeLimitOf(const std::string& solutionText) {
    // With exceptions turned off, malformed text yields a discarded value that is not an object,
    // so it takes the default. A limit of 45 stays 45, 900 is cut to 600, and 0 or -5 gives 120;
    // the result is therefore always positive, which Progress needs to divide by it.
    const nlohmann::json root = nlohmann::json::parse(solutionText, nullptr, false);
    if (!root.is_object() || !root.contains("timeLimit") || !root["timeLimit"].is_number())
        return DefaultSeconds;
    const double limit = root["timeLimit"].get<double>();
    return limit > 0.0 ? std::min(limit, LevelProof::MaxSeconds) : DefaultSeconds;
}

/// The solution's steps, each a drag of one of the level's own objects; a ContentError naming the step
/// otherwise.
InputScript SolutionOf(const SharedLevel& level) {
    InputScript script = InputScript::Parse(level.solutionText, "shared solution");
    const std::string own = "/Levels/" + level.name + "/";
    // The slash at the end of the prefix matters: for a level named "Moat", "/Levels/Moat/Gate"
    // passes but "/Levels/Moat2/Gate" does not. Taps, keys and raw pointer steps are refused
    // whatever they aim at.
    for (const ScriptStep& step : script.steps)
        if (step.kind != ScriptStep::Kind::Drag || !step.target.starts_with(own))
            throw ContentError("shared solution: " + step.pointer +
                               ": a shared level's solution only drags the level's own objects (\"" + own +
                               "...\")");
    return script;
}

}  // namespace

// Member order is part of the design. The app takes the devices out of `devices`, while `platform`
// keeps referring to the one beside them, so `devices` has to come before both. Destruction runs
// backwards, so the save folder outlives the app that uses it.
struct LevelProof::Play {
    WorkDir saves{"orrery-proof"};
    Headless::HeadlessDevices devices = Headless::MakeDevices();
    Headless::HeadlessPlatform& platform = devices.platform;
    App app{std::move(devices.devices)};
    Autoplay autoplay;

    explicit Play(const std::filesystem::path& assets) : autoplay(assets) {}
};

LevelProof::LevelProof(const std::filesystem::path& assets, const SharedLevel& level,
                       const std::string& sceneFile) {
    files_ = LevelFiles::Shared(level.name);
    std::optional<InputScript> solution;
    // Vetted before anything is put in memory or booted. A refusal here reaches Finish without a
    // Play, so the outcome's seconds stay 0.
    try {
        solution = SolutionOf(level);
    } catch (const ContentError& e) {
        Finish(false, std::string("its solution is not one a shared level may carry: ") + e.what());
        return;
    }
    limit_ = TimeLimitOf(level.solutionText);
    try {
        LoneLevel::Put(assets, sceneFile, files_.level, level.levelText, ScenePath, files_.level);
        AssetDatabase::PutText(files_.solution, level.solutionText);
        // Held in play_ before the game starts, so that when Start throws, Finish finds the
        // half-started game and tears it down.
        play_ = std::make_unique<Play>(assets);
        GameBoot::Start(play_->app, {assets, play_->saves.path, ScenePath, {}});
    } catch (const ContentError& e) {
        Finish(false, std::string("the level does not load: ") + e.what());
        return;
    } catch (const std::exception& e) {
        Finish(false, std::string("the level cannot start: ") + e.what());
        return;
    }
    // The targets can only be looked up in a loaded scene, so this follows the start; a missing
    // one refuses the level before its first frame.
    try {
        play_->autoplay.UseSolution(*solution);
        play_->autoplay.CheckSolutions(play_->app.GetScene());
    } catch (const ContentError& e) {
        Finish(false, std::string("its solution drags what the level does not have: ") + e.what());
    }
}

// A proof abandoned midway still has its Play: finishing it as lost frees the game and removes the
// texts. After a finished proof play_ is null, so a won level keeps its texts.
LevelProof::~LevelProof() {
    if (play_) Finish(false, "the proof was stopped");
}

void LevelProof::Finish(bool won, std::string problem) {
    outcome_.won = won;
    outcome_.problem = std::move(problem);
    done_ = true;
    if (play_) {
        // The clock is read while the proof's game still exists; the reset on the next line ends
        // that game.
        outcome_.seconds = Time::UnscaledNow();
        play_.reset();
        // The proof's analytics went into its own folder, which is gone now.
        Analytics::SetService(nullptr);
    }
    if (!won) {
        // A refused level is never played: nothing of it stays in memory.
        for (const std::string& path : {std::string(ScenePath), files_.level, files_.solution})
            AssetDatabase::RemoveText(path);
    }
}

bool LevelProof::Run(int frames) {
    for (int i = 0; i < frames && !done_; ++i) {
        try {
            const double now = Time::UnscaledNow();
            // Checked before the frame is played, so a win counts only if it comes in a frame that
            // began before the limit. At 60 frames a second, a limit of 120 s allows about 7200
            // frames.
            if (now >= limit_) {
                Finish(false,
                       "its solution does not win the level within " + SecondsText(limit_) + " s of play");
                break;
            }
            // The solution's input goes to the platform first, so that the app's frame below
            // already sees it.
            play_->autoplay.Frame(play_->platform, play_->app.GetScene(), now);
            play_->platform.Advance(FrameTime);
            play_->app.Frame(FrameTime);
            const LayerDefault* layer = LayerDefault::DefaultOrNull();
            if (layer && layer->PlayerWon()) Finish(true, {});
        } catch (const std::exception& e) {
            Finish(false,
                   "the level fails in play at " + SecondsText(Time::UnscaledNow()) + " s: " + e.what());
        }
    }
    return done_;
}

bool LevelProof::Done() const noexcept {
    return done_;
}

double LevelProof::Progress() const noexcept {
    // A finished proof reports 1 without reading the clock, which no longer belongs to its game.
    if (done_) return 1.0;
    return std::clamp(Time::UnscaledNow() / limit_, 0.0, 1.0);
}

const ProofOutcome& LevelProof::Outcome() const noexcept {
    return outcome_;
}

ProofOutcome LevelProof::Prove(const std::filesystem::path& assets, const SharedLevel& level,
                               const std::string& sceneFile) {
    LevelProof proof(assets, level, sceneFile);
    // Each call plays up to 600 frames, 10 s of game time. The loop needs no limit of its own,
    // since Run finishes the proof at limit_.
    while (!proof.Run(600)) {
    }
    return proof.Outcome();
}

}  // namespace Orrery::Sim
