#pragma once
// A fresh, empty directory under the system temporary folder, removed with everything in it when the
// object goes away.

#include <filesystem>

namespace Orrery::Testing {

class TempDirectory {
  public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const noexcept { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace Orrery::Testing
