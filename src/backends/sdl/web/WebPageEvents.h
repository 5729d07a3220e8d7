#pragma once
// The page's lifecycle as the SDL platform understands it: a hidden page (another tab, a locked phone)
// arrives as the application entering the background, so the game pauses with its sounds and raises
// its focus loss; a visible page again brings it back. The sound output is held at once, since a hidden
// page runs no frames.

namespace Orrery::Sdl::Web {

/// Starts listening to the page's visibility; call once after the platform is made.
void ForwardPageVisibility();

}  // namespace Orrery::Sdl::Web
