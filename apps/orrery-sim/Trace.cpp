/*
 * Turns a running game into lines of JSON by two routes that meet in Write. Connect subscribes
 * handlers that write as the game announces something, while Frame compares the game's state with
 * what it saw last time and writes the differences. The handlers hold a pointer to the Trace, and
 * Disconnect removes the log sink alone, so the object has to outlive the other notifications.
 */
#include "Trace.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/camera_input/MonoTeachingCue.h"
#include "game/core/DataGameMain.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
#include "game/core/MonoLevelResult.h"
#include "game/level/ActorBall.h"
#include "game/level/MonoBallReceiver.h"
#include "game/level/MonoForceField.h"
#include "game/level/MonoPlayerController.h"
#include "game/level/MonoSpawner.h"
#include "game/services/AnalyticsService.h"
#include "game/ui/MonoGameFlow.h"
#include "game/ui/MonoLevelIntro.h"
#include "game/ui/MonoSectionPips.h"
#include "game/ui/MonoUI.h"
#include "game/util/Functions.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using namespace Orrery::Source;
using nlohmann::json;

namespace {
/// Positions to the millimetre: enough to place a ball, short lines.
double Rounded(float v) {
    // Rounding is done in double so that the JSON stays short: 1.23456 becomes 1.235, whereas a
    // float 1.235 widened afterwards would print as 1.2350000143.
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}
/// The level's 1-based place in the cycle: at a restart the previous level's reset names its own
/// level, not the one about to start.
int LevelNumber(const MonoLevelController& level) {
    // Matches by the controller's address; 0 stands for no level list or a controller that is not
    // in it.
    const LayerDefault* layer = LayerDefault::DefaultOrNull();
    if (!layer) return 0;
    for (std::size_t i = 0; i < layer->levels.size(); ++i)
        if (layer->levels[i].levelCtrl.Get() == &level) return static_cast<int>(i) + 1;
    return 0;
}
}  // namespace

void Trace::Frame(Scene& scene) {
    const DataGameMain* data = DataGameMain::DefaultOrNull();
    // Several score changes within one frame give one line with the final value.
    if (data && data->Scores() != score_) {
        score_ = data->Scores();
        Write("score", {{"score", score_}});
    }
    const MonoLevelResult* result = MonoLevelResult::DefaultOrNull();
    // Compares the count of results, not their figures, so two wins with the same time and stars
    // still get a line each.
    if (result && result->ResultCount() != results_) {
        results_ = result->ResultCount();
        Write("result", {{"level", result->LastLevelIndex() + 1},
                         {"seconds", Rounded(result->LastSeconds())},
                         {"stars", result->LastStars()}});
    }
    MonoTeachingCue* cue = MonoTeachingCue::Shown();
    // Going straight from one cue to another writes the old one's hidden line first, then the new
    // one's shown line.
    if (cue != cue_.Get()) {
        if (const MonoTeachingCue* gone = cue_.Get())
            Write("teaching", {{"caption", gone->captionKey}, {"shown", false}});
        if (cue) Write("teaching", {{"caption", cue->captionKey}, {"shown", true}});
        cue_.Reset(cue);
    }
    // The scene is searched only while the handle gives no player, not on every frame.
    if (!player_.Get()) player_.Reset(scene.FindObjectOfType<MonoPlayerController>());
    const MonoPlayerController* player = player_.Get();
    MonoForceField* now = player ? player->CurDragging() : nullptr;
    const MonoForceField* before = dragging_.Get();
    // Catches both a release, where now is null, and a switch straight to another field. The
    // position is read at this moment, so it is where the field was left.
    if (before && before != now) {
        const Vec3 p = before->GetTransform().Position();
        Write("drag", {{"field", Functions::GetFullName(before->Owner()).insert(0, 1, '/')},
                       {"to", {Rounded(p.x), Rounded(p.z)}},
                       {"y", Rounded(p.y)}});
    }
    dragging_.Reset(now);
}

