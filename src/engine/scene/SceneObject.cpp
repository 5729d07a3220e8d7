/*
 * Keeps a scene object's component list and its activation state in step with the transform tree.
 * The transform is created first and stays at index 0, while later components pass through Attach,
 * which hands them to the scene to be woken. Activation combines the object's own flag with its
 * parent's state and spreads down the tree, telling components only where the combined result
 * changes.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/ChangeStamp.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Scene.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(SceneObject, "Orrery.Engine.SceneObject") {}

// The transform does not go through Attach, so its owner and awake flag are set here; in a
// template scene it stays not awake.
SceneObject::SceneObject(Scene& scene, std::string name, std::unique_ptr<Transform> transform)
    : scene_(&scene), name_(std::move(name)) {
    if (!transform) transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform_->owner_ = this;
    transform_->awake_ = !scene.IsTemplate();
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Handles to the components go dark before any component destructor runs.
    for (auto& c : components_)
        c->Unregister();
    Unregister();
    // Reverse order destroys the transform last, so it outlives the other components.
    for (auto it = components_.rbegin(); it != components_.rend(); ++it)
        it->reset();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerTable::Count)
        throw EngineError("physics layer " + std::to_string(layer) + " of \"" + name_ +
                          "\" is out of range 0..31");
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* parent = transform_->Parent();
    RefreshHierarchy(parent ? parent->Owner().ActiveInHierarchy() : true);
}

// A branch whose combined state stays the same is skipped. For example, activating a parent leaves
// a child with activeSelf_ false, and everything below that child, untouched.
void SceneObject::RefreshHierarchy(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;
    ChangeStamp::Next();
    if (now) {
        // parents before children
        activeInHierarchy_ = true;
        // Indexing rereads the size on each pass, so a component added by a callback does not
        // invalidate the loop.
        for (std::size_t i = 0; i < components_.size(); ++i)
            components_[i]->RefreshLive();
        // Passes the current flag rather than true, so if a callback has switched this object off
        // meanwhile, the children are not switched on.
        for (std::size_t i = 0; i < transform_->children_.size(); ++i)
            transform_->children_[i]->Owner().RefreshHierarchy(activeInHierarchy_);
    } else {
        // children first
        for (std::size_t i = 0; i < transform_->children_.size(); ++i)
            transform_->children_[i]->Owner().RefreshHierarchy(false);
        activeInHierarchy_ = false;
        for (std::size_t i = 0; i < components_.size(); ++i)
            components_[i]->RefreshLive();
    }
}

// Takes ownership and sets the owner before notifying the scene, since the component may be woken
// from there. Refusing a second transform keeps index 0 the only one.
void SceneObject::Attach(std::unique_ptr<Component> component) {
    if (dynamic_cast<Transform*>(component.get()))
        throw EngineError("\"" + name_ + "\" already has a transform; a second one cannot be added");
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    scene_->OnComponentAttached(ref);
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    // This check must come before the static_cast below, which is valid only for component types.
    if (!type.IsA(Component::StaticType()) || !type.CanCreate())
        throw EngineError("\"" + type.Name() + "\" is not a component type that can be added");
    std::unique_ptr<Component> c(static_cast<Component*>(type.Create()));
    Component& ref = *c;
    Attach(std::move(c));
    return ref;
}

void SceneObject::RemoveComponent(Component& component) {
    for (auto it = components_.begin(); it != components_.end(); ++it)
        if (it->get() == &component) {
            component.Unregister();
            // Moving the component out first means its destructor runs after the list has been
            // closed up, when the function returns.
            std::unique_ptr<Component> doomed = std::move(*it);
            components_.erase(it);
            return;
        }
}

}  // namespace Orrery::Engine
