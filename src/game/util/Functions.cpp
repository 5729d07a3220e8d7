/*
 * Implements helpers that walk object trees, release and spawn objects, move a body along
 * waypoints, pick nearest transforms and forward to the logging and tween services. The class
 * holds no state: the pool operations fetch the running game's layer through GameLayer, while
 * MoveAlongPath and InitializeAllChilds use the layer they are given. The FindNearest overloads
 * all narrow down to the 3D point version. Path movement is a coroutine that outlives its call, so
 * it keeps handles rather than pointers.
 */
#include "game/util/Functions.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Errors.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/framework/Actor.h"
#include "engine/framework/CachedBehaviour.h"
#include "engine/framework/Layer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "game/services/ProcessorDebug.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

// Climbs from the object to the root, putting each ancestor's name in front, so a Button under
// Panel under Root gives "Root/Panel/Button". An object without a parent gives just its name.
std::string Functions::GetFullName(const SceneObject& go) {
    std::string name = go.Name();
    for (const Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
        name = t->Owner().Name() + "/" + name;
    return name;
}

// Depth-first search that stops at the first match, so a deep match under the first child wins
// over a direct match on the second.
SceneObject* Functions::FindObject(SceneObject& parent, std::string_view name) {
    if (parent.Name() == name) return &parent;
    const Transform& t = parent.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        if (SceneObject* found = FindObject(t.GetChild(i).Owner(), name)) return found;
    return nullptr;
}

bool Functions::IsObjectVisible(const Camera& camera, const Renderer& renderer) {
    return Frustum::FromCamera(camera).Intersects(renderer.WorldBounds());
}

// Shifts each order by the same amount, which keeps the renderers' order relative to each other.
// Entries must not be null, and a renderer listed twice is shifted twice.
void Functions::ChangeLayerForAll(std::span<SpriteRenderer* const> renders, int increment) {
    for (SpriteRenderer* r : renders)
        r->SetSortingOrder(r->SortingOrder() + increment);
}

void Functions::SetSortingLayerRecursively(SceneObject& obj, const std::string& layer) {
    for (SpriteRenderer* r : GetAllComponents<SpriteRenderer>(obj))
        r->SetSortingLayerName(layer);
}

void Functions::SetActiveAllComponents(SceneObject& content, bool active) {
    for (Behaviour* b : GetAllComponents<Behaviour>(content))
        b->SetEnabled(active);
}

void Functions::SetLayerRecursively(SceneObject& obj, int layer) {
    obj.SetLayer(layer);
    const Transform& t = obj.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        SetLayerRecursively(t.GetChild(i).Owner(), layer);
}

void Functions::InitializeAllChilds(Transform& transform, Layer& layer) {
    for (CachedBehaviour* b : GetAllComponents<CachedBehaviour>(transform.Owner()))
        b->Bind(layer);
}

void Functions::Release(Actor& actor) {
    // Disposal comes first, while the actor's entity and object still exist.
    if (auto* d = dynamic_cast<IDisposable*>(&actor)) d->Dispose();
    actor.ReleaseEntity();
}

void Functions::Release(CachedBehaviour& mono) {
    if (auto* d = dynamic_cast<IDisposable*>(&mono)) d->Dispose();
    GameLayer().Pool().Release(mono.Owner(), 0);
}

void Functions::ReleaseAllChilds(Transform& transform, std::span<Transform* const> exclude) {
    // Everything is gathered before anything is released, so the index loop never runs over a
    // child list that releases are changing.
    std::vector<Actor*> actors;
    std::vector<SceneObject*> children;
    for (int i = 0; i < transform.ChildCount(); ++i) {
        Transform& child = transform.GetChild(i);
        // Only direct children are compared with the exclude list. An excluded child keeps its
        // whole subtree, actors included, while a deeper transform in the list has no effect.
        if (std::find(exclude.begin(), exclude.end(), &child) != exclude.end()) continue;
        child.Owner().GetComponentsInChildren(actors, true);
        children.push_back(&child.Owner());
    }
    for (Actor* a : actors)
        Release(*a);
    Layer& layer = GameLayer();
    for (SceneObject* c : children)
        layer.Pool().Release(*c, 0);
}

namespace {

// Parameters are taken by value so that they live in the coroutine across frames. If the body or
// the waypoint being approached is destroyed, the routine ends without calling onComplete.
Routine MoveAlongPathRoutine(Handle<Transform> body, std::vector<Handle<Transform>> path, float speed,
                             Action onComplete) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        Transform* b = body.Get();
        Transform* waypoint = path[i].Get();
        if (!b || !waypoint) co_return;
        // Fixed once per segment from the x and y distance: 6 units at speed 3 take 2 seconds. A
        // waypoint that moves later bends the path but does not change this time.
        const float duration = glm::distance(Vec2(b->Position()), Vec2(waypoint->Position())) / speed;
        // Already at the waypoint in x and y: skipping the segment avoids dividing by zero below
        // and uses no frame.
        if (duration == 0.0f) continue;
        Handle<Rigidbody> rigidbody(b->Owner().GetComponent<Rigidbody>());
        float elapsed = 0.0f;
        float normalized = 0.0f;
        while (normalized < 1.0f) {
            // Both handles are resolved again after every wait, because either object may have
            // been destroyed in the meantime.
            b = body.Get();
            waypoint = path[i].Get();
            if (!b || !waypoint) co_return;
            // From the second segment on, the start is the previous waypoint's present position,
            // or the body's own if that waypoint is gone.
            const Vec3 start =
                i == 0 ? b->Position() : (path[i - 1].Get() ? path[i - 1]->Position() : b->Position());
            const Vec3 end = waypoint->Position();
            // One frame counts for at most a whole segment: with a duration of 0.5 and a first
            // frame of 0.8, elapsed becomes 0.5 and normalized exactly 1.
            elapsed += std::min(Time::DeltaTime(), duration);
            normalized = elapsed / duration;
            const Vec3 p = Math::Lerp(start, end, normalized);
            if (Rigidbody* rb = rigidbody.Get())
                rb->MovePosition(p);
            else
                b->SetPosition(p);
            co_await NextFrame{};
        }
    }
    // With an empty path this is the only wait, so completion still comes a frame later.
    co_await NextFrame{};
    if (onComplete) onComplete();
}

}  // namespace

