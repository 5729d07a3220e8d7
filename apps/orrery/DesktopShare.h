#pragma once
// The desktop game's side of shared levels (ShareHost): codes go to the system clipboard and come back
// from it (SDL's), and playing one ends the window's frame loop, so that the game can be started again
// on it once it is proven (StartOn).

#include <optional>
#include <string>

#include "game/core/GameBoot.h"
#include "game/sharing/ShareHost.h"

namespace Orrery::Desktop {

class DesktopShareHost : public Source::ShareHost {
  public:
    Handed Share(const std::string& code, const std::string& levelName) override;
    bool CanPaste() const override { return true; }
    std::string Paste() override;
    /// Ends the frame loop (Runtime::Quit) with `code` to play next.
    void Play(const std::string& code) override;

    /// What the player asked to play (a code; "" for their own levels), once; nothing when they did not.
    std::optional<std::string> TakeNext();

  private:
    std::optional<std::string> next_;
};

/// The options that start the game on the level of `code` once it is proven, or, for an empty or
/// refused code, on the game's own levels as `own` says (a refusal leaves the share panel its notice).
/// The proof runs at once, in a headless app of its own: no game may run meanwhile.
Source::GameBootOptions StartOn(const Source::GameBootOptions& own, const std::string& code);

}  // namespace Orrery::Desktop
