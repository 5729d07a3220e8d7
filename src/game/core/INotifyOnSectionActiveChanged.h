#pragma once
// Level objects told by the level controller whether their section is the active one.

namespace Orrery::Source {

class INotifyOnSectionActiveChanged {
  public:
    virtual ~INotifyOnSectionActiveChanged() = default;
    virtual bool SectionEnabled() const = 0;
    virtual void SetSectionEnabled(bool enabled) = 0;
};

}  // namespace Orrery::Source
