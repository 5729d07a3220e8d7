/*
 * Holds enable and disable callbacks back until a layer is bound, then by default turns them into
 * joining and leaving that layer's update engine.
 */
#include "engine/framework/CachedBehaviour.h"

#include "engine/core/FieldTraits.h"
#include "engine/framework/Layer.h"

namespace Orrery::Engine {

ORRERY_DEFINE_TYPE(CachedBehaviour, "Orrery.Engine.CachedBehaviour") {}

Layer* CachedBehaviour::GetLayer() const noexcept {
    return layer_.Get();
}

void CachedBehaviour::Bind(Layer& layer) {
    if (bound_) return;
    // Set before Setup runs, so a Bind call made from inside Setup returns at once instead of
    // setting up twice.
    bound_ = true;
    layer_.Reset(&layer);
    BeforeSetup();
    Setup();
    if (IsActiveAndEnabled()) HandleEnable();
}

void CachedBehaviour::HandleEnable() {
    if (Layer* l = layer_.Get()) l->Engine().Add(*this);
}

void CachedBehaviour::HandleDisable() {
    if (Layer* l = layer_.Get()) l->Engine().Remove(*this);
}

void CachedBehaviour::OnEnable() {
    // An enable that arrives before binding is dropped here; Bind makes up for it by checking
    // IsActiveAndEnabled.
    if (bound_) HandleEnable();
}

void CachedBehaviour::OnDisable() {
    if (bound_) HandleDisable();
}

void CachedBehaviour::OnDestroy() {
    // Leaves the update engine even when an override of HandleDisable does not.
    if (Layer* l = layer_.Get()) l->Engine().Remove(*this);
}

}  // namespace Orrery::Engine
