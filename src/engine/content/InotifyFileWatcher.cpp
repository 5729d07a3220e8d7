// Linux only: other platforms build no part of it (IFileWatcher::ForPlatform does not ask for it).
#if defined(__linux__) && !defined(__EMSCRIPTEN__)

#include "engine/content/InotifyFileWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace Orrery::Engine {

namespace fs = std::filesystem;

std::unique_ptr<InotifyFileWatcher> InotifyFileWatcher::Open() {
    // Non-blocking, so Poll can read until the queue is empty without stalling the frame;
    // close-on-exec keeps the descriptor out of programs started from this one.
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::unique_ptr<InotifyFileWatcher>(new InotifyFileWatcher(fd));
}

InotifyFileWatcher::~InotifyFileWatcher() {
    ::close(fd_);
}

void InotifyFileWatcher::Watch(const fs::path& file) {
    const fs::path absolute = fs::absolute(file).lexically_normal();
    if (std::any_of(files_.begin(), files_.end(), [&](const Watched& w) { return w.file == file; })) return;
    const fs::path folder = absolute.parent_path();
    auto known =
        std::find_if(folders_.begin(), folders_.end(), [&](const Folder& f) { return f.path == folder; });
    int wd = known != folders_.end() ? known->wd : -1;
    // One watch serves all files of a folder. A folder that failed is stored too, with -1, so its
    // next file brings neither a new attempt nor a second warning.
    if (known == folders_.end()) {
        // The folder is watched, not the file: a watch on the file would stay with the old inode
        // when a save renames a new file over it, and could not be set before the file exists.
        wd = inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE);
        if (wd < 0)
            Log::Warning(folder.string() + ": cannot watch the folder (" + std::strerror(errno) +
                         "); changes to " + file.string() + " are not followed");
        folders_.push_back(Folder{wd, folder});
    }
    files_.push_back(Watched{file, wd, absolute.filename().string(), false});
}

void InotifyFileWatcher::Poll(std::vector<fs::path>& changed) {
    bool any = false;
    for (;;) {
        const ssize_t length = ::read(fd_, buffer_, sizeof buffer_);
        if (length <= 0) break;  // EAGAIN: nothing more to read
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer_ + at);
            // Records vary in length: a fixed header, then len bytes of padded name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // An event without a name is not about a file in the folder.
            if (event->len == 0) continue;
            for (Watched& w : files_)
                if (w.wd == event->wd && w.name == event->name) {
                    w.pending = true;
                    any = true;
                }
        }
    }
    if (!any) return;
    // A second pass gives the order of watching, not of events, and names a file once however many
    // events it had.
    for (Watched& w : files_)
        if (w.pending) {
            w.pending = false;
            changed.push_back(w.file);
        }
}

}  // namespace Orrery::Engine

#endif
