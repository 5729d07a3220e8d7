#pragma once
// The web page's side of shared levels (ShareHost): a level goes out as a link to this page with its code
// in the fragment ("index.html#level=CODE"), through the browser's share sheet where it has one and to
// the clipboard otherwise; a link opens the page, which proves the level before the game starts
// (main.cpp). There is no paste: the link is the way in. Playing another code, or the game's own levels
// again, loads the page anew with the fragment changed.

#include <string>

#include "game/sharing/ShareHost.h"

namespace Orrery::Web {

class WebShareHost : public Source::ShareHost {
  public:
    Handed Share(const std::string& code, const std::string& levelName) override;
    bool CanPaste() const override { return false; }
    std::string Paste() override { return {}; }
    void Play(const std::string& code) override;
};

/// The page's fragment ("#level=CODE", or "" when it has none).
std::string PageFragment();
/// Takes the code out of the page's address (a refused code is not tried again on a reload).
void ForgetPageCode();

}  // namespace Orrery::Web
