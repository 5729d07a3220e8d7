/*
 * Keeps lists of the live virtual cameras and brains and, in one phase of the frame, picks a
 * winner and passes it to each brain's UpdateRig. Cameras and brains enter and leave through the
 * private Add and Remove; the lists hold plain pointers and own nothing.
 */
#include "engine/camera_rig/CameraRigSystem.h"

#include <algorithm>

#include "engine/camera_rig/CameraBrain.h"
#include "engine/camera_rig/VirtualCamera.h"

namespace Orrery::Engine {

CameraRigSystem::CameraRigSystem(Scene& scene) : SceneSystem(scene) {
    cameras_.reserve(16);
    brains_.reserve(2);
}

void CameraRigSystem::Run(FramePhase phase, float dt) {
    if (phase != FramePhase::AfterLateUpdate) return;
    VirtualCamera* winner = Winner();
    // A brain's update moves transforms and lenses only; it never changes which members are live.
    for (CameraBrain* brain : brains_)
        brain->UpdateRig(winner, dt);
}

VirtualCamera* CameraRigSystem::Winner() const noexcept {
    VirtualCamera* best = nullptr;
    // With priorities 10, 20 and 20, the later-live of the two 20s wins. If LiveSince is equal
    // too, the earlier entry stays.
    for (VirtualCamera* c : cameras_)
        if (!best || c->Priority() > best->Priority() ||
            (c->Priority() == best->Priority() && c->LiveSince() > best->LiveSince()))
            best = c;
    return best;
}

void CameraRigSystem::Add(VirtualCamera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void CameraRigSystem::Remove(VirtualCamera& camera) noexcept {
    std::erase(cameras_, &camera);
}

void CameraRigSystem::Add(CameraBrain& brain) {
    // Without this test a brain added twice would be updated twice a frame, and its blend would
    // run at double speed.
    if (std::find(brains_.begin(), brains_.end(), &brain) == brains_.end()) brains_.push_back(&brain);
}

void CameraRigSystem::Remove(CameraBrain& brain) noexcept {
    std::erase(brains_, &brain);
}

}  // namespace Orrery::Engine