RoutineHandle Functions::MoveAlongPath(Transform& body, std::vector<Handle<Transform>> path, float speed,
                                       Layer& layer, Action OnComplete, int /*updateType*/) {
    return layer.Run(
        MoveAlongPathRoutine(Handle<Transform>(body), std::move(path), speed, std::move(OnComplete)));
}

// Linear scan that skips null and excluded candidates; returns nullptr when none remain.
Transform* Functions::FindNearest(Vec3 pointFrom, std::span<Transform* const> objects,
                                  std::span<Transform* const> exclude) {
    Transform* nearest = nullptr;
    float best = 0.0f;
    for (Transform* t : objects) {
        if (!t || std::find(exclude.begin(), exclude.end(), t) != exclude.end()) continue;
        const float d = glm::distance(t->Position(), pointFrom);
        // best means nothing until a candidate is held, hence the first test. The strict
        // comparison keeps the earlier of two equals.
        if (!nearest || d < best) {
            nearest = t;
            best = d;
        }
    }
    return nearest;
}

Transform* Functions::FindNearest(Vec2 pointFrom, std::span<Transform* const> objects,
                                  std::span<Transform* const> exclude) {
    // The candidates' z still counts, measured from 0.
    return FindNearest(Vec3(pointFrom, 0.0f), objects, exclude);
}

Transform* Functions::FindNearest(const Transform& obj, std::span<Transform* const> objects,
                                  std::span<Transform* const> exclude) {
    std::vector<Transform*> excluded(exclude.begin(), exclude.end());
    // The const_cast only makes the pointer types match; the exclude list is compared by address
    // and never written through.
    excluded.push_back(const_cast<Transform*>(&obj));
    return FindNearest(obj.Position(), objects, excluded);
}

