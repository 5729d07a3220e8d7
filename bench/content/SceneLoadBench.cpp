// Loading a scene file of many sibling objects: the loader (parse, build, teardown) must stay linear in
// the file's size, so 10 times the siblings should take about 10 times as long.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Scene.h"

namespace {

using namespace Orrery::Engine;

void BM_LoadSiblings(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::string root = (std::filesystem::temp_directory_path() / "orrery-bench-XXXXXX").string();
    if (!::mkdtemp(root.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    std::filesystem::create_directories(std::filesystem::path(root) / "scenes");
    {
        std::ofstream out(std::filesystem::path(root) / "scenes/wide.json");
        out << "{\"objects\":[{\"name\":\"Root\",\"children\":[";
        for (std::size_t i = 0; i < count; ++i)
            out << (i ? "," : "") << "{\"name\":\"o" << i << "\"}";
        out << "]}]}";
    }
    AssetDatabase::SetRoot(root);
    for (auto _ : state) {
        Scene scene;
        SceneLoader::LoadInto(scene, "scenes/wide.json");
        benchmark::DoNotOptimize(scene.ObjectCount());
    }
    AssetDatabase::UnloadAll();
    std::filesystem::remove_all(root);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_LoadSiblings)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace
