#pragma once
// A file watcher that compares each watched file's modification time, size and existence with what it
// saw at the previous look, at most once per `interval` of real time. Works wherever the standard
// filesystem library does; the fallback where no change notification is available.

#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/content/IFileWatcher.h"

namespace Orrery::Engine {

class PollingFileWatcher final : public IFileWatcher {
  public:
    /// `interval`: the least time between two looks at the files (0: every poll looks).
    explicit PollingFileWatcher(std::chrono::milliseconds interval = std::chrono::milliseconds(250));

    void Watch(const std::filesystem::path& file) override;
    void Poll(std::vector<std::filesystem::path>& changed) override;

  private:
    struct Seen {
        std::filesystem::file_time_type written{};
        std::uintmax_t size = 0;
        bool exists = false;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    struct Watched {
        std::filesystem::path file;
        Seen seen;
    };
    static Seen Look(const std::filesystem::path& file) noexcept;

    std::chrono::milliseconds interval_;
    std::chrono::steady_clock::time_point lastLook_{};
    std::vector<Watched> files_;
};

}  // namespace Orrery::Engine
