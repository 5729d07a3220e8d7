#pragma once
// The page's lifecycle as the SDL platform understands it: a hidden page (another tab, a locked phone,
// a page going into the back/forward cache or frozen by the browser) arrives as the application entering
// the background, so the game pauses with its sounds and raises its focus loss; the page shown again
// (also back from the cache) brings it back. The sound output is held at once, since a hidden page runs
// no frames. And since phones let sound start only from a tap, the audio context is resumed by every
// kind of gesture a browser may count as one (touchend, pointerup, click, keydown, mousedown,
// touchstart), not only by the first of them.

namespace Orrery::Sdl::Web {

/// Starts listening to the page's lifecycle and gestures; call once after the platform is made.
void ForwardPageLifecycle();

}  // namespace Orrery::Sdl::Web
