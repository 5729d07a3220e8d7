#pragma once
// Counts the live objects of a class that derives from it (InstanceCount<Self>), for limits that must be
// checked often and cheaply, without walking a scene.

namespace Orrery::Engine {

template <class T>
class InstanceCount {
  public:
    /// Objects of T constructed and not yet destroyed.
    static int Live() noexcept { return _live; }

  protected:
    InstanceCount() noexcept { ++_live; }
    InstanceCount(const InstanceCount& /*other*/) noexcept { ++_live; }
    InstanceCount& operator=(const InstanceCount& /*other*/) noexcept = default;
    ~InstanceCount() { --_live; }

  private:
    static inline int _live = 0;
};

}  // namespace Orrery::Engine