Transform* Functions::FindNearest(const Transform& obj, std::span<Transform* const> objects,
                                  float maxSearchDistance, std::span<Transform* const> exclude) {
    // The nearest is chosen in 3D, then only that one is tested against the limit in x and y. From
    // the origin with limit 5, (6, 0, 0) beats (1, 0, 10) and then fails, so the result is
    // nullptr.
    Transform* found = FindNearest(obj, objects, exclude);
    if (!found) return nullptr;
    const Vec2 a(found->Position()), b(obj.Position());
    return glm::distance(a, b) > maxSearchDistance ? nullptr : found;
}

void Functions::Log(const Object* source, std::string_view message) {
    ProcessorDebug::Log(source, message);
}
void Functions::LogWarning(const Object* source, std::string_view message) {
    ProcessorDebug::LogWarning(source, message);
}
void Functions::LogError(const Object* source, std::string_view message) {
    ProcessorDebug::LogError(source, message);
}

Handle<ProcessorTweens::Tween> Functions::DOCurveTween(const void* target, ProcessorTweens::Setter setter,
                                                       float timeEnd, const AnimationCurve& curve,
                                                       Action onComplete, Action onUpdateBefore,
                                                       Action onUpdateAfter) {
    return ProcessorTweens::DO(target, std::move(setter), timeEnd, curve, std::move(onComplete),
                               std::move(onUpdateBefore), std::move(onUpdateAfter));
}

Handle<ProcessorTweens::Tween> Functions::DOCurveTween(const void* target, ProcessorTweens::Setter setter,
                                                       const AnimationCurve& curve, Action onComplete,
                                                       Action onUpdateBefore, Action onUpdateAfter) {
    // Must come before the last key is read, since Length() - 1 is no valid index for an empty
    // curve. Keys at 0, 0.4 and 1.5 give a tween of 1.5.
    if (curve.Length() == 0) throw EngineError("DOCurveTween: the curve has no keys");
    return ProcessorTweens::DO(target, std::move(setter), curve[curve.Length() - 1].time, curve,
                               std::move(onComplete), std::move(onUpdateBefore), std::move(onUpdateAfter));
}

void Functions::DOKillTween(const void* target, bool complete) {
    ProcessorTweens::DOKill(target, complete);
}

// Uses the tween system of the source's own scene, which reads and writes the volume through the
// two delegates.
Tween Functions::DOVolume(AudioSource& audioSource, float endValue, float duration) {
    return TweenSystem::Of(audioSource.GetScene())
        .FloatTo(Delegate<float()>::Member<&AudioSource::Volume>(&audioSource),
                 Delegate<void(float)>::Member<&AudioSource::SetVolume>(&audioSource), endValue, duration);
}

void Functions::AddState(StatesMap& statesMap, std::int32_t stateId, Action onStart,
                         Delegate<void(std::int32_t)> onEnd) {
    StateDefault<> state;
    state.OnStart = std::move(onStart);
    state.OnEnd = std::move(onEnd);
    // emplace does not overwrite, so adding id 7 twice throws and the first record stays
    // registered.
    if (!statesMap.emplace(stateId, std::move(state)).second)
        throw EngineError("An item with the same key has already been added. Key: " +
                          std::to_string(stateId));
}

std::vector<SceneObject*> Functions::SpawnCopies(Transform& holder, const SceneObject& templateObject,
                                                 int quantity) {
    // Checked before the cast below, which would turn -1 into a huge size. The message names
    // SpawnMass because that is the public entry point.
    if (quantity < 0) throw EngineError("SpawnMass: quantity " + std::to_string(quantity) + " is negative");
    std::vector<SceneObject*> copies;
    copies.reserve(static_cast<std::size_t>(quantity));
    // Fetched once ahead of the loop, so even a quantity of 0 needs a running layer.
    Layer& layer = GameLayer();
    for (int i = 0; i < quantity; ++i)
        copies.push_back(
            &layer.Pool().Spawn(templateObject, Vec3(0.0f), Quat(0.0f, 0.0f, 0.0f, 0.0f), &holder));
    return copies;
}

// Folds a missing app and a missing layer into one error, so callers can use the reference without
// a check.
Layer& Functions::GameLayer() {
    App* app = App::Current();
    Layer* layer = app ? app->GetLayer() : nullptr;
    if (!layer) throw EngineError("no game layer is running");
    return *layer;
}

}  // namespace Orrery::Source
