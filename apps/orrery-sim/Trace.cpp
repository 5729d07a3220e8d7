#include "Trace.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/core/DataGameMain.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
#include "game/level/ActorBall.h"
#include "game/level/MonoBallReceiver.h"
#include "game/level/MonoForceField.h"
#include "game/level/MonoPlayerController.h"
#include "game/level/MonoSpawner.h"
#include "game/services/AnalyticsService.h"
#include "game/ui/MonoGameFlow.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using namespace Orrery::Source;
using nlohmann::json;

void Trace::Write(std::string_view type, json fields) {
    json line = {{"t", Time::UnscaledNow()}, {"frame", Time::FrameCount()}, {"type", type}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        line[it.key()] = it.value();
    const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), out_);
}

void Trace::Connect() {
    Analytics::OnEvent() += [this](std::string_view event, int level) {
        if (event == "level_complete") ++levelsWon_;
        Write("analytics", {{"event", event}, {"level", level}});
    };
    MonoUI::OnStateChanged() += [this](MonoUI::State state) {
        Write("ui_state", {{"state", EnumName(state)}});
    };
    MonoGameFlow::OnOverlayChanged() += [this](MonoGameFlow::Overlay overlay) {
        // Closing an overlay shows the UI state under it again.
        const MonoUI* ui = MonoUI::Default();
        Write("ui_state", {{"state", overlay != MonoGameFlow::Overlay::None ? EnumName(overlay)
                                     : ui                                   ? EnumName(ui->CurState())
                                                                            : std::string("None")}});
    };
    MonoGameFlow::OnPauseChanged() += [this](bool paused) {
        Write("pause", {{"paused", paused}, {"game_t", Time::Now()}});
    };
    MonoLevelController::OnSectionChosen() += [this](MonoLevelController& level) {
        const LayerDefault* layer = LayerDefault::Default();
        Write("section",
              {{"level", layer ? layer->CurLevelIndex() + 1 : 0}, {"section", level.curSectionIndex}});
    };
    MonoSpawner::OnBallSpawned() += [this](ActorBall& ball) {
        ++ballsSpawned_;
        Write("ball_spawned", {{"ball", ball.Owner().InstanceId()}});
    };
    ActorBall::OnRemoved() += [this](ActorBall& ball, BallRemoval reason) {
        Write("ball_removed", {{"ball", ball.Owner().InstanceId()}, {"reason", ToString(reason)}});
    };
    MonoBallReceiver::OnBallCounted() += [this](MonoBallReceiver& r) {
        Write("ball_counted", {{"count", r.receivedBalls}, {"require", r.requireToReceive}});
    };
    logSink_ = Log::AddSink([this](LogSeverity severity, std::string_view line) {
        if (writing_) return;
        writing_ = true;
        Write("log", {{"severity", Engine::ToString(severity)}, {"line", line}});
        writing_ = false;
    });
}

void Trace::Frame(Scene& scene) {
    const DataGameMain* data = DataGameMain::Default();
    if (data && data->Scores() != score_) {
        score_ = data->Scores();
        Write("score", {{"score", score_}});
    }
    const MonoPlayerController* player = scene.FindObjectOfType<MonoPlayerController>();
    MonoForceField* now = player ? player->CurDragging() : nullptr;
    if (MonoForceField* before = dragged_.Get(); before && before != now) {
        const Vec3 p = before->GetTransform().Position();
        Write("field_dropped", {{"field", before->Owner().Name()}, {"position", {p.x, p.y, p.z}}});
    }
    dragged_.Reset(now);
}

void Trace::Disconnect() {
    if (logSink_) Log::RemoveSink(logSink_);
    logSink_ = 0;
}

}  // namespace Orrery::Sim
