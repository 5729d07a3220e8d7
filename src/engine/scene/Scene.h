#pragma once
// The scene: owns its objects (and through them their components), runs the engine-level behaviour
// updates, owns the routine scheduler and the per-scene systems, and destroys objects at the end of
// the frame.
//
// A template scene holds prototypes (the ball template, for example): its components get no lifecycle
// hooks and nothing in it runs; copies are made into a live scene with Instantiate.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TickList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSystem.h"

namespace Orrery::Engine {

class Scene {
  public:
    enum class Kind { Live, Template };

    explicit Scene(Kind kind = Kind::Live, std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const noexcept { return name_; }
    bool IsTemplate() const noexcept { return kind_ == Kind::Template; }

    /// A new active object under `parent` (nullptr: a root), with a plain transform.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// The same with a transform of a derived type (a UI rect transform, for example).
    SceneObject& CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform);

    /// Copies `source` (from this or a template scene) with all its descendants and components; the copy's
    /// references into the copied subtree point at the copies. Pose in world space when given.
    SceneObject& Instantiate(const SceneObject& source, Transform* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& source, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);

    /// Destroys at the end of the frame (FlushDestroyed). Handles stay valid until then.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    /// Destroys now. Callers that walk scene lists must not be walking this object's.
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);
    /// Destroys everything destroyed during the frame.
    void FlushDestroyed();

    /// While building (nested), added components wait; EndBuild wakes them all (Awake in order of
    /// creation, then OnEnable in the same order), so references between them are set first.
    void BeginBuild() noexcept { ++building_; }
    void EndBuild();

    const std::vector<Transform*>& Roots() const noexcept { return roots_; }
    std::size_t ObjectCount() const noexcept { return objects_.size(); }

    /// Every component of type T (class or interface) on active objects not being destroyed, tree order.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        for (Transform* root : roots_)
            Collect(root->Owner(), out);
    }
    template <class T>
    T* FindObjectOfType() const noexcept {
        for (Transform* root : roots_)
            if (T* t = root->Owner().GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    /// First active object with this tag (tree order), or nullptr.
    SceneObject* FindWithTag(std::string_view tag) const noexcept;
    /// Object by path of names from a root, "Level 1/Section 0/Spawner"; inactive objects included.
    SceneObject* Find(std::string_view path) const noexcept;

    RoutineScheduler& Routines() noexcept { return routines_; }

    /// The system of type S, created on first use with S(Scene&).
    template <class S>
    S& System() {
        if (S* s = FindSystem<S>()) return *s;
        auto made = std::make_unique<S>(*this);
        S& ref = *made;
        AddSystem(std::type_index(typeid(S)), std::move(made));
        return ref;
    }
    template <class S>
    S* FindSystem() const noexcept {
        const std::type_index id(typeid(S));
        for (const auto& e : systems_)
            if (e.id == id) return static_cast<S*>(e.system.get());
        return nullptr;
    }
    void RunSystems(FramePhase phase, float dt);

    /// Engine behaviour phases, driven by the frame loop.
    void RunStarts();
    void RunUpdates(float dt);
    void RunLateUpdates(float dt);

    /// Destroys every object now (systems are told first). Also run by the destructor.
    void Teardown();

  private:
    friend class SceneObject;
    friend class Transform;
    friend class Behaviour;

    template <class T>
    static void Collect(SceneObject& o, std::vector<T*>& out) {
        if (!o.ActiveInHierarchy() || o.DestroyPending()) return;
        o.GetComponents<T>(out);
        for (Transform* child : o.GetTransform().children_)
            Collect(child->Owner(), out);
    }

    void AddSystem(std::type_index id, std::unique_ptr<SceneSystem> system);
    void OnComponentAttached(Component& component);
    void KillSubtree(SceneObject& object);
    void DetachFromParent(SceneObject& object);
    void Free(SceneObject& object);

    struct SystemEntry {
        std::type_index id;
        std::unique_ptr<SceneSystem> system;
    };

    Kind kind_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Handle<Object>> destroyQueue_, flushBatch_;
    std::vector<SceneObject*> dying_, dyingTops_;
    std::vector<Handle<Component>> pendingWake_;
    int building_ = 0;
    bool tearingDown_ = false;

    TickList<Behaviour> updates_, lateUpdates_, starts_;
    RoutineScheduler routines_;
    std::vector<SystemEntry> systems_;
};

}  // namespace Orrery::Engine
