#include "Trace.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "game/core/LayerDefault.h"
#include "game/core/MonoLevelController.h"
#include "game/level/ActorBall.h"
#include "game/level/MonoBallReceiver.h"
#include "game/level/MonoSpawner.h"
#include "game/services/AnalyticsService.h"
#include "game/ui/MonoUI.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using namespace Orrery::Source;
using nlohmann::json;

void Trace::Write(std::string_view type, json fields) {
    json line = {{"t", Time::Now()}, {"frame", Time::FrameCount()}, {"type", type}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        line[it.key()] = it.value();
    const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) writeFailed_ = true;
}

void Trace::Connect() {
    Analytics::OnEvent() += [this](std::string_view event, int level) {
        if (event == "level_complete") ++levelsWon_;
        Write("analytics", {{"event", event}, {"level", level}});
    };
    MonoUI::OnStateChanged() += [this](MonoUI::State state) {
        Write("ui_state", {{"state", EnumName(state)}});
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

void Trace::Disconnect() {
    if (logSink_) Log::RemoveSink(logSink_);
    logSink_ = 0;
}

}  // namespace Orrery::Sim
