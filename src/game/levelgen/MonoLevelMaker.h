#pragma once
// Makes generated levels in the game, between frames: every frame it goes on with the level at the head
// of its queue for a slice of wall-clock time (`sliceMilliseconds`), so a level is made over many frames
// and no frame waits for it, in the web build too, which has no threads. The daily level and endless
// play ask it for their levels ahead of time. Where the slices fall changes nothing in the level made;
// the headless runner slices by work instead of time (SliceByWork), so that its runs are the same on
// every machine. The pieces are read when it is set up.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Tickable.h"
#include "game/levelgen/LevelGenerator.h"
#include "game/levelgen/WorkSlice.h"

namespace Orrery::Source {

class MonoLevelMaker : public Engine::CachedBehaviour, public Engine::ITick {
    ORRERY_TYPE(MonoLevelMaker, Engine::CachedBehaviour)

    /// Wall-clock milliseconds of each frame the work may take.
    float sliceMilliseconds = 4.0f;

    MonoLevelMaker();
    ~MonoLevelMaker() override;
    static MonoLevelMaker& Default() { return Engine::Published(_default); }
    static MonoLevelMaker* DefaultOrNull() noexcept { return _default.Get(); }

    /// Asks for a level; one asked for already (the same seed, difficulty and name) is not made twice.
    void Request(const GeneratorRequest& request);
    /// The level made for `request`, or nullptr while it is still being made or was never asked for.
    const GeneratedLevel* Made(const GeneratorRequest& request) const;
    /// The level could not be made (its error is logged); it is not tried again until forgotten.
    bool Failed(const GeneratorRequest& request) const;
    /// Forgets a level asked for (made, failed or not yet made).
    void Forget(const GeneratorRequest& request);
    /// A level is being made.
    bool Busy() const noexcept { return !queue_.empty(); }

    void Tick(float dt) override;
    /// Works `units` pieces of work a frame instead of by time (0: by time again), for every long work
    /// done between frames (WorkSlice).
    static void SliceByWork(std::int32_t units) noexcept { WorkSlice::ByWork(units); }

  protected:
    void Setup() override;

  private:
    struct Job {
        GeneratorRequest request;
        std::unique_ptr<LevelGenerator> generator;
    };
    static bool Same(const GeneratorRequest& a, const GeneratorRequest& b) noexcept;

    PieceLibrary pieces_;
    std::deque<Job> queue_;
    std::vector<std::pair<GeneratorRequest, GeneratedLevel>> made_;
    std::vector<GeneratorRequest> failed_;
    static inline Engine::Handle<MonoLevelMaker> _default;
};

}  // namespace Orrery::Source
