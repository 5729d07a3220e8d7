#pragma once
// Small operations on the scene's object tree and the game's static entry points:
//   naming and finding (GetFullName, FindObject, GetAllComponents, RemoveNull, IsObjectVisible),
//   changing subtrees (SetActiveAllComponents, ChangeLayerForAll, SetLayerRecursively,
//   SetSortingLayerRecursively, InitializeAllChilds),
//   releasing (Release, ReleaseAllChilds), creating and moving (SpawnMass, MoveAlongPath), nearest objects
//   (FindNearest),
//   logging (Log, LogWarning, LogError), tweens (DOCurveTween, DOKillTween, DOVolume) and states (AddState).
// A subtree is an object and all its descendants; tree order is depth first, parent before children.
// Unless said otherwise inactive objects and disabled components are included.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "game/core/StateDefault.h"
#include "game/services/ProcessorTweens.h"

namespace Orrery::Engine {
class Actor;
class AudioSource;
class CachedBehaviour;
class Camera;
class Layer;
class Renderer;
class SpriteRenderer;
class Tween;
struct RoutineHandle;
}  // namespace Orrery::Engine

namespace Orrery::Source {

class Functions {
  public:
    Functions() = delete;

    // ---- naming and finding -----------------------------------------------------------------

    /// The names of the object's ancestors, root first, and its own, joined with "/".
    static std::string GetFullName(const Engine::SceneObject& go);
    /// First object of `parent`'s subtree (itself included) named exactly `name`, or nullptr.
    static Engine::SceneObject* FindObject(Engine::SceneObject& parent, std::string_view name);

    /// Components of type T (a class or an interface) on `obj` in component order, then on each child's
    /// subtree in child order.
    template <class T>
    static std::vector<T*> GetAllComponents(const Engine::SceneObject& obj) {
        std::vector<T*> out;
        obj.GetComponentsInChildren<T>(out, true);
        return out;
    }

    /// Removes, in place and in order, the absent entries: null pointers, or handles that were never set.
    /// Handles to destroyed objects are not absent.
    template <class T>
    static void RemoveNull(std::vector<T*>& list) {
        std::erase(list, nullptr);
    }
    template <class T>
    static void RemoveNull(std::vector<Engine::Handle<T>>& list) {
        std::erase_if(list, [](const Engine::Handle<T>& h) { return h.Unset(); });
    }

    /// True when the renderer's world bounding box meets the camera's view frustum.
    static bool IsObjectVisible(const Engine::Camera& camera, const Engine::Renderer& renderer);

    // ---- changing a subtree -----------------------------------------------------------------

    /// Adds `increment` to the sorting order of every sprite renderer given.
    static void ChangeLayerForAll(std::span<Engine::SpriteRenderer* const> renders, int increment);
    /// Sets the sorting layer name of every sprite renderer under `obj` (itself included).
    static void SetSortingLayerRecursively(Engine::SceneObject& obj, const std::string& layer);

    /// Sets the enabled flag of every behaviour on `content` and its descendants.
    static void SetActiveAllComponents(Engine::SceneObject& content, bool active);
    /// Sets the physics layer of `obj` and of every descendant.
    static void SetLayerRecursively(Engine::SceneObject& obj, int layer);
    /// Binds every layer-aware behaviour of the subtree to `layer`, in tree order.
    static void InitializeAllChilds(Engine::Transform& transform, Engine::Layer& layer);

    // ---- releasing ----------------------------------------------------------------------------

    /// Disposes the actor if it is disposable, then releases its entity (its object is destroyed).
    static void Release(Engine::Actor& actor);
    /// Disposes the behaviour if it is disposable, then releases its object through the pool (pool 0).
    static void Release(Engine::CachedBehaviour& mono);
    /// Releases every actor under each direct child that is not excluded, then the children themselves.
    static void ReleaseAllChilds(Engine::Transform& transform,
                                 std::span<Engine::Transform* const> exclude = {});

    // ---- creating -----------------------------------------------------------------------------

    /// `quantity` copies of `templateObject`'s object made through the layer's pool as children of
    /// `holder`, each giving its first T. A negative quantity is an error and creates nothing.
    template <class T>
    static std::vector<T*> SpawnMass(Engine::Transform& holder, const Engine::SceneObject& templateObject,
                                     int quantity);

    /// Moves `body` through the waypoints of `path` at `speed` (x and y distance per second), one segment
    /// after another, re-reading the waypoints every frame; OnComplete runs one frame after the last one.
    /// A body with a rigid body is moved through it. Runs on the layer's routine runner. `updateType` is
    /// not used.
    static Engine::RoutineHandle MoveAlongPath(Engine::Transform& body,
                                               std::vector<Engine::Handle<Engine::Transform>> path,
                                               float speed, Engine::Layer& layer,
                                               Engine::Action OnComplete = {}, int updateType = 0);

