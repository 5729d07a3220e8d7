/*
 * Stores a node's pose as local position, rotation and scale, and derives world values by walking
 * the parent links on each call. World setters convert their argument into the parent's space and
 * pass it to the local setters, which take a new version stamp only on a real change. Sibling
 * order lives in the parent's children_ or, for a root, in the scene's roots_; parent_ and the
 * list holding the node must change together.
 */
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ChangeStamp.h"
#include "engine/core/FieldTraits.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(Transform, "Orrery.Engine.Transform") {}

// Writing the value a transform already has changes nothing (and nothing needs redrawing).
void Transform::SetLocalPosition(Vec3 p) noexcept {
    if (p == localPosition_) return;
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(Quat q) noexcept {
    // Normalized before the comparison because the stored value is a unit quaternion. The negated
    // quaternion is the same rotation but compares unequal, so it takes a new stamp.
    q = glm::normalize(q);
    if (q == localRotation_) return;
    localRotation_ = q;
    Touch();
}
void Transform::SetLocalScale(Vec3 s) noexcept {
    if (s == localScale_) return;
    localScale_ = s;
    Touch();
}

Mat4 Transform::LocalMatrix() const noexcept {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::LocalToWorldMatrix() const noexcept {
    return parent_ ? parent_->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Mat4 Transform::WorldToLocalMatrix() const noexcept {
    return glm::inverse(LocalToWorldMatrix());
}

void Transform::SetPosition(Vec3 world) noexcept {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) noexcept {
    // World rotation is parent * local, so the parent's inverse goes on the left to leave the
    // local part.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) noexcept {
    if (!parent_) {
        // a root: both are local values, one change (none when both are as they were)
        rotation = glm::normalize(rotation);
        if (position == localPosition_ && rotation == localRotation_) return;
        localPosition_ = position;
        localRotation_ = rotation;
        Touch();
        return;
    }
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Transform::LossyScale() const noexcept {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const noexcept {
    const Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint from the outermost ancestor inward: each level subtracts its position,
// turns back, then divides by its scale. With position x 1, scale x 2 and no rotation, x 5 becomes
// 4, then 2. An axis scaled to zero yields 0 instead of a division by zero.
Vec3 Transform::InverseTransformPoint(Vec3 world) const noexcept {
    const Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(localRotation_) * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return Vec3(safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
                safeDiv(unrotated.z, localScale_.z));
}

void Transform::RotateAround(Vec3 localAxis, float degrees) noexcept {
    SetLocalRotation(localRotation_ * glm::angleAxis(degrees * Math::Deg2Rad, Math::Normalized(localAxis)));
}

Transform& Transform::Root() noexcept {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// The walk starts at this node, so a transform counts as a child of itself; SetParent relies on
// that to refuse a node as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const noexcept {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        throw EngineError("child index " + std::to_string(index) + " out of range for \"" + Owner().Name() +
                          "\" with " + std::to_string(ChildCount()) + " children");
    return *children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const noexcept {
    for (Transform* c : children_)
        if (c->Owner().Name() == name) return c;
    return nullptr;
}

int Transform::SiblingIndex() const noexcept {
    const std::vector<Transform*>& list = parent_ ? parent_->children_ : Owner().GetScene().roots_;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>& list = parent_ ? parent_->children_ : Owner().GetScene().roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    const int size = static_cast<int>(list.size());
    // The index counts positions after this node has been taken out: moving A to 1 in A, B, C
    // leaves B, C and gives B, A, C. A negative or too large index means the end.
    const int at = index < 0 || index > size ? size : index;
    list.insert(list.begin() + at, this);
    Touch();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this))
        throw EngineError("cannot make \"" + Owner().Name() + "\" a child of its own descendant \"" +
                          parent->Owner().Name() + "\"");
    if (parent && &parent->Owner().GetScene() != &Owner().GetScene())
        throw EngineError("cannot parent \"" + Owner().Name() + "\" to an object of another scene");
    // Read before relinking, because these walk parent_ and would afterwards give the pose under
    // the new parent.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();

    Scene& scene = Owner().GetScene();
    std::vector<Transform*>& from = parent_ ? parent_->children_ : scene.roots_;
    std::erase(from, this);
    parent_ = parent;
    (parent ? parent->children_ : scene.roots_).push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = parent ? parent->LossyScale() : Vec3(1.0f);
        // World scale 6 under parent scale 2 gives local 3; where the parent's scale is zero, the
        // world value is kept as the local one.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ =
            Vec3(safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z));
    }
    // Needed whatever the setters above did: localScale_ was written directly, and the version
    // also covers the parent link.
    Touch();
    OnParentChanged(worldPositionStays);
    // A root has no parent to switch it off, hence true.
    Owner().RefreshHierarchy(parent ? parent->Owner().ActiveInHierarchy() : true);
}

std::uint64_t Transform::NextVersion() noexcept {
    return ChangeStamp::Next();
}

}  // namespace Orrery::Engine
