// The whole content loader: a scene file and up to three files it may include, from the fuzzer's
// bytes, loaded through the real loader into a real scene on the headless backend, beside a copy of the
// shipped assets they may refer to. Anything loads or is refused with a ContentError, never a memory
// fault, a stack overflow or a hang.
//
// Input: the files one after another, each after the first starting on a line "#file"; the first is
// "fuzz/scene.json", the next "fuzz/1.json" to "fuzz/3.json" (tools/fuzz.sh makes seeds of the shipped
// scenes, levels and templates this way).

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "backends/headless/HeadlessDevices.h"
#include "engine/app/App.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using namespace Orrery::Engine;

namespace {

constexpr std::string_view separator = "\n#file\n";
constexpr int maxFiles = 4;

/// The assets folder of the run: the shipped assets copied once into a fresh temporary folder (the
/// loader refuses symbolic links that lead out of its folder), removed at exit.
struct Assets {
    fs::path root;
    Assets() {
        std::string pattern = (fs::temp_directory_path() / "orrery-fuzz-assets-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        fs::copy(ORRERY_ASSETS_DIR, root, fs::copy_options::recursive);
        fs::create_directories(root / "fuzz");
        AssetDatabase::SetRoot(root);
    }
    ~Assets() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void Write(int index, std::string_view text) const {
        const std::string name = index == 0 ? "scene.json" : std::to_string(index) + ".json";
        std::ofstream out(root / "fuzz" / name, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The loader wakes components, which reach for the application's time, physics and devices.
    static App _app(Orrery::Headless::MakeDevices().devices);
    static const Assets _assets;
    Log::SetStderrEnabled(false);

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (int i = 0; i < maxFiles; ++i) {
        const std::size_t end = i + 1 < maxFiles ? rest.find(separator) : std::string_view::npos;
        _assets.Write(i, rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + separator.size());
    }
    try {
        SceneLoader::LoadedScene loaded = SceneLoader::LoadScene("fuzz/scene.json");
    } catch (const ContentError&) {
    }
    AssetDatabase::UnloadAll();
    return 0;
}
