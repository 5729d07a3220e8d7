#pragma once
// Content tests work on real files: a fresh assets folder in the temporary directory, made the
// asset database's root for the test and removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/TempDirectory.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Errors.h"

namespace Orrery::Testing {

class ContentFixture : public ::testing::Test {
  protected:
    ContentFixture() { Engine::AssetDatabase::SetRoot(root_.Path()); }
    ~ContentFixture() override { Engine::AssetDatabase::UnloadAll(); }

    /// Writes `text` to the asset path `path`, making folders as needed.
    void Write(std::string_view path, std::string_view text) const {
        const std::filesystem::path file = Root() / std::filesystem::path(std::string(path));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << text;
        ASSERT_TRUE(out.good()) << "cannot write " << file;
    }

    const std::filesystem::path& Root() const noexcept { return root_.Path(); }

    /// The lines of the ContentError `load` throws; fails the test when it throws none.
    static std::vector<std::string> Problems(const std::function<void()>& load) {
        try {
            load();
        } catch (const Engine::ContentError& error) {
            std::vector<std::string> lines;
            std::string_view text = error.what();
            while (!text.empty()) {
                const std::size_t end = text.find('\n');
                lines.emplace_back(text.substr(0, end));
                text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            }
            return lines;
        }
        ADD_FAILURE() << "no ContentError";
        return {};
    }

  private:
    TempDirectory root_;
};

}  // namespace Orrery::Testing
