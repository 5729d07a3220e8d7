/*
 * Reports changed files by comparing snapshots: Watch stores a first one per file, and Poll takes
 * new ones and appends the paths that differ.
 */
#include "engine/content/PollingFileWatcher.h"

#include <algorithm>

namespace Orrery::Engine {

namespace fs = std::filesystem;

PollingFileWatcher::PollingFileWatcher(std::chrono::milliseconds interval) : interval_(interval) {}

PollingFileWatcher::Seen PollingFileWatcher::Look(const fs::path& file) noexcept {
    Seen seen;
    std::error_code ec;
    // A missing file yields the default snapshot, so deletion and reappearance both count as
    // changes.
    if (!fs::is_regular_file(file, ec)) return seen;
    seen.exists = true;
    seen.written = fs::last_write_time(file, ec);
    seen.size = fs::file_size(file, ec);
    return seen;
}

void PollingFileWatcher::Watch(const fs::path& file) {
    if (std::any_of(files_.begin(), files_.end(), [&](const Watched& w) { return w.file == file; })) return;
    // The snapshot taken here is the baseline: only later changes are reported.
    files_.push_back(Watched{file, Look(file)});
}

void PollingFileWatcher::Poll(std::vector<fs::path>& changed) {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastLook_ < interval_) return;
    lastLook_ = now;
    for (Watched& w : files_) {
        const Seen seen = Look(w.file);
        if (seen == w.seen) continue;
        // Stored at once, so each change is reported once.
        w.seen = seen;
        changed.push_back(w.file);
    }
}

}  // namespace Orrery::Engine
