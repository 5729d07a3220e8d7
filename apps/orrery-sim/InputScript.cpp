#include "InputScript.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "backends/headless/HeadlessPlatform.h"
#include "engine/content/JsonPointer.h"
#include "engine/core/Errors.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/camera_input/MonoCamera.h"

namespace Orrery::Sim {

using namespace Orrery::Engine;
using nlohmann::json;

namespace {

class Problems {
  public:
    explicit Problems(std::string file) : file_(std::move(file)) {}
    void Add(const std::string& pointer, const std::string& message) {
        lines_ += file_ + ": " + (pointer.empty() ? "/" : pointer) + ": " + message + "\n";
    }
    void ThrowIfAny() const {
        if (!lines_.empty()) throw ContentError(lines_.substr(0, lines_.size() - 1));
    }

  private:
    std::string file_;
    std::string lines_;
};

// Times, pixels and floor points beyond this are typing mistakes, not input (and would not fit a float).
constexpr double largestNumber = 1e6;

bool InRange(const json& j) {
    return j.is_number() && std::abs(j.get<double>()) <= largestNumber;
}

/// Names of the keys a script may press, in Key order.
constexpr const char* KeyNames[] = {"Escape", "Back", "P", "Space", "M", "R", "Backspace"};
static_assert(std::size(KeyNames) == static_cast<std::size_t>(Key::Count));

bool ReadKey(const json& j, Key& out) {
    if (!j.is_string()) return false;
    for (std::size_t i = 0; i < std::size(KeyNames); ++i)
        if (j.get<std::string>() == KeyNames[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

bool ReadVec2(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !InRange(j[0]) || !InRange(j[1])) return false;
    out = Vec2(j[0].get<float>(), j[1].get<float>());
    return true;
}

// "/" and the key with "~" and "/" escaped.
std::string KeyPointer(std::string_view key) {
    JsonPointer pointer;
    pointer.Push(key);
    return pointer.Text();
}

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string() + ": /: cannot read the script");
    std::stringstream text;
    text << in.rdbuf();
    json root;
    try {
        root = json::parse(text.str());
    } catch (const json::parse_error& e) {
        throw ContentError(file.string() + ": /: invalid JSON: " + e.what());
    } catch (const json::out_of_range&) {
        throw ContentError(file.string() + ": /: a number is too large for a script (at most " +
                           std::to_string(static_cast<int>(largestNumber)) + ")");
    }
    Problems problems(file.string());
    const json* events = &root;
    std::string base;
    if (root.is_object()) {
        auto it = root.find("events");
        if (it == root.end()) {
            problems.Add("", "expected an array of steps or an object with \"events\"");
            problems.ThrowIfAny();
        }
        events = &*it;
        base = "/events";
    }
    if (!events->is_array()) {
        problems.Add(base, "expected an array of steps");
        problems.ThrowIfAny();
    }
    InputScript script;
    double last = 0.0;
    for (std::size_t i = 0; i < events->size(); ++i) {
        const json& e = (*events)[i];
        const std::string at = base + "/" + std::to_string(i);
        if (!e.is_object()) {
            problems.Add(at, "a step is an object");
            continue;
        }
        ScriptStep step;
        auto t = e.find("t");
        if (t == e.end() || !InRange(*t) || t->get<double>() < 0.0) {
            problems.Add(at + "/t", "a step needs a time t from 0 to 1000000 seconds");
            continue;
        }
        step.t = t->get<double>();
        if (step.t < last) problems.Add(at + "/t", "steps must be in time order");
        last = step.t;
        int kinds = 0;
        for (const auto& [key, kind] :
             {std::pair{"down", ScriptStep::Kind::Down}, std::pair{"move", ScriptStep::Kind::Move},
              std::pair{"up", ScriptStep::Kind::Up}}) {
            if (auto v = e.find(key); v != e.end()) {
                ++kinds;
                step.kind = kind;
                // The pointer may go down on a scene object, found by its path like a drag's.
                if (kind == ScriptStep::Kind::Down && v->is_string() && !v->get<std::string>().empty())
                    step.target = v->get<std::string>();
                else if (!ReadVec2(*v, step.position))
                    problems.Add(at + "/" + key,
                                 std::string("expected pixels [x, y]") +
                                     (kind == ScriptStep::Kind::Down ? " or a scene object's path" : ""));
            }
        }
        if (auto v = e.find("tap"); v != e.end()) {
            ++kinds;
            step.kind = ScriptStep::Kind::Tap;
            if (!v->is_string() || v->get<std::string>().empty())
                problems.Add(at + "/tap", "expected a UI object's name");
            else
                step.target = v->get<std::string>();
        }
        if (auto v = e.find("key"); v != e.end()) {
            ++kinds;
            step.kind = ScriptStep::Kind::Key;
            if (!ReadKey(*v, step.key))
                problems.Add(at + "/key", "expected a key: Escape, Back, P, Space, M, R or Backspace");
        }
        if (auto v = e.find("drag"); v != e.end()) {
            ++kinds;
            step.kind = ScriptStep::Kind::Drag;
            if (!v->is_string() || v->get<std::string>().empty())
                problems.Add(at + "/drag", "expected a scene object's path");
            else
                step.target = v->get<std::string>();
            auto to = e.find("to");
            if (to == e.end() || !ReadVec2(*to, step.to))
                problems.Add(at + "/to", "a drag needs a floor point [x, z]");
            if (auto s = e.find("seconds"); s != e.end()) {
                if (!InRange(*s) || s->get<double>() <= 0.0)
                    problems.Add(at + "/seconds", "expected a number of seconds above 0, at most 1000000");
                else
                    step.seconds = s->get<double>();
            }
        }
        if (kinds != 1) problems.Add(at, "a step is exactly one of down, move, up, tap, key or drag");
        for (auto it = e.begin(); it != e.end(); ++it) {
            static const char* known[] = {"t", "down", "move", "up", "tap", "key", "drag", "to", "seconds"};
            if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
                problems.Add(at + KeyPointer(it.key()), "unknown key");
        }
        step.pointer = at;
        script.steps.push_back(step);
    }
    problems.ThrowIfAny();
    script.file = file;
    return script;
}

namespace {
bool HasUiObjectNamed(const Transform& node, const std::string& name) {
    if (node.Owner().Name() == name && dynamic_cast<const RectTransform*>(&node)) return true;
    for (int i = 0; i < node.ChildCount(); ++i)
        if (HasUiObjectNamed(node.GetChild(i), name)) return true;
    return false;
}
}  // namespace

void InputScript::CheckTargets(const Scene& scene) const {
    Problems problems(file.string());
    for (const ScriptStep& step : steps) {
        if (step.kind == ScriptStep::Kind::Tap) {
            bool found = false;
            for (const Transform* root : scene.Roots())
                found = found || HasUiObjectNamed(*root, step.target);
            if (!found) problems.Add(step.pointer + "/tap", "no UI object named \"" + step.target + "\"");
        } else if (step.kind == ScriptStep::Kind::Drag) {
            std::string_view path = step.target;
            if (path.starts_with("/")) path.remove_prefix(1);
            if (!scene.Find(path))
                problems.Add(step.pointer + "/drag", "no scene object at \"" + step.target + "\"");
        }
    }
    problems.ThrowIfAny();
}

Vec2 ScriptPlayer::ScreenOf(Vec3 world) {
    const Source::MonoCamera* camera = Source::MonoCamera::DefaultOrNull();
    if (!camera || !camera->cam.Get())
        throw EngineError("script: the game camera is needed to find screen points");
    return Vec2(camera->cam->WorldToScreenPoint(world));
}

Vec3 ScriptPlayer::FloorPoint(Scene& scene, Vec2 xz) {
    const Ray down{{xz.x, 1000.0f, xz.y}, {0.0f, -1.0f, 0.0f}};
    const auto hit = PhysicsSystem::Of(scene).Raycast(down, 2000.0f, LayerTable::GetMask({"Floor"}));
    return hit ? hit->point : Vec3(xz.x, 0.0f, xz.y);
}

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

void ScriptPlayer::Start(InputScript script, double now) {
    script_ = std::move(script);
    start_ = now;
    next_ = 0;
    running_ = true;
    dragging_ = false;
    tapUp_ = false;
}

void ScriptPlayer::Frame(Headless::HeadlessPlatform& platform, Scene& scene, double now) {
    if (!running_) return;
    if (tapUp_) {
        platform.PointerUp(tapAt_);
        tapUp_ = false;
    }
    if (dragging_) {
        const double k = std::min(1.0, (now - dragStart_) / dragSeconds_);
        const Vec2 p = Math::LerpUnclamped(dragFrom_, dragTo_, static_cast<float>(k));
        platform.PointerMove(p);
        if (k >= 1.0) {
            platform.PointerUp(p);
            dragging_ = false;
        }
        return;
    }
    const double elapsed = now - start_;
    while (next_ < script_.steps.size() && script_.steps[next_].t <= elapsed + 1e-9 && !dragging_ &&
           !tapUp_) {
        const ScriptStep& s = script_.steps[next_++];
        switch (s.kind) {
            case ScriptStep::Kind::Down:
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
