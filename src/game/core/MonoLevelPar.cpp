/*
 * Turns a winning time into one to three stars, both limits included: with a par of 30, 30 s earns
 * three, 60 s two and 60.1 s one.
 */
#include "game/core/MonoLevelPar.h"

#include "engine/core/FieldTraits.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoLevelPar, "Orrery.Source.MonoLevelPar") {
    type.Field("parSeconds", &MonoLevelPar::parSeconds);
}

int MonoLevelPar::StarsFor(double seconds) const noexcept {
    if (seconds <= parSeconds) return 3;
    if (seconds <= 2.0 * parSeconds) return 2;
    return 1;
}

void MonoLevelPar::CheckContent(ContentCheck& check) const {
    // Written as a negation so that NaN is refused too.
    if (!(parSeconds > 0.0f)) check.FieldError("parSeconds", "a par time is a number of seconds above 0");
}

}  // namespace Orrery::Source
