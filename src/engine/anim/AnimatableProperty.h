#pragma once
// A value of a component that animation clips can drive: one to four float lanes ("Transform.localPosition"
// with lanes x, y, z; "SpriteRenderer.color" with r, g, b, a; "CanvasGroup.alpha" with a single lane),
// read and written as a whole so that a clip animating several lanes of one value writes it once.
// Properties are registered by name with AnimatableProperties; clips refer to one lane of a property
// ("Transform.localPosition.y") or, for uniform properties, to all lanes at once ("Transform.localScale").

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace Orrery::Engine {

class Component;
class SceneObject;

class AnimatableProperty {
  public:
    /// The component of the property's type on an object, or nullptr.
    using Finder = Component* (*)(const SceneObject&);
    using Reader = std::function<Vec4(const Component&)>;
    using Writer = std::function<void(Component&, Vec4)>;

    struct Options {
        /// The bare name drives every lane with one value (uniform scale).
        bool uniform = false;
        /// Lanes a clip does not animate keep the values read when the clip started, instead of being read
        /// back every frame. For values whose read-back is not stable, such as Euler angles recovered from a
        /// rotation.
        bool keepBase = false;
    };

    /// `lanes` holds one letter per lane ("xyz", "rgba"), or is empty for a single unnamed lane.
    AnimatableProperty(std::string name, std::string lanes, Finder find, Reader read, Writer write,
                       Options options);

    /// "Transform.localPosition".
    const std::string& Name() const noexcept { return name_; }
    /// The component part of the name: "Transform".
    std::string_view ComponentName() const noexcept;
    /// Lane letters; empty for a single-lane property.
    const std::string& Lanes() const noexcept { return lanes_; }
    int LaneCount() const noexcept { return lanes_.empty() ? 1 : static_cast<int>(lanes_.size()); }
    bool Uniform() const noexcept { return options_.uniform; }
    bool KeepBase() const noexcept { return options_.keepBase; }

    Component* Find(const SceneObject& object) const { return find_(object); }
    /// The current value; lanes past LaneCount() are 0. `component` must come from Find.
    Vec4 Read(const Component& component) const { return read_(component); }
    /// Writes the first LaneCount() lanes of `value`. `component` must come from Find.
    void Write(Component& component, Vec4 value) const { write_(component, value); }

  private:
    std::string name_;
    std::string lanes_;
    Finder find_;
    Reader read_;
    Writer write_;
    Options options_;
};

/// What one channel of a clip drives: a lane of a property, or every lane of a uniform property.
struct ChannelTarget {
    static constexpr int AllLanes = -1;

    const AnimatableProperty* property = nullptr;
    int lane = AllLanes;

    /// The name it was resolved from: "Transform.localPosition.y", "Transform.localScale"; "" when unset.
    std::string Name() const;
    friend bool operator==(const ChannelTarget&, const ChannelTarget&) = default;
};

}  // namespace Orrery::Engine
