#pragma once
// The Linux file watcher: inotify on the folders of the watched files, read without blocking, so a poll
// costs one system call when nothing happened. A file counts as changed when it is closed after
// writing, moved or renamed into place (how most editors save), or removed. Built on Linux only.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/IFileWatcher.h"

namespace Orrery::Engine {

class InotifyFileWatcher final : public IFileWatcher {
  public:
    /// nullptr when the kernel refuses an inotify instance.
    static std::unique_ptr<InotifyFileWatcher> Open();
    ~InotifyFileWatcher() override;
    InotifyFileWatcher(const InotifyFileWatcher&) = delete;
    InotifyFileWatcher& operator=(const InotifyFileWatcher&) = delete;

    /// A folder that cannot be watched (it does not exist, or the watch limit is reached) is logged as a
    /// warning naming it; its files are then not followed.
    void Watch(const std::filesystem::path& file) override;
    void Poll(std::vector<std::filesystem::path>& changed) override;

  private:
    explicit InotifyFileWatcher(int fd) noexcept : fd_(fd) {}

    struct Folder {
        int wd = -1;
        std::filesystem::path path;
    };
    struct Watched {
        std::filesystem::path file;
        int wd = -1;
        std::string name;
        bool pending = false;
    };

    int fd_ = -1;
    std::vector<Folder> folders_;
    std::vector<Watched> files_;
    // Room for many events per read; aligned as the kernel writes them.
    alignas(8) char buffer_[8192];
};

}  // namespace Orrery::Engine
