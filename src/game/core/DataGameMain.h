#pragma once
// The game's tuning asset: ball tuning, the two physics layers used for picking and dragging, the
// default panel sounds, and the running score of the current run.

#include "engine/core/Reflection.h"
#include "engine/framework/DataAsset.h"
#include "game/services/AudioPlayData.h"

namespace Orrery::Source {

class DataGameMain : public Engine::DataAsset {
    ORRERY_TYPE(DataGameMain, Engine::DataAsset)

    /// The plugged instance.
    static DataGameMain& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static DataGameMain* DefaultOrNull() noexcept { return _default.Get(); }

    int Scores() const noexcept { return scores; }
    void SetScores(int value) noexcept { scores = value; }

    /// Launch speed of every new ball, in units per second.
    float ballSpeed = 4.0f;
    /// Index of the physics layer named "Floor" (-1 when there is none); set by Plug.
    int LayerFloor = -1;
    /// Index of the physics layer named "Selector"; set by Plug.
    int LayerSelector = -1;
    /// Distance from the game camera at or beyond which a ball is removed.
    float autoDestroyBallDistance = 60.0f;
    AudioPlayData audioOnPanelShow;
    AudioPlayData audioOnPanelHide;
    /// True: balls that touch bounce off each other; false: a ball that touches another removes itself.
    bool ballsReflecting = true;

    void Plug() override;
    void HandleLocalDataUpdated() {}

  private:
    int scores = 0;
    static inline Engine::Handle<DataGameMain> _default;
};

}  // namespace Orrery::Source