    // ---- nearest object -----------------------------------------------------------------------

    /// The candidate of `objects` (not in `exclude`) nearest to `pointFrom` in 3D; the earliest wins ties.
    static Engine::Transform* FindNearest(Engine::Vec3 pointFrom, std::span<Engine::Transform* const> objects,
                                          std::span<Engine::Transform* const> exclude = {});
    /// The same from the 2D point (x, y, 0).
    static Engine::Transform* FindNearest(Engine::Vec2 pointFrom, std::span<Engine::Transform* const> objects,
                                          std::span<Engine::Transform* const> exclude = {});
    /// From `obj`'s position, never returning `obj` itself.
    static Engine::Transform* FindNearest(const Engine::Transform& obj,
                                          std::span<Engine::Transform* const> objects,
                                          std::span<Engine::Transform* const> exclude = {});
    /// As above; none when the nearest lies farther than `maxSearchDistance` in x and y (equal is accepted).
    static Engine::Transform* FindNearest(const Engine::Transform& obj,
                                          std::span<Engine::Transform* const> objects,
                                          float maxSearchDistance,
                                          std::span<Engine::Transform* const> exclude = {});
    /// Over the transforms of components; the result is the first T on the object found (nullptr when no
    /// candidate remains).
    template <class T, class C, class B>
    static T* FindNearest(const Engine::Transform& obj, std::span<C* const> objects,
                          std::span<B* const> exclude = {});

    // ---- logging ------------------------------------------------------------------------------

    static void Log(const Engine::Object* source, std::string_view message);
    static void LogWarning(const Engine::Object* source, std::string_view message);
    static void LogError(const Engine::Object* source, std::string_view message);

    // ---- tweens -------------------------------------------------------------------------------

    /// ProcessorTweens::DO.
    static Engine::Handle<ProcessorTweens::Tween> DOCurveTween(const void* target,
                                                               ProcessorTweens::Setter setter, float timeEnd,
                                                               const Engine::AnimationCurve& curve,
                                                               Engine::Action onComplete = {},
                                                               Engine::Action onUpdateBefore = {},
                                                               Engine::Action onUpdateAfter = {});
    /// ProcessorTweens::DO lasting as long as the curve (the time of its last key).
    static Engine::Handle<ProcessorTweens::Tween> DOCurveTween(const void* target,
                                                               ProcessorTweens::Setter setter,
                                                               const Engine::AnimationCurve& curve,
                                                               Engine::Action onComplete = {},
                                                               Engine::Action onUpdateBefore = {},
                                                               Engine::Action onUpdateAfter = {});
    /// ProcessorTweens::DOKill.
    static void DOKillTween(const void* target, bool complete);
    /// A tween of the tweening library (not the curve service) taking the source's volume from what it is
    /// when the tween starts to `endValue` in `duration` seconds, with the library's default ease.
    static Engine::Tween DOVolume(Engine::AudioSource& audioSource, float endValue, float duration);

    // ---- states -------------------------------------------------------------------------------

    /// Registers a record with the default guard and spare hook and the given entry and exit actions.
    /// An id already present is an error.
    static void AddState(StatesMap& statesMap, std::int32_t stateId, Engine::Action onStart,
                         Engine::Delegate<void(std::int32_t)> onEnd);

  private:
    static Engine::Layer& GameLayer();
    /// SpawnMass without the component lookup: checks the quantity, then makes the copies.
    static std::vector<Engine::SceneObject*> SpawnCopies(Engine::Transform& holder,
                                                         const Engine::SceneObject& templateObject,
                                                         int quantity);
};

// ---- templates --------------------------------------------------------------------------------

template <class T>
std::vector<T*> Functions::SpawnMass(Engine::Transform& holder, const Engine::SceneObject& templateObject,
                                     int quantity) {
    const std::vector<Engine::SceneObject*> copies = SpawnCopies(holder, templateObject, quantity);
    std::vector<T*> out;
    out.reserve(copies.size());
    for (Engine::SceneObject* copy : copies)
        out.push_back(copy->GetComponent<T>());
    return out;
}

template <class T, class C, class B>
T* Functions::FindNearest(const Engine::Transform& obj, std::span<C* const> objects,
                          std::span<B* const> exclude) {
    std::vector<Engine::Transform*> transforms, excluded;
    for (C* c : objects)
        transforms.push_back(&c->GetTransform());
    for (B* b : exclude)
        excluded.push_back(&b->GetTransform());
    Engine::Transform* found = FindNearest(obj, transforms, excluded);
    return found ? found->Owner().GetComponent<T>() : nullptr;
}

}  // namespace Orrery::Source
