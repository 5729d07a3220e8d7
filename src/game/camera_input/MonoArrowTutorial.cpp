/*
 * Moves an arrow from one transform to another in a repeating slide and fades its sprite along a
 * curve. TickLate turns the accumulated time into a phase, which drives both position and alpha.
 * The end points are read again every tick, so the arrow follows them when they move.
 */
#include "game/camera_input/MonoArrowTutorial.h"

#include <algorithm>

#include "engine/anim/AnimationCurveTraits.h"
#include "engine/core/Errors.h"
#include "engine/core/FieldTraits.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoArrowTutorial, "Orrery.Source.MonoArrowTutorial") {
    type.Field("from", &MonoArrowTutorial::from);
    type.Field("to", &MonoArrowTutorial::to);
    type.Field("view", &MonoArrowTutorial::view);
    type.Field("curveColor", &MonoArrowTutorial::curveColor);
    type.Field("period", &MonoArrowTutorial::period);
}

SpriteRenderer& MonoArrowTutorial::View() const {
    SpriteRenderer* v = view.Get();
    if (!v) throw EngineError(ToString() + ": view is not set");
    return *v;
}

void MonoArrowTutorial::Setup() {
    startLocalScale = View().GetTransform().LocalScale();
}

void MonoArrowTutorial::TickLate(float dt) {
    accumulatedPeriod += dt;
    if (accumulatedPeriod > period) accumulatedPeriod -= period;
    const float t = accumulatedPeriod / period;

    const Transform* a = from.Get();
    const Transform* b = to.Get();
    if (!a || !b) throw EngineError(ToString() + ": from and to must both be set");
    // Only the position is clamped: with period 1 and 1.5 s accumulated, the arrow rests at the
    // end point while the curve is read at 1.5.
    GetTransform().SetPosition(glm::mix(a->Position(), b->Position(), std::clamp(t, 0.0f, 1.0f)));

    SpriteRenderer& sprite = View();
    Color color = sprite.GetColor();
    color.a = curveColor.Evaluate(t);
    sprite.SetColor(color);
}

}  // namespace Orrery::Source
