/*
 * Passes level codes through the clipboard and keeps the code to play next: Play stores it and
 * ends the loop, TakeNext hands it over, and StartOn runs its proof to the end before giving the
 * boot options.
 */
#include "DesktopShare.h"

#include <SDL.h>

#include "SharedLevelStart.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"

namespace Orrery::Desktop {

using Source::ShareHost;

ShareHost::Handed DesktopShareHost::Share(const std::string& code, const std::string& levelName) {
    if (SDL_SetClipboardText(code.c_str()) != 0) {
        Engine::Log::Warning("share: the code of " + levelName +
                             " could not go to the clipboard: " + SDL_GetError());
        return Handed::Failed;
    }
    return Handed::CodeCopied;
}

std::string DesktopShareHost::Paste() {
    char* text = SDL_GetClipboardText();
    std::string pasted = text ? text : "";
    // SDL's text is the caller's to free, so it is copied first; a null text pastes as empty.
    SDL_free(text);
    return pasted;
}

void DesktopShareHost::Play(const std::string& code) {
    next_ = code;
    Engine::Runtime::Quit();
}

std::optional<std::string> DesktopShareHost::TakeNext() {
    // Emptying next_ here keeps one request from being played twice.
    return std::exchange(next_, std::nullopt);
}

Source::GameBootOptions StartOn(const Source::GameBootOptions& own, const std::string& code) {
    if (code.empty()) {
        ShareHost::SetPlayingShared({});
        return own;
    }
    Sim::SharedLevelStart start(own.assets, code);
    while (!start.Run(600)) {
    }
    return start.Boot(own);
}

}  // namespace Orrery::Desktop
