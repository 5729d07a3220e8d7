#pragma once
// ALSA prints its own "ALSA lib ..." lines on stderr when SDL probes for a sound card that is not there;
// our warning about the missing sound output already says what matters, so those lines are silenced.

namespace Orrery::Sdl {

/// Installs a silent ALSA error handler in the ALSA library SDL loads (Linux desktop only; elsewhere, or
/// without ALSA installed, nothing happens). Idempotent.
void SilenceAlsaMessages() noexcept;

}  // namespace Orrery::Sdl
