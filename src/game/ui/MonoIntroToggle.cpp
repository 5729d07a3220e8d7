/*
 * Reads and inverts the saved skip setting through MonoLevelIntro's static accessors, keeping no
 * copy here, so IsOn asks for it anew each time.
 */
#include "game/ui/MonoIntroToggle.h"

#include "engine/core/FieldTraits.h"
#include "game/ui/MonoLevelIntro.h"

namespace Orrery::Source {

using namespace Orrery::Engine;

ORRERY_DEFINE_TYPE(MonoIntroToggle, "Orrery.Source.MonoIntroToggle") {}

bool MonoIntroToggle::IsOn() const {
    return MonoLevelIntro::SkipWonIntros();
}

void MonoIntroToggle::Flip() {
    MonoLevelIntro::SetSkipWonIntros(!MonoLevelIntro::SkipWonIntros());
}

}  // namespace Orrery::Source
