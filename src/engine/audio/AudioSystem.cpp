/*
 * Advances the audio device by unscaled time in just one phase, since acting in others too would
 * advance it repeatedly within a frame.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"

namespace Orrery::Engine {

void AudioSystem::Run(FramePhase phase, float /*dt*/) {
    if (phase != FramePhase::AfterLateUpdate) return;
    Audio::Device().Update(Time::UnscaledDeltaTime());
}

}  // namespace Orrery::Engine
