#pragma once
// A virtual camera: a pose (its object's transform) and a lens that the camera brain gives the real
// camera while this one is live and wins. It is live while it is enabled on an active object; content
// switches views by activating and deactivating virtual cameras' objects.

#include <cstdint>

#include "engine/camera_rig/LensSettings.h"
#include "engine/scene/Component.h"

namespace Orrery::Engine {

class VirtualCamera : public Behaviour {
    ORRERY_TYPE(VirtualCamera, Behaviour)

    VirtualCamera() = default;

    /// Among live virtual cameras the highest priority wins; on a tie, the one that went live last.
    int Priority() const noexcept { return priority_; }
    void SetPriority(int priority) noexcept { priority_ = priority; }

    const LensSettings& Lens() const noexcept { return lens_; }
    /// Throws EngineError (naming this virtual camera) for a lens with values out of range.
    void SetLens(const LensSettings& lens);

    /// Enabled on an object that is active in the hierarchy.
    bool IsLive() const noexcept { return IsActiveAndEnabled(); }
    /// Grows each time a virtual camera goes live; the larger of two went live later. 0 before the first.
    std::uint64_t LiveSince() const noexcept { return liveSince_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    int priority_ = 10;
    LensSettings lens_;
    std::uint64_t liveSince_ = 0;
};

}  // namespace Orrery::Engine
