#pragma once
// Position, rotation and scale of a scene object, and its place in the object tree.
// World values are derived from the parent chain on demand.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class Transform : public Component {
    ORRERY_TYPE(Transform, Component)

    Transform() = default;
    ~Transform() override = default;

    Vec3 LocalPosition() const noexcept { return localPosition_; }
    void SetLocalPosition(Vec3 p) noexcept;
    Quat LocalRotation() const noexcept { return localRotation_; }
    void SetLocalRotation(Quat q) noexcept;
    Vec3 LocalScale() const noexcept { return localScale_; }
    void SetLocalScale(Vec3 s) noexcept;
    Vec3 LocalEulerAngles() const noexcept { return Math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) noexcept { SetLocalRotation(Math::FromEuler(degrees)); }

    // Inline, as the physics sync reads them for every body every step.
    Vec3 Position() const noexcept {
        return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    }
    void SetPosition(Vec3 world) noexcept;
    Quat Rotation() const noexcept { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }
    void SetRotation(Quat world) noexcept;
    Vec3 EulerAngles() const noexcept { return Math::ToEuler(Rotation()); }
    void SetEulerAngles(Vec3 degrees) noexcept { SetRotation(Math::FromEuler(degrees)); }
    /// World scale, ignoring shear.
    Vec3 LossyScale() const noexcept;
    void SetPositionAndRotation(Vec3 position, Quat rotation) noexcept;

    Vec3 Forward() const noexcept { return Rotation() * Math::Forward; }
    Vec3 Up() const noexcept { return Rotation() * Math::Up; }
    Vec3 Right() const noexcept { return Rotation() * Math::Right; }

    Mat4 LocalMatrix() const noexcept;
    Mat4 LocalToWorldMatrix() const noexcept;
    Mat4 WorldToLocalMatrix() const noexcept;
    Vec3 TransformPoint(Vec3 local) const noexcept;
    Vec3 InverseTransformPoint(Vec3 world) const noexcept;
    Vec3 TransformDirection(Vec3 local) const noexcept { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const noexcept { return glm::inverse(Rotation()) * world; }

    /// Moves by `delta` in world space.
    void Translate(Vec3 delta) noexcept { SetPosition(Position() + delta); }
    /// Turns by Euler degrees about the object's own axes (local space).
    void Rotate(Vec3 eulerDegrees) noexcept {
        SetLocalRotation(localRotation_ * Math::FromEuler(eulerDegrees));
    }
    /// Turns by `degrees` about `axis` given in the object's own space.
    void RotateAround(Vec3 localAxis, float degrees) noexcept;

    Transform* Parent() const noexcept { return parent_; }
    /// Re-parents (nullptr: to the scene root). Keeps the world pose when `worldPositionStays`.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root() noexcept;
    bool IsChildOf(const Transform& ancestor) const noexcept;

    int ChildCount() const noexcept { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const;
    int SiblingIndex() const noexcept;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Child by name (direct children only), or nullptr.
    Transform* Find(std::string_view name) const noexcept;

    /// Grows on every change of this transform's local values or parent.
    std::uint64_t LocalVersion() const noexcept { return version_; }
    /// Changes whenever this transform's or any ancestor's local values or parents change.
    std::uint64_t WorldVersion() const noexcept {
        // Every change takes a stamp larger than all before it, so the largest stamp on the chain changes
        // whenever anything on the chain does.
        std::uint64_t v = version_;
        for (const Transform* t = parent_; t; t = t->parent_)
            v = std::max(v, t->version_);
        return v;
    }

  protected:
    /// Runs when the node has been linked under a (new) parent: at creation (`worldPositionStays` false)
    /// and at the end of SetParent, before activation changes reach the components. Derived transform
    /// types re-derive parent-relative state here.
    virtual void OnParentChanged(bool /*worldPositionStays*/) {}

  private:
    friend class SceneObject;
    friend class Scene;
    void Touch() noexcept { version_ = NextVersion(); }
    static std::uint64_t NextVersion() noexcept;

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;  // the tree's own links; kept consistent by the scene
    std::vector<Transform*> children_;
    std::uint64_t version_ = NextVersion();
};

}  // namespace Orrery::Engine
