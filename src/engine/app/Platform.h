#pragma once
// What a device backend provides to the frame loop: input, the screen, presenting a frame drawn by the
// backend's renderer, and real time. The headless backend and the SDL backend implement it.

#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace Orrery::Engine {

class ISceneRenderer;
class Scene;

class IPlatform {
  public:
    virtual ~IPlatform() = default;
    /// Fills the frame's input (pointer edges since the previous poll, position, accelerometer) and the
    /// screen's size and orientation, applying a requested orientation. Returns false when the user asked
    /// to close the application.
    virtual bool Poll(InputState& input, ScreenState& screen) = 0;
    /// Shows the frame: has `renderer` draw the scene when the picture is due (a platform may keep the
    /// last one when nothing changed) and puts it on screen. The headless backend shows nothing.
    virtual void Present(Scene& /*scene*/, ISceneRenderer& /*renderer*/) {}
    /// Seconds of real time since some fixed point; the frame loop measures frames with it.
    virtual double Seconds() = 0;
    /// Sleeps or waits for vertical sync until the next frame is due.
    virtual void WaitForNextFrame() {}
};

}  // namespace Orrery::Engine
