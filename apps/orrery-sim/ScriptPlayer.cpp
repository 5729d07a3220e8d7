// ScriptPlayer (declared in InputScript.h), and the check that a script's targets are in the scene: both
// find a step's target the same way. InputScript.cpp, the reader, needs nothing of the engine's scene.

#include <algorithm>

#include "InputScript.h"
#include "LateTiming.h"
#include "backends/headless/HeadlessPlatform.h"
#include "engine/core/Errors.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/camera_input/MonoCamera.h"
#include "game/ui/MonoLevelIntro.h"
#include "game/ui/MonoPanelStartMenu.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;

namespace {
// Searches the node and everything below it, inactive objects included, since a target may be
// shown only later in the script. An object of that name without a RectTransform does not count,
// but its children are still searched.
bool HasUiObjectNamed(const Transform& node, const std::string& name) {
    if (node.Owner().Name() == name && dynamic_cast<const RectTransform*>(&node)) return true;
    for (int i = 0; i < node.ChildCount(); ++i)
        if (HasUiObjectNamed(node.GetChild(i), name)) return true;
    return false;
}
}  // namespace

// Gathers the problems of all steps and throws them as one error, a line each. Only taps and drags
// are looked up.
void InputScript::CheckTargets(const Scene& scene) const {
    std::string lines;
    const auto add = [&](const std::string& pointer, const std::string& message) {
        lines += file.string() + ": " + pointer + ": " + message + "\n";
    };
    for (const ScriptStep& step : steps) {
        if (step.kind == ScriptStep::Kind::Tap) {
            bool found = false;
            for (const Transform* root : scene.Roots())
                found = found || HasUiObjectNamed(*root, step.target);
            if (!found) add(step.pointer + "/tap", "no UI object named \"" + step.target + "\"");
        } else if (step.kind == ScriptStep::Kind::Drag) {
            std::string_view path = step.target;
            // The path is looked up without its leading slash, as ObjectAt does when the step is
            // played.
            if (path.starts_with("/")) path.remove_prefix(1);
            if (!scene.Find(path)) add(step.pointer + "/drag", "no scene object at \"" + step.target + "\"");
        }
    }
    // The last line's newline is cut off.
    if (!lines.empty()) throw ContentError(lines.substr(0, lines.size() - 1));
}

Vec2 ScriptPlayer::ScreenOf(Vec3 world) {
    const Source::MonoCamera* camera = Source::MonoCamera::DefaultOrNull();
    if (!camera || !camera->cam.Get())
        throw EngineError("script: the game camera is needed to find screen points");
    return Vec2(camera->cam->WorldToScreenPoint(world));
}

// The ray starts at height 1000 and is 2000 long, so it finds floor between y = 1000 and y =
// -1000, and only on the "Floor" layer, so other colliders in between do not stop it. Where there
// is no floor, the point at height 0 stands in.
Vec3 ScriptPlayer::FloorPoint(Scene& scene, Vec2 xz) {
    const Ray down{{xz.x, 1000.0f, xz.y}, {0.0f, -1.0f, 0.0f}};
    const auto hit = PhysicsSystem::Of(scene).Raycast(down, 2000.0f, LayerTable::GetMask({"Floor"}));
    return hit ? hit->point : Vec3(xz.x, 0.0f, xz.y);
}

// Null unless an intro card is shown and has a start button, which lets Frame use the result as
// its test for a waiting card.
const Button* ScriptPlayer::IntroBegin() {
    const Source::MonoLevelIntro* intro = Source::MonoLevelIntro::DefaultOrNull();
    if (!intro || !intro->Shown()) return nullptr;
    const Source::MonoPanelStartMenu* start = intro->startMenu.Get();
    return start ? start->buttonStart.Get() : nullptr;
}

