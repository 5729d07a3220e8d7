/*
 * Owns the scene's objects and systems and drives their life from creation to teardown. Components
 * wake when attached or, during a build, together at its end. Destroy only marks and queues;
 * FlushDestroyed later runs the callbacks and then frees the memory, while DestroyImmediate does
 * both at once. Starts and updates walk tick lists that behaviours join and leave as they become
 * live or stop being so.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Errors.h"

namespace Orrery::Engine {

Scene::Scene(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {
    objects_.reserve(256);
    destroyQueue_.reserve(64);
}

Scene::~Scene() {
    Teardown();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    return CreateObject(std::move(name), parent, nullptr);
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    if (parent && &parent->GetScene() != this)
        throw EngineError("cannot create \"" + name + "\" under an object of another scene");
    auto object = std::make_unique<SceneObject>(*this, std::move(name), std::move(transform));
    SceneObject& ref = *object;
    // The object remembers its slot so that Free can find it without a search.
    ref.storageIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    Transform& t = ref.GetTransform();
    t.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&t);
    ref.activeInHierarchy_ = parent ? parent->Owner().ActiveInHierarchy() : true;
    t.OnParentChanged(false);
    return ref;
}

void Scene::OnComponentAttached(Component& component) {
    if (IsTemplate()) return;
    if (building_ > 0) {
        // Kept as a handle, so a component that is gone before the build ends is passed over in
        // EndBuild.
        pendingWake_.emplace_back(&component);
        return;
    }
    component.awake_ = true;
    component.Awake();
    component.RefreshLive();
}

void Scene::EndBuild() {
    // Builds nest and only the outermost end wakes anything: from 2 the count drops to 1 and the
    // call returns.
    if (building_ == 0 || --building_ > 0) return;
    std::vector<Handle<Component>> wake;
    // Swapped out first, so a build begun inside an Awake fills a fresh list and not the one being
    // walked.
    wake.swap(pendingWake_);
    for (const auto& h : wake)
        if (Component* c = h.Get(); c && !c->awake_) {
            c->awake_ = true;
            c->Awake();
        }
    // A second pass, so the whole batch has had its Awake before this loop enables anything.
    // Handles are read again because an Awake may have destroyed a component.
    for (const auto& h : wake)
        if (Component* c = h.Get()) c->RefreshLive();
}

// ---- destruction ----------------------------------------------------------------------------

void Scene::Destroy(SceneObject& object) {
    if (object.destroyPending_) return;
    // The mark keeps an object from being queued twice; its callbacks wait for FlushDestroyed.
    object.destroyPending_ = true;
    destroyQueue_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component))
        throw EngineError("the transform of \"" + component.Owner().Name() +
                          "\" cannot be destroyed on its own");
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyQueue_.emplace_back(&component);
}

void Scene::KillSubtree(SceneObject& object) {
    // Children first: deactivate, then OnDestroy, then stop the routines of every component.
    if (object.killed_) return;
    object.killed_ = true;
    object.destroyPending_ = true;
    if (object.activeInHierarchy_) {
        object.activeSelf_ = false;
        object.RefreshHierarchy(false);
    }
    // Walked by index with the size read each round, so a child that a callback appends here is
    // killed too.
    for (std::size_t i = 0; i < object.transform_->children_.size(); ++i)
        KillSubtree(object.transform_->children_[i]->Owner());
    for (auto it = object.components_.rbegin(); it != object.components_.rend(); ++it) {
        Component& c = **it;
        // A component that never woke, as in a template scene or an unfinished build, gets no
        // OnDestroy.
        if (c.awake_) c.OnDestroy();
        routines_.StopAll(&c);
    }
}

void Scene::DetachFromParent(SceneObject& object) {
    Transform& t = object.GetTransform();
    std::vector<Transform*>& siblings = t.parent_ ? t.parent_->children_ : roots_;
    // Looked for from the back: the object going is most often the newest (a failed load undone newest
    // first), which keeps undoing a load of many siblings linear.
    if (const auto it = std::find(siblings.rbegin(), siblings.rend(), &t); it != siblings.rend())
        siblings.erase(std::next(it).base());
    t.parent_ = nullptr;
}

void Scene::Free(SceneObject& object) {
    // Children first, so that parents never hold links to freed children.
    Transform& t = object.GetTransform();
    while (!t.children_.empty()) {
        Transform* child = t.children_.back();
        t.children_.pop_back();
        child->parent_ = nullptr;
        Free(child->Owner());
    }
    const std::size_t index = object.storageIndex_;
    // Held locally, so the object's destructor runs when this function returns, after the storage
    // is consistent again.
    std::unique_ptr<SceneObject> doomed = std::move(objects_[index]);
    // The last object fills the gap: freeing slot 1 of 4 moves slot 3 into it and corrects its
    // index. Storage order is therefore not creation order.
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->storageIndex_ = index;
    }
    objects_.pop_back();
}

void Scene::DestroyImmediate(SceneObject& object) {
    Handle<SceneObject> h(object);
    KillSubtree(object);
    // Looked up again after the callbacks, so an object already gone by then is not detached or
    // freed twice.
    if (SceneObject* o = h.Get()) {
        DetachFromParent(*o);
        Free(*o);
    }
}

void Scene::DestroyImmediate(Component& component) {
    if (dynamic_cast<Transform*>(&component))
        throw EngineError("the transform of \"" + component.Owner().Name() +
                          "\" cannot be destroyed on its own");
    // Must precede RefreshLive, which then finds the behaviour no longer wanted, takes it off the
    // tick lists and calls OnDisable before OnDestroy runs.
    component.destroyPending_ = true;
    component.RefreshLive();
    if (component.awake_) component.OnDestroy();
    routines_.StopAll(&component);
    component.Owner().RemoveComponent(component);
}

void Scene::FlushDestroyed() {
    if (destroyQueue_.empty()) return;
    // Callbacks may destroy more: keep going until the queue stays empty.
    while (!destroyQueue_.empty()) {
        // Callbacks queue into the emptied destroyQueue_ while this batch is walked, and the outer
        // loop picks those up next.
        flushBatch_.swap(destroyQueue_);
        for (const Handle<Object>& h : flushBatch_) {
            Object* o = h.Get();
            if (!o) continue;
            if (auto* object = dynamic_cast<SceneObject*>(o)) {
                // An object queued after its ancestor has already been killed with it. Queued
                // before the ancestor, both end up in dying_, which the pass below sorts out.
                if (!object->killed_) {
                    KillSubtree(*object);
                    dying_.push_back(object);
                }
            } else if (auto* component = static_cast<Component*>(o); !component->Owner().destroyPending_) {
                // Components of a dying object do not come here, as KillSubtree handles them with
                // the object.
                DestroyImmediate(*component);
            }
        }
        flushBatch_.clear();
    }
    // Only the topmost dying objects are detached and freed; their descendants go with them. Roots are
    // detached in one pass, which keeps mass destruction linear.
    bool rootsChanged = false;
    for (SceneObject* o : dying_) {
        Transform& t = o->GetTransform();
        // If A and its child B are both dying, B is skipped and goes when Free reaches it through
        // A.
        if (t.parent_ && t.parent_->Owner().destroyPending_) continue;
        dyingTops_.push_back(o);
        if (t.parent_) {
            std::erase(t.parent_->children_, &t);
            t.parent_ = nullptr;
        } else {
            rootsChanged = true;
        }
    }
    if (rootsChanged) std::erase_if(roots_, [](Transform* t) { return t->Owner().destroyPending_; });
    dying_.clear();
    for (SceneObject* o : dyingTops_)
        Free(*o);
    dyingTops_.clear();
}

// ---- queries --------------------------------------------------------------------------------

SceneObject* Scene::FindWithTag(std::string_view tag) const noexcept {
    struct Walk {
        static SceneObject* Run(SceneObject& o, std::string_view tag) {
            // An inactive or dying object hides its whole subtree. The search goes depth first, so
            // a parent is found before its children.
            if (!o.ActiveInHierarchy() || o.DestroyPending()) return nullptr;
            if (o.CompareTag(tag)) return &o;
            for (Transform* c : o.GetTransform().children_)
                if (SceneObject* f = Run(c->Owner(), tag)) return f;
            return nullptr;
        }
    };
    for (Transform* r : roots_)
        if (SceneObject* f = Walk::Run(r->Owner(), tag)) return f;
    return nullptr;
}

SceneObject* Scene::Find(std::string_view path) const noexcept {
    // For "A/B", A is looked for among the roots, then B among A's children. The first match on
    // each level is final, so a second A is not tried. An empty path gives null, and inactive
    // objects are found as well.
    const std::vector<Transform*>* level = &roots_;
    SceneObject* found = nullptr;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        found = nullptr;
        for (Transform* t : *level)
            if (t->Owner().Name() == name) {
                found = &t->Owner();
                break;
            }
        if (!found) return nullptr;
        level = &found->GetTransform().children_;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return found;
}

// ---- systems and phases ---------------------------------------------------------------------

void Scene::AddSystem(std::type_index id, std::unique_ptr<SceneSystem> system) {
    const int order = system->Order();
    // Goes before the first system with a higher order, so systems of equal order run in the order
    // they were added.
    auto at = std::find_if(systems_.begin(), systems_.end(),
                           [&](const SystemEntry& e) { return e.system->Order() > order; });
    systems_.insert(at, SystemEntry{id, std::move(system)});
}

void Scene::RunSystems(FramePhase phase, float dt) {
    // Indexed, because a system that adds another while running can make the vector reallocate.
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->Run(phase, dt);
}

void Scene::RunStarts() {
    if (starts_.Count() == 0) return;
    starts_.ForEach([&](Behaviour& b) {
        // Taken off the list and marked as started before the call, so Start runs once even if it
        // disables and enables its own behaviour.
        starts_.Remove(b.startSlot_);
        if (b.started_ || !b.live_) return;
        b.started_ = true;
        b.Start();
    });
}

void Scene::RunUpdates(float dt) {
    updates_.ForEach([dt](Behaviour& b) { b.Update(dt); });
}

void Scene::RunLateUpdates(float dt) {
    lateUpdates_.ForEach([dt](Behaviour& b) { b.LateUpdate(dt); });
}

void Scene::Teardown() {
    // Stops a callback from entering teardown again. A later call, such as the destructor's, finds
    // the lists already empty.
    if (tearingDown_) return;
    tearingDown_ = true;
    // Systems are told while the objects still exist, and are freed only after them, so they
    // outlive the components' last callbacks.
    for (auto& e : systems_)
        e.system->OnSceneTeardown();
    // Destroy root by root, each subtree children first.
    while (!roots_.empty())
        DestroyImmediate(roots_.back()->Owner());
    // Deals with what was still queued; handles to objects freed above read as null and are
    // skipped.
    FlushDestroyed();
    objects_.clear();
    systems_.clear();
    tearingDown_ = false;
}

}  // namespace Orrery::Engine
