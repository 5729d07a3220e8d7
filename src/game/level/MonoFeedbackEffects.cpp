/*
 * Turns gameplay events into particle bursts. Setup subscribes to four static events, which cover
 * all receivers, teleports, trampolines and balls, and the handlers pass an emitter, a position
 * and sometimes a colour to Burst. Burst is the one place that checks for a missing emitter and
 * for reduced motion, so handlers can pass a null emitter straight on.
 */
#include "game/level/MonoFeedbackEffects.h"

#include "engine/core/FieldTraits.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/level/ActorBall.h"
#include "game/level/MonoBallReceiver.h"
#include "game/level/MonoTeleport.h"
#include "game/level/MonoTrampoline.h"
#include "game/services/AccessSettings.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoFeedbackEffects, "Orrery.Source.MonoFeedbackEffects") {
    type.Field("ballReceived", &MonoFeedbackEffects::ballReceived);
    type.Field("sectionComplete", &MonoFeedbackEffects::sectionComplete);
    type.Field("teleportSwirl", &MonoFeedbackEffects::teleportSwirl);
    type.Field("trampolineLaunch", &MonoFeedbackEffects::trampolineLaunch);
    type.Field("ballLost", &MonoFeedbackEffects::ballLost);
}

namespace {
// Bursts start a little above the floor, so the floor does not hide half of them.
const Vec3 Lift(0.0f, 0.3f, 0.0f);
}  // namespace

void MonoFeedbackEffects::Burst(ParticleEmitter* emitter, Vec3 position, const Color* color) {
    if (!emitter || AccessSettings::ReduceMotion()) return;
    // A null colour leaves the emitter's current colours alone. A given colour's own alpha is
    // ignored: particles go from alpha 1 to 0 even if the material is translucent.
    if (color) {
        emitter->startColor = Color{color->r, color->g, color->b, 1.0f};
        emitter->endColor = Color{color->r, color->g, color->b, 0.0f};
    }
    emitter->GetTransform().SetPosition(position + Lift);
    emitter->Play();
}

void MonoFeedbackEffects::Setup() {
    // The handlers capture a handle instead of a raw pointer and resolve it on each event, so they
    // do nothing once this object is gone.
    const Handle<MonoFeedbackEffects> self(this);
    MonoBallReceiver::OnBallCounted() +=
        Delegate<void(MonoBallReceiver&)>::Bound(this, [self](MonoBallReceiver& r) {
            const MonoFeedbackEffects* e = self.Get();
            if (!e) return;
            // The colour comes from the first mesh renderer found under the receiver; without a
            // renderer or material a default Color is used.
            const MeshRenderer* look = r.Owner().GetComponentInChildren<MeshRenderer>();
            const Material* material = look ? look->GetMaterial() : nullptr;
            const Color color = material ? material->GetColor() : Color{};
            // The receiver raises its event after counting, so receivedBalls already includes this
            // ball.
            const bool complete = r.receivedBalls >= r.requireToReceive;
            Burst(complete ? e->sectionComplete.Get() : e->ballReceived.Get(), r.GetTransform().Position(),
                  complete && !e->sectionComplete.Get() ? nullptr : &color);
        });
    MonoTeleport::OnBallCaught() += Delegate<void(MonoTeleport&)>::Bound(this, [self](MonoTeleport& t) {
        const MonoFeedbackEffects* e = self.Get();
        if (!e) return;
        const Vec3 entry = t.GetTransform().Position();
        Burst(e->teleportSwirl.Get(), entry, nullptr);
        // The exit point may sit below the floor (the ball drops out of it); the swirl rises from the
        // floor above it, at the entry's height.
        if (const Transform* exit = t.pointExit.Get()) {
            const Vec3 out = exit->Position();
            // The same emitter is moved and played a second time. With the entry at height 0 and
            // the exit at -3, this swirl starts at 0.3, straight above the exit.
            Burst(e->teleportSwirl.Get(), Vec3(out.x, entry.y, out.z), nullptr);
        }
    });
    MonoTrampoline::OnBallCaught() += Delegate<void(MonoTrampoline&)>::Bound(this, [self](MonoTrampoline& t) {
        if (const MonoFeedbackEffects* e = self.Get())
            Burst(e->trampolineLaunch.Get(), t.GetTransform().Position(), nullptr);
    });
    ActorBall::OnRemoved() +=
        Delegate<void(ActorBall&, BallRemoval)>::Bound(this, [self](ActorBall& b, BallRemoval why) {
            const MonoFeedbackEffects* e = self.Get();
            // Other removal reasons, such as Received, give no puff here. Burst adds Lift again,
            // so subtracting it first puts the puff exactly at the ball's centre: a ball at height
            // 0.5 is passed as 0.2 and bursts at 0.5.
            if (e && (why == BallRemoval::Hole || why == BallRemoval::Collision))
                Burst(e->ballLost.Get(), b.GetTransform().Position() - Lift, nullptr);
        });
}

}  // namespace Orrery::Source