void Trace::Write(std::string_view type, json fields) {
    // This json type keeps its keys sorted, so a score line reads frame, score, t, type whatever
    // the order here. A field named like one of these three would overwrite it.
    json line = {{"t", Time::UnscaledNow()}, {"frame", Time::FrameCount()}, {"type", type}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        line[it.key()] = it.value();
    // Bytes that are not valid UTF-8, which a log line may carry, are replaced; the default
    // handler would throw. Line breaks inside strings are escaped, so a record stays on one line.
    const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    // The flag is never cleared. The stream is buffered, so a full disk may show only at the
    // caller's flush, which has to be checked as well.
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) writeFailed_ = true;
}

void Trace::Connect() {
    // A second Connect would add every handler again, doubling the lines and both counts. The main
    // loop compares levelsWon_ with --until to decide when to stop.
    Analytics::OnEvent() += [this](std::string_view event, int level) {
        if (event == "level_complete") ++levelsWon_;
        Write("analytics", {{"event", event}, {"level", level}});
    };
    MonoUI::OnStateChanged() += [this](MonoUI::State state) {
        Write("ui_state", {{"state", EnumName(state)}});
    };
    MonoGameFlow::OnOverlayChanged() += [this](MonoGameFlow::Overlay overlay) {
        // Closing an overlay shows the UI state under it again.
        const MonoUI* ui = MonoUI::DefaultOrNull();
        Write("ui_state", {{"state", overlay != MonoGameFlow::Overlay::None ? EnumName(overlay)
                                     : ui                                   ? EnumName(ui->CurState())
                                                                            : std::string("None")}});
    };
    // The intro is reported as a ui_state like the screens and overlays, so a reader follows one
    // type of line for what is showing.
    MonoLevelIntro::OnShown() += [this] { Write("ui_state", {{"state", "Intro"}}); };
    MonoSectionPips::OnShown() += [this](const std::string& pips) { Write("pips", {{"pips", pips}}); };
    MonoLevelIntro::OnClosedToMenu() += [this] { Write("ui_state", {{"state", "MainMenu"}}); };
    // The line carries two clocks: t comes from UnscaledNow, as on each line, and game_t from
    // Time::Now.
    MonoGameFlow::OnPauseChanged() += [this](bool paused) {
        Write("pause", {{"paused", paused}, {"game_t", Time::Now()}});
    };
    MonoLevelController::OnSectionChosen() += [this](MonoLevelController& level) {
        Write("section", {{"level", LevelNumber(level)}, {"section", level.curSectionIndex}});
    };
    // The instance id is also written when the ball is removed, which lets a reader pair the two
    // lines.
    MonoSpawner::OnBallSpawned() += [this](MonoSpawner& spawner, ActorBall& ball) {
        ++ballsSpawned_;
        Write("ball_spawned", {{"ball", ball.Owner().InstanceId()},
                               {"spawner", Functions::GetFullName(spawner.Owner()).insert(0, 1, '/')}});
    };
    ActorBall::OnRemoved() += [this](ActorBall& ball, BallRemoval reason) {
        const Vec3 p = ball.GetTransform().Position();
        Write("ball_removed", {{"ball", ball.Owner().InstanceId()},
                               {"reason", ToString(reason)},
                               {"position", {Rounded(p.x), Rounded(p.y), Rounded(p.z)}}});
    };
    MonoBallReceiver::OnBallCounted() += [this](MonoBallReceiver& r) {
        Write("ball_counted", {{"count", r.receivedBalls}, {"require", r.requireToReceive}});
    };
    // Write could itself cause a log line, which would come back here without end; writing_ drops
    // such nested lines.
    logSink_ = Log::AddSink([this](LogSeverity severity, std::string_view line) {
        if (writing_) return;
        writing_ = true;
        Write("log", {{"severity", Engine::ToString(severity)}, {"line", line}});
        writing_ = false;
    });
}

// An id of 0 means no sink, so a call before Connect or a second call does nothing. Call it before
// closing the file, or later log lines would go to a closed stream.
void Trace::Disconnect() {
    if (logSink_) Log::RemoveSink(logSink_);
    logSink_ = 0;
}

}  // namespace Orrery::Sim
