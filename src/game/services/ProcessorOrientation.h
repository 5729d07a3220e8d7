#pragma once
// Lets the screen follow the way the phone is held while the phone's auto-rotation setting is on: reads
// the accelerometer every frame, turns the screen a quarter or half turn when it is tilted far enough,
// and keeps a game mode (Vertical or Horizontal) in a small state machine whose changes it announces.
// The setting is read through the Android bridge whenever the application regains focus.

#include <cstdint>
#include <unordered_map>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/framework/Processor.h"
#include "engine/framework/Tickable.h"
#include "game/core/StateDefault.h"

namespace Orrery::Source {

class ProcessorOrientation : public Engine::Processor, public Engine::ITick {
    ORRERY_TYPE(ProcessorOrientation, Engine::Processor)

    enum class GameMode : std::int32_t { None = 0, Vertical = 1, Horizontal = 2 };

    ProcessorOrientation();
    static ProcessorOrientation& Default() { return Engine::Published(_default); }
    /// The same, or nullptr when there is none.
    static ProcessorOrientation* DefaultOrNull() noexcept { return _default.Get(); }

    /// Raised after every accepted change of mode.
    static Engine::Event<>& OnOrientationChanged() noexcept;

    bool AutoRotationOn() const noexcept { return autoRotationOn; }
    GameMode CurState() const noexcept { return curState; }
    /// Writes the requested mode, then applies the transition rule.
    void SetCurState(GameMode mode);
    GameMode PrevState() const noexcept { return prevState; }

    void CheckState();
    void Tick(float delta) override;
    void UpdateOrientation();
    void HandleOnApplicationFocused(bool focused);
    /// Reads the phone's "accelerometer_rotation" setting through the Android bridge.
    virtual bool DeviceAutoRotationIsOn();

    void SetupStateVertical();
    void SetupStateHorizontal();
    void StartStateVertical() {}
    void EndStateVertical(std::int32_t /*stateTo*/) {}
    void StartStateHorizontal() {}
    void EndStateHorizontal(std::int32_t /*stateTo*/) {}

    /// The orientation the accelerometer reading `acceleration` turns `current` to.
    static Engine::ScreenOrientation NextOrientation(Engine::ScreenOrientation current,
                                                     Engine::Vec3 acceleration);

    std::unordered_map<GameMode, StateDefault<>> statesMap;

  private:
    bool autoRotationOn = false;
    GameMode curState = GameMode::None;
    GameMode prevState = GameMode::None;
    static inline Engine::Handle<ProcessorOrientation> _default;
};

}  // namespace Orrery::Source

ORRERY_ENUM_NAMES(Orrery::Source::ProcessorOrientation::GameMode, {"None", 0}, {"Vertical", 1},
                  {"Horizontal", 2})
