/*
 * Resolves a handle to its record and acts on it. A handle holds a weak reference to the system
 * plus a slot and generation, and TweenSystem::Find yields a record only while these match a live
 * tween. Setters go through Owner and throw on an inactive tween; queries and Kill do the lookup
 * themselves and treat it as a normal case.
 */
#include "engine/tween/Tween.h"

#include <string>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/tween/TweenSystem.h"

namespace Orrery::Engine {

Tween::Tween(TweenSystem& system, std::uint32_t slot, std::uint32_t generation) noexcept
    : system_(&system), slot_(slot), generation_(generation) {}

TweenSystem& Tween::Owner(const char* operation) const {
    TweenSystem* system = system_.Get();
    // Covers both a destroyed or never assigned system and a tween that has ended, so a setter's
    // own Find after this cannot return null.
    if (!system || !system->Find(*this))
        throw EngineError(std::string("Tween::") + operation + ": the tween is no longer active");
    return *system;
}

bool Tween::IsActive() const noexcept {
    const TweenSystem* system = system_.Get();
    return system && system->Find(*this);
}

Tween& Tween::SetEase(Ease ease) {
    Owner("SetEase").Find(*this)->ease = ease;
    return *this;
}

Tween& Tween::SetTarget(Object& target) {
    // Replaces the earlier key; a scale tween stays bound to its transform even when given another
    // target.
    Owner("SetTarget").Find(*this)->target.Reset(&target);
    return *this;
}

Tween& Tween::BindTo(Object& object) {
    Owner("BindTo").Find(*this)->bound.Reset(&object);
    return *this;
}

Tween& Tween::OnUpdate(Action callback) {
    TweenSystem& system = Owner("OnUpdate");
    // Tested after Owner, so an inactive tween is the error reported when both apply.
    if (!callback) throw EngineError("Tween::OnUpdate: the callback is empty");
    system.Find(*this)->onUpdate.push_back(std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(Action callback) {
    TweenSystem& system = Owner("OnComplete");
    if (!callback) throw EngineError("Tween::OnComplete: the callback is empty");
    system.Find(*this)->onComplete.push_back(std::move(callback));
    return *this;
}

void Tween::Kill(bool complete) {
    TweenSystem* system = system_.Get();
    if (!system) return;
    if (TweenSystem::Record* r = system->Find(*this)) system->Finish(*r, complete);
}

float Tween::Duration() const noexcept {
    const TweenSystem* system = system_.Get();
    const TweenSystem::Record* r = system ? system->Find(*this) : nullptr;
    return r ? r->duration : 0.0f;
}

float Tween::Elapsed() const noexcept {
    const TweenSystem* system = system_.Get();
    const TweenSystem::Record* r = system ? system->Find(*this) : nullptr;
    return r ? static_cast<float>(r->elapsed) : 0.0f;
}

}  // namespace Orrery::Engine
