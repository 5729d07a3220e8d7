/*
 * Stores a property's name, lanes and accessors, and derives the component name and a target's
 * channel name from them.
 */
#include "engine/anim/AnimatableProperty.h"

#include <utility>

namespace Orrery::Engine {

AnimatableProperty::AnimatableProperty(std::string name, std::string lanes, Finder find, Reader read,
                                       Writer write, Options options)
    : name_(std::move(name)),
      lanes_(std::move(lanes)),
      find_(find),
      read_(std::move(read)),
      write_(std::move(write)),
      options_(options) {}

// The view points into name_, so it must not outlive the property.
std::string_view AnimatableProperty::ComponentName() const noexcept {
    const std::string_view name(name_);
    return name.substr(0, name.find('.'));
}

// Lane 1 of "Transform.localPosition" gives "Transform.localPosition.y".
std::string ChannelTarget::Name() const {
    if (!property) return {};
    if (lane == AllLanes || property->Lanes().empty()) return property->Name();
    return property->Name() + "." + property->Lanes()[static_cast<std::size_t>(lane)];
}

}  // namespace Orrery::Engine
