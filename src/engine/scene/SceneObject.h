#pragma once
// A scene object: name, tag, physics layer, activation, a transform and components it owns.
// Created and destroyed through its Scene.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Orrery::Engine {

class Scene;

class SceneObject final : public Object {
    ORRERY_TYPE(SceneObject, Object)

    SceneObject(Scene& scene, std::string name, std::unique_ptr<Transform> transform = nullptr);
    ~SceneObject() override;

    const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const noexcept { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const noexcept { return tag_ == tag; }
    /// Physics layer 0..31.
    int Layer() const noexcept { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const noexcept { return activeSelf_; }
    bool ActiveInHierarchy() const noexcept { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() const noexcept { return *transform_; }
    Scene& GetScene() const noexcept { return *scene_; }
    bool DestroyPending() const noexcept { return destroyPending_; }

    /// Adds a new component of type T (Awake/OnEnable run now unless the scene is building a batch).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// Adds a component of a reflected type by its type record.
    Component& AddComponent(const TypeInfo& type);

    /// First component of type T (a class or an interface), or nullptr.
    template <class T>
    T* GetComponent() const noexcept {
        for (const auto& c : components_)
            if (T* t = Match<T>(c.get())) return t;
        return nullptr;
    }
    /// Appends every component of type T in component order.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (T* t = Match<T>(c.get())) out.push_back(t);
    }
    /// First T on this object or its descendants (tree order); inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const noexcept;
    /// Every T on this object and its descendants, tree order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// First T on this object or its ancestors.
    template <class T>
    T* GetComponentInParent() const noexcept;

    int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
    Component& ComponentAt(int index) const { return *components_.at(static_cast<std::size_t>(index)); }

    std::string ToString() const override { return name_; }

  private:
    friend class Scene;
    friend class Transform;

    template <class T>
    static T* Match(Component* c) noexcept {
        return c->DestroyPending() ? nullptr : dynamic_cast<T*>(c);
    }
    void Attach(std::unique_ptr<Component> component);
    void RefreshHierarchy(bool parentActive);
    void RemoveComponent(Component& component);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool killed_ = false;   // OnDestroy has run; freed at the end of the flush
    Transform* transform_;  // components_[0]
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t storageIndex_ = 0;  // position in the scene's object storage
};

// ---- templates ------------------------------------------------------------------------------

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const noexcept {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children_)
        if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* child : transform_->children_)
        child->Owner().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const noexcept {
    for (const Transform* t = transform_; t; t = t->Parent())
        if (T* c = t->Owner().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace Orrery::Engine
