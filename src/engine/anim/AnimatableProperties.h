#pragma once
// The registry of animatable properties. The engine registers the transform's own:
//   "Transform.localPosition" (x, y, z), "Transform.localScale" (x, y, z, or uniform by the bare name),
//   "Transform.localEulerAngles" (x, y, z; degrees)
// and other modules add theirs once, at start-up, without touching the players:
//   namespace {
//   const bool registered = (AnimatableProperties::AddFloat<CanvasGroup>(
//       "CanvasGroup.alpha", [](const CanvasGroup& g) { return g.Alpha(); },
//       [](CanvasGroup& g, float a) { g.SetAlpha(a); }), true);
//   }
// The component type may be a class or an interface. Properties live for the whole process.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/AnimatableProperty.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Orrery::Engine {

class AnimatableProperties {
  public:
    using Options = AnimatableProperty::Options;

    /// Registers a single-lane property of component type C; throws EngineError when the name is taken.
    template <class C, class Get, class Set>
    static const AnimatableProperty& AddFloat(std::string name, Get get, Set set, Options options = {}) {
        return Add(Make<C>(std::move(name), "",
                           MakeReader<C>([get](const C& c) { return Vec4(get(c), 0.0f, 0.0f, 0.0f); }),
                           MakeWriter<C>([set](C& c, Vec4 v) { set(c, v.x); }), options));
    }
    /// A 2D vector property, lanes x and y.
    template <class C, class Get, class Set>
    static const AnimatableProperty& AddVector2(std::string name, Get get, Set set, Options options = {}) {
        return Add(Make<C>(std::move(name), "xy",
                           MakeReader<C>([get](const C& c) { return Vec4(Vec2(get(c)), 0.0f, 0.0f); }),
                           MakeWriter<C>([set](C& c, Vec4 v) { set(c, Vec2(v)); }), options));
    }
    /// A 3D vector property, lanes x, y and z.
    template <class C, class Get, class Set>
    static const AnimatableProperty& AddVector3(std::string name, Get get, Set set, Options options = {}) {
        return Add(Make<C>(std::move(name), "xyz",
                           MakeReader<C>([get](const C& c) { return Vec4(Vec3(get(c)), 0.0f); }),
                           MakeWriter<C>([set](C& c, Vec4 v) { set(c, Vec3(v)); }), options));
    }
    /// A colour property, lanes r, g, b and a: "SpriteRenderer.color" gives "SpriteRenderer.color.a".
    template <class C, class Get, class Set>
    static const AnimatableProperty& AddColor(std::string name, Get get, Set set, Options options = {}) {
        return Add(Make<C>(std::move(name), "rgba", MakeReader<C>([get](const C& c) {
                               const Color k = get(c);
                               return Vec4(k.r, k.g, k.b, k.a);
                           }),
                           MakeWriter<C>([set](C& c, Vec4 v) {
                               set(c, Color{v.x, v.y, v.z, v.w});
                           }),
                           options));
    }

    /// A property by its full name, or nullptr.
    static const AnimatableProperty* Find(std::string_view name) noexcept;
    /// Resolves a channel name: a lane ("Transform.localPosition.y"), the bare name of a single-lane or
    /// uniform property. Otherwise nullopt, with the reason in `error`.
    static std::optional<ChannelTarget> Resolve(std::string_view name, std::string& error);
    /// The same; throws EngineError with the reason.
    static ChannelTarget Resolve(std::string_view name);
    /// Every property, in registration order (the transform's first).
    static std::vector<const AnimatableProperty*> All();

  private:
    template <class C>
    static C& Cast(Component& c) {
        if constexpr (std::is_base_of_v<Component, C>)
            return static_cast<C&>(c);
        else
            return dynamic_cast<C&>(c);
    }
    template <class C>
    static const C& Cast(const Component& c) {
        return Cast<C>(const_cast<Component&>(c));
    }
    template <class C>
    static Component* FindOn(const SceneObject& object) {
        C* c = object.GetComponent<C>();
        if constexpr (std::is_base_of_v<Component, C>)
            return c;
        else
            return dynamic_cast<Component*>(c);
    }
    template <class C, class F>
    static AnimatableProperty::Reader MakeReader(F f) {
        return [f](const Component& c) { return f(Cast<C>(c)); };
    }
    template <class C, class F>
    static AnimatableProperty::Writer MakeWriter(F f) {
        return [f](Component& c, Vec4 v) { f(Cast<C>(c), v); };
    }
    template <class C>
    static AnimatableProperty Make(std::string name, std::string lanes, AnimatableProperty::Reader read,
                                   AnimatableProperty::Writer write, Options options) {
        return AnimatableProperty(std::move(name), std::move(lanes), &FindOn<C>, std::move(read),
                                  std::move(write), options);
    }
    static const AnimatableProperty& Add(AnimatableProperty property);

    friend struct AnimatablePropertyTable;
};

}  // namespace Orrery::Engine
