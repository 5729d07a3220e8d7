/*
 * Turns accelerometer readings into a screen orientation and a game mode. While autoRotationOn is
 * set, each Tick passes the current orientation and the reading to NextOrientation, applies the
 * result to the screen and requests the matching mode through SetCurState. CheckState then accepts
 * or undoes the request, with prevState as the last accepted mode. The flag starts false and is
 * set only by HandleOnApplicationFocused, so nothing turns until focus has been reported.
 */
#include "game/services/ProcessorOrientation.h"

#include "engine/app/AndroidBridge.h"
#include "engine/core/FieldTraits.h"
#include "engine/input/Input.h"
#include "game/services/ProcessorDebug.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(ProcessorOrientation, "Orrery.Source.ProcessorOrientation") {}

ProcessorOrientation::ProcessorOrientation() {
    _default.Reset(this);
    SetupStateVertical();
    SetupStateHorizontal();
}

Event<>& ProcessorOrientation::OnOrientationChanged() noexcept {
    // Built on first use and shared by all instances, so a listener can subscribe before any
    // instance exists.
    static Event<> event;
    return event;
}

void ProcessorOrientation::SetupStateVertical() {
    StateDefault<> state;
    state.OnStart = Action::Member<&ProcessorOrientation::StartStateVertical>(this);
    state.OnEnd = Delegate<void(std::int32_t)>::Member<&ProcessorOrientation::EndStateVertical>(this);
    // None gets no entry in the map: leaving it runs no end handler, and a request to go back to
    // it is refused. emplace keeps an existing entry, so a repeated setup changes nothing.
    statesMap.emplace(GameMode::Vertical, std::move(state));
}

void ProcessorOrientation::SetupStateHorizontal() {
    StateDefault<> state;
    state.OnStart = Action::Member<&ProcessorOrientation::StartStateHorizontal>(this);
    state.OnEnd = Delegate<void(std::int32_t)>::Member<&ProcessorOrientation::EndStateHorizontal>(this);
    statesMap.emplace(GameMode::Horizontal, std::move(state));
}

void ProcessorOrientation::SetCurState(GameMode mode) {
    curState = mode;
    CheckState();
}

void ProcessorOrientation::CheckState() {
    // UpdateOrientation requests a mode every tick; this return keeps the handlers and the event
    // to real changes.
    if (curState == prevState) return;
    ProcessorDebug::Log(this, " CurState: " + EnumName(curState) + " PrevState: " + EnumName(prevState));
    auto next = statesMap.find(curState);
    if (next != statesMap.end() && next->second.Condition(static_cast<std::int32_t>(prevState))) {
        if (auto leaving = statesMap.find(prevState); leaving != statesMap.end())
            leaving->second.OnEnd(static_cast<std::int32_t>(curState));
        next->second.OnStart();
        // Updated before the event, so listeners see CurState and PrevState equal, and a listener
        // that requests another mode starts a new transition from the accepted one.
        prevState = curState;
        OnOrientationChanged().Invoke();
    } else {
        // A refused request is undone, so CurState does not keep a mode that was never entered.
        curState = prevState;
    }
}

void ProcessorOrientation::Tick(float /*delta*/) {
    if (autoRotationOn) UpdateOrientation();
}

ScreenOrientation ProcessorOrientation::NextOrientation(ScreenOrientation c, Vec3 acceleration) {
    using O = ScreenOrientation;
    // Rounded to one decimal before the thresholds are applied: 0.76 counts as 0.8 and turns the
    // screen, 0.74 counts as 0.7 and does not.
    const float x = Math::RoundHalfEven(acceleration.x, 1);
    const float y = Math::RoundHalfEven(acceleration.y, 1);
    struct Row {
        O portrait, upsideDown, landscapeLeft, landscapeRight;
    };
    const Row* row = nullptr;
    // Each row gives the new orientation for each current one, so turns are relative: tiltRight
    // takes Portrait to LandscapeRight and LandscapeLeft to Portrait. The reading must follow the
    // axes of the turned screen, since a constant x of 0.8 would add a quarter turn every tick.
    static constexpr Row tiltRight{O::LandscapeRight, O::LandscapeLeft, O::Portrait, O::PortraitUpsideDown};
    static constexpr Row tiltLeft{O::LandscapeLeft, O::LandscapeRight, O::PortraitUpsideDown, O::Portrait};
    static constexpr Row upsideDown{O::PortraitUpsideDown, O::Portrait, O::LandscapeRight, O::LandscapeLeft};
    // x is tested first, so a sideways tilt wins over upside down: x 0.8 with y 0.6 gives a
    // quarter turn.
    if (x >= 0.8f)
        row = &tiltRight;
    else if (x <= -0.8f)
        row = &tiltLeft;
    else if (y >= 0.6f)
        row = &upsideDown;
    if (!row) return c;
    switch (c) {
        case O::Portrait:
            return row->portrait;
        case O::PortraitUpsideDown:
            return row->upsideDown;
        case O::LandscapeLeft:
            return row->landscapeLeft;
        case O::LandscapeRight:
            return row->landscapeRight;
        default:
            return c;
    }
}

void ProcessorOrientation::UpdateOrientation() {
    const ScreenOrientation n = NextOrientation(Screen::Orientation(), Input::Acceleration());
    Screen::SetOrientation(n);
    // Any orientation other than the two portrait ones counts as Horizontal, including values
    // NextOrientation passes through unchanged.
    const bool portrait = n == ScreenOrientation::Portrait || n == ScreenOrientation::PortraitUpsideDown;
    SetCurState(portrait ? GameMode::Vertical : GameMode::Horizontal);
}

void ProcessorOrientation::HandleOnApplicationFocused(bool focused) {
    // The user can change the setting while the game is in the background, so it is read again on
    // return. Losing focus keeps the last value, as does an error thrown by the read.
    if (focused) autoRotationOn = DeviceAutoRotationIsOn();
}

bool ProcessorOrientation::DeviceAutoRotationIsOn() {
    AndroidJavaClass player("org.libsdl.app.SDLActivity");
    std::int32_t setting = 0;
    try {
        AndroidJavaObject activity = AndroidJavaObject::CurrentActivity();
        AndroidJavaClass settings("android.provider.Settings$System");
        AndroidJavaObject resolver =
            activity.CallObject("getContentResolver", "()Landroid/content/ContentResolver;");
        setting = settings.CallStaticInt("getInt", "(Landroid/content/ContentResolver;Ljava/lang/String;)I",
                                         resolver, "accelerometer_rotation");
    } catch (...) {
        player.Dispose();
        throw;
    }
    player.Dispose();
    return setting == 1;
}

}  // namespace Orrery::Source
