// Scene::Instantiate: copies a subtree, its components and their authored fields.

#include <unordered_map>

#include "engine/core/Reflection.h"
#include "engine/scene/Scene.h"

namespace Orrery::Engine {

namespace {

// Records each source object, transform and component beside its copy. Remap returns an unmapped
// pointer unchanged, so a reference to something outside the subtree stays shared with the source,
// and null stays null.
class SubtreeMap final : public CloneContext {
  public:
    Object* Remap(Object* source) const override {
        auto it = map.find(source);
        return it == map.end() ? source : it->second;
    }
    std::unordered_map<Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> components;  // (source, copy)
};

// Recurses to the base type first, so inherited fields are copied before the type's own. Both
// objects must be of this type or derive from it, because each level casts both to its own type.
void CloneFields(const TypeInfo& type, Object* dst, Object* src, const CloneContext& ctx) {
    if (const TypeInfo* base = type.Base()) CloneFields(*base, dst, src, ctx);
    if (type.OwnFields().empty()) return;
    void* d = type.Cast(dst);
    void* s = type.Cast(src);
    for (const auto& field : type.OwnFields())
        field->Clone(d, s, ctx);
}

// Builds objects and components parent first and fills the map, but copies no reflected fields
// yet. A transform of a derived type is created from its type record; a plain one is left null for
// the constructor to supply.
SceneObject& CopyTree(Scene& scene, const SceneObject& source, Transform* parent, SubtreeMap& map) {
    const Transform& st = source.GetTransform();
    std::unique_ptr<Transform> transform;
    if (&st.Type() != &Transform::StaticType()) transform.reset(static_cast<Transform*>(st.Type().Create()));
    SceneObject& copy = scene.CreateObject(source.Name(), parent, std::move(transform));
    copy.SetTag(source.Tag());
    copy.SetLayer(source.Layer());
    copy.SetActive(source.ActiveSelf());
    Transform& ct = copy.GetTransform();
    ct.SetLocalPosition(st.LocalPosition());
    ct.SetLocalRotation(st.LocalRotation());
    ct.SetLocalScale(st.LocalScale());
    map.map[const_cast<SceneObject*>(&source)] = &copy;
    map.map[const_cast<Transform*>(&st)] = &ct;
    map.components.emplace_back(const_cast<Transform*>(&st), &ct);
    // Index 0 is the transform, which already exists and is mapped above.
    for (int i = 1; i < source.ComponentCount(); ++i) {
        Component& sc = source.ComponentAt(i);
        if (sc.DestroyPending()) continue;
        Component& cc = copy.AddComponent(sc.Type());
        map.map[&sc] = &cc;
        map.components.emplace_back(&sc, &cc);
    }
    for (int i = 0; i < st.ChildCount(); ++i)
        CopyTree(scene, st.GetChild(i).Owner(), &ct, map);
    return copy;
}

}  // namespace

SceneObject& Scene::Instantiate(const SceneObject& source, Transform* parent) {
    BeginBuild();
    struct End {
        Scene& s;
        ~End() { s.EndBuild(); }
    } end{*this};
    // Fields are cloned only once the whole tree exists, so a component on the root can refer to
    // one on a later child and still be remapped.
    SubtreeMap map;
    SceneObject& copy = CopyTree(*this, source, parent, map);
    for (auto& [src, dst] : map.components)
        CloneFields(dst->Type(), dst, src, map);
    return copy;
}

SceneObject& Scene::Instantiate(const SceneObject& source, Vec3 position, Quat rotation, Transform* parent) {
    // This outer build keeps the inner Instantiate from waking the copy, so Awake and OnEnable see
    // the requested pose. The guard's destructor closes the build on exceptions too.
    BeginBuild();
    struct End {
        Scene& s;
        ~End() { s.EndBuild(); }
    } end{*this};
    SceneObject& copy = Instantiate(source, parent);
    // An all-zero rotation cannot be normalised: it stands for "no rotation".
    const bool degenerate = glm::dot(rotation, rotation) < 1e-12f;
    copy.GetTransform().SetPositionAndRotation(position, degenerate ? Math::Identity() : rotation);
    return copy;
}

}  // namespace Orrery::Engine
