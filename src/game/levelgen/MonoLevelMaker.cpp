/*
 * A request waits in the queue until Tick, working only on the front job, moves it to the made or
 * the failed list. Request checks all three lists through Same, so equal requests never stand
 * twice. Setup must run before the first job starts, because each generator is built from the
 * pieces it loads.
 */
#include "game/levelgen/MonoLevelMaker.h"

#include <algorithm>
#include <functional>

#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "game/levelgen/WorkSlice.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoLevelMaker, "Orrery.Source.MonoLevelMaker") {
    type.Field("sliceMilliseconds", &MonoLevelMaker::sliceMilliseconds, FieldRange::Above(0.0, 1000.0));
}

MonoLevelMaker::MonoLevelMaker() {
    _default.Reset(this);
}

MonoLevelMaker::~MonoLevelMaker() = default;

void MonoLevelMaker::Setup() {
    pieces_ = PieceLibrary::Load();
}

bool MonoLevelMaker::Same(const GeneratorRequest& a, const GeneratorRequest& b) noexcept {
    return a.seed == b.seed && a.difficulty == b.difficulty && a.levelName == b.levelName;
}

void MonoLevelMaker::Request(const GeneratorRequest& request) {
    if (Made(request) || Failed(request)) return;
    if (std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return Same(j.request, request); }))
        return;
    // The generator stays null until the job reaches the front, so waiting requests hold only
    // their parameters.
    queue_.push_back({request, nullptr});
}

const GeneratedLevel* MonoLevelMaker::Made(const GeneratorRequest& request) const {
    // The pointer leads into a vector, so a later Tick that adds a level, or a Forget, can
    // invalidate it.
    for (const auto& [asked, level] : made_)
        if (Same(asked, request)) return &level;
    return nullptr;
}

bool MonoLevelMaker::Failed(const GeneratorRequest& request) const {
    return std::any_of(failed_.begin(), failed_.end(),
                       [&](const GeneratorRequest& f) { return Same(f, request); });
}

void MonoLevelMaker::Forget(const GeneratorRequest& request) {
    std::erase_if(made_, [&](const auto& m) { return Same(m.first, request); });
    std::erase_if(failed_, [&](const GeneratorRequest& f) { return Same(f, request); });
    // Dropping a half-made job destroys its generator and the work done so far.
    std::erase_if(queue_, [&](const Job& j) { return Same(j.request, request); });
}

void MonoLevelMaker::Tick(float /*dt*/) {
    if (queue_.empty()) return;
    Job& job = queue_.front();
    if (!job.generator) job.generator = std::make_unique<LevelGenerator>(pieces_, job.request);
    WorkSlice slice(sliceMilliseconds);
    // std::ref makes the function call this very slice instead of a copy.
    const std::function<bool()> goOn = std::ref(slice);
    try {
        // Unfinished work leaves the job in front, and its generator goes on next frame.
        if (!job.generator->Work(goOn)) return;
        made_.emplace_back(job.request, job.generator->Result());
    } catch (const EngineError& error) {
        // A level that cannot be made costs that level, never the game.
        Log::Error(error.what());
        failed_.push_back(job.request);
    }
    // Made and failed jobs both leave here, last, because `job` refers to the front element.
    queue_.pop_front();
}

}  // namespace Orrery::Source