Vec2 ScriptPlayer::CentreOf(const Button& button) {
    auto* rect = dynamic_cast<const RectTransform*>(&button.GetTransform());
    if (!rect) throw EngineError(button.ToString() + " has no rect transform");
    const Rect r = rect->WorldRect();
    // A rect at x = 100 with width 40 has its centre at x = 120.
    return Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

// Unlike CheckTargets this wants an object that is active now, and takes the first one depth
// first. If that one has no RectTransform it throws instead of searching on.
Vec2 ScriptPlayer::UiCentre(Scene& scene, const std::string& name) {
    struct Walk {
        static SceneObject* Find(SceneObject& o, const std::string& name) {
            if (o.Name() == name && o.ActiveInHierarchy()) return &o;
            for (int i = 0; i < o.GetTransform().ChildCount(); ++i)
                if (SceneObject* f = Find(o.GetTransform().GetChild(i).Owner(), name)) return f;
            return nullptr;
        }
    };
    for (Transform* root : scene.Roots())
        if (SceneObject* found = Walk::Find(root->Owner(), name)) {
            auto* rect = dynamic_cast<RectTransform*>(&found->GetTransform());
            if (!rect) throw EngineError("script: \"" + name + "\" is not a UI object");
            const Rect r = rect->WorldRect();
            return Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        }
    throw EngineError("script: no active UI object named \"" + name + "\"");
}

SceneObject& ScriptPlayer::ObjectAt(Scene& scene, const std::string& path) {
    SceneObject* object = scene.Find(path.starts_with("/") ? path.substr(1) : path);
    if (!object) throw EngineError("script: no scene object at \"" + path + "\"");
    return *object;
}

// `timing` is kept as a plain pointer, so it must outlive the play; null means that the steps keep
// their own times. Step times count from `now`, not from the start of the game.
void ScriptPlayer::Start(InputScript script, double now, const LateTiming* timing) {
    script_ = std::move(script);
    timing_ = timing;
    start_ = now;
    next_ = 0;
    running_ = true;
    dragging_ = false;
    tapUp_ = false;
}

void ScriptPlayer::Frame(Headless::HeadlessPlatform& platform, Scene& scene, double now) {
    if (!running_) return;
    // A tap's release comes one call after its press, so the game has a frame in between to see
    // the button held. It goes to the stored point, even if the object has moved since.
    if (tapUp_) {
        platform.PointerUp(tapAt_);
        tapUp_ = false;
    }
    if (dragging_) {
        // A drag of 0.5 s begun at 2.0 is halfway at 2.25; a frame at 2.6 is held at 1, so the
        // pointer ends exactly on the target before it is released.
        const double k = std::min(1.0, (now - dragStart_) / dragSeconds_);
        const Vec2 p = Math::LerpUnclamped(dragFrom_, dragTo_, static_cast<float>(k));
        platform.PointerMove(p);
        if (k >= 1.0) {
            platform.PointerUp(p);
            dragging_ = false;
        }
        // No step starts while a drag runs, nor in the frame that ends it. Steps that fall due
        // meanwhile are delayed, not dropped: with a 0.5 s drag at 1.0, a key at 1.2 is pressed in
        // the first frame after the drag's last.
        return;
    }
    // The card is tapped only when the script asks for it and the pointer is free, so a press the
    // script itself is holding is not disturbed.
    if (const Button* begin = script_.tapIntroCards ? IntroBegin() : nullptr;
        begin && !platform.PointerHeld()) {
        // The steps due wait for play to begin, as they waited for the menu's start before the card.
        tapAt_ = CentreOf(*begin);
        platform.PointerDown(tapAt_);
        tapUp_ = true;
        return;
    }
    const double elapsed = now - start_;
    const auto due = [&](std::size_t i) {
        // With a LateTiming, it decides when step i is due, given the step's own time.
        return timing_ ? timing_->Due(i, script_.steps[i].t) : script_.steps[i].t;
    };
    // Several due steps can run in one frame, but a drag or tap ends the loop because it needs
    // later frames to finish. The 1e-9 absorbs rounding, so a step at 1.0 is not put off a frame
    // when the summed frame times come out a hair below.
    while (next_ < script_.steps.size() && due(next_) <= elapsed + 1e-9 && !dragging_ && !tapUp_) {
        const ScriptStep& s = script_.steps[next_++];
        switch (s.kind) {
            case ScriptStep::Kind::Down:
                // Without a target the step's position is used as it is, in screen coordinates; a
                // target's world position is projected first.
                platform.PointerDown(s.target.empty()
                                         ? s.position
                                         : ScreenOf(ObjectAt(scene, s.target).GetTransform().Position()));
                break;
            case ScriptStep::Kind::Move:
                platform.PointerMove(s.position);
                break;
            case ScriptStep::Kind::Up:
                platform.PointerUp(s.position);
                break;
            case ScriptStep::Kind::Key:
                platform.PressKey(s.key);
                break;
            case ScriptStep::Kind::Tap:
                tapAt_ = UiCentre(scene, s.target);
                platform.PointerDown(tapAt_);
                tapUp_ = true;
                break;
            case ScriptStep::Kind::Drag: {
                // Both ends are turned into screen points once, as the drag begins. If the camera
                // or the object moves during the drag, the pointer still follows this line.
                dragFrom_ = ScreenOf(ObjectAt(scene, s.target).GetTransform().Position());
                dragTo_ = ScreenOf(FloorPoint(scene, s.to));
                dragStart_ = now;
                dragSeconds_ = s.seconds;
                dragging_ = true;
                platform.PointerDown(dragFrom_);
                break;
            }
        }
    }
}

}  // namespace Orrery::Sim
