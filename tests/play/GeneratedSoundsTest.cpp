// The committed sound effects are what the sound generator makes: the generator is run into a fresh
// folder and every file under assets/sounds is compared with its output, sample by sample (one step of
// 16-bit rounding is allowed, for a different compiler's last bit of a sine).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/TempDirectory.h"
#include "engine/audio/WavReader.h"

namespace Orrery::Testing {
namespace {

Engine::WavData Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return Engine::WavReader::Parse(bytes, file.string());
}

std::set<std::string> WavNames(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".wav") names.insert(entry.path().filename().string());
    return names;
}

TEST(GeneratedSoundsTest, TheCommittedEffectsAreTheGeneratorsOutput) {
    TempDirectory out;
    const std::string command =
        std::string("\"") + ORRERY_GEN_SOUNDS_PATH + "\" \"" + out.Path().string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::filesystem::path shipped = std::filesystem::path(ORRERY_ASSETS_DIR) / "sounds";
    ASSERT_EQ(WavNames(out.Path()), WavNames(shipped)) << "regenerate with gen_sounds assets/sounds";

    for (const std::string& name : WavNames(shipped)) {
        SCOPED_TRACE(name);
        const Engine::WavData made = Read(out.Path() / name);
        const Engine::WavData kept = Read(shipped / name);
        ASSERT_EQ(made.format.sampleRate, kept.format.sampleRate);
        ASSERT_EQ(made.samples.size(), kept.samples.size());
        EXPECT_LE(kept.samples.size(), 64u * 1024u) << "effects stay short";
        int worst = 0;
        for (std::size_t i = 0; i + 1 < made.samples.size(); i += 2) {
            const auto a = static_cast<std::int16_t>(made.samples[i] | (made.samples[i + 1] << 8));
            const auto b = static_cast<std::int16_t>(kept.samples[i] | (kept.samples[i + 1] << 8));
            worst = std::max(worst, std::abs(a - b));
        }
        EXPECT_LE(worst, 1);
    }
}

}  // namespace
}  // namespace Orrery::Testing
