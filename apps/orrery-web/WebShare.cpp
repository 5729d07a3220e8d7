/*
 * Carries a level's code in the page's address: sharing builds a link with the code in its
 * fragment, playing rewrites the fragment and reloads, and the newly loaded page reads it back
 * through PageFragment.
 */
#include "WebShare.h"

#include <emscripten.h>

namespace Orrery::Web {

using Source::ShareHost;

ShareHost::Handed WebShareHost::Share(const std::string& code, const std::string& levelName) {
    // The link is kept on the page (Module.orreryShared) for its tests.
    const int how = EM_ASM_INT(
        {
            var link = location.href.split("#")[0] + "#level=" + UTF8ToString($0);
            Module.orreryShared = link;
            if (navigator.share) {
                // The promise settles after this call has returned, so a sheet that is cancelled
                // or fails is only logged and the result stays Shared.
                navigator.share({title : "Orrery: " + UTF8ToString($1), url : link}).catch(function(e) {
                    console.log("share: " + e);
                });
                return 2;
            }
            if (navigator.clipboard && navigator.clipboard.writeText) {
                navigator.clipboard.writeText(link).catch(
                    function(e) { console.log("share: the link was not copied: " + e); });
                return 1;
            }
            return 0;
        },
        code.c_str(), levelName.c_str());
    return how == 2 ? Handed::Shared : how == 1 ? Handed::LinkCopied : Handed::Failed;
}

void WebShareHost::Play(const std::string& code) {
    // Replacing the history entry does not load anything by itself, hence the explicit reload.
    EM_ASM(
        {
            var code = UTF8ToString($0);
            history.replaceState(null, "",
                                 location.pathname + location.search + (code ? "#level=" + code : ""));
            location.reload();
        },
        code.c_str());
}

// The size counts UTF-8 bytes plus the zero that stringToUTF8 writes, and the final resize drops
// that zero; with no fragment the size is 1 and the result is empty.
std::string PageFragment() {
    const int size = EM_ASM_INT({ return lengthBytesUTF8(location.hash || "") + 1; });
    std::string fragment(static_cast<std::size_t>(size), '\0');
    EM_ASM({ stringToUTF8(location.hash || "", $0, $1); }, fragment.data(), size);
    fragment.resize(static_cast<std::size_t>(size - 1));
    return fragment;
}

void ForgetPageCode() {
    EM_ASM({ history.replaceState(null, "", location.pathname + location.search); });
}

}  // namespace Orrery::Web
