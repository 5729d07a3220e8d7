/*
 * Turns each JSON recipe in the assets' music folder into a mono WAV: the asset database loads it,
 * a LoopSynth renders two passes into one buffer, and the second is mixed down and written.
 */
#include "MusicPreview.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/audio/LoopSynth.h"
#include "engine/audio/WavWriter.h"
#include "engine/content/AssetDatabase.h"
#include "game/feedback/DataMusicLoop.h"

namespace Orrery::Tools {

int MusicPreview::WriteAll(const std::filesystem::path& assets, const std::filesystem::path& out) {
    // Load below takes paths relative to this root, so it is set first.
    Engine::AssetDatabase::SetRoot(assets);
    std::filesystem::create_directories(out);
    std::vector<std::filesystem::path> recipes;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "music"))
        if (entry.path().extension() == ".json") recipes.push_back(entry.path());
    // Directory iteration has no set order; sorting gives the same order on each run.
    std::sort(recipes.begin(), recipes.end());
    for (const std::filesystem::path& recipe : recipes) {
        const auto& loop =
            Engine::AssetDatabase::Load<Source::DataMusicLoop>("music/" + recipe.filename().string());
        Engine::LoopSynth synth(loop.Score());
        synth.Prepare(SampleRate);
        std::vector<float> stereo(static_cast<std::size_t>(synth.LoopFrames()) * 2);
        synth.Render(stereo);
        // Overwrites the first pass, so the buffer ends up holding the loop as it sounds when
        // repeating.
        synth.Render(stereo);
        std::vector<float> mono(stereo.size() / 2);
        for (std::size_t i = 0; i < mono.size(); ++i)
            mono[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
        const std::filesystem::path file = out / (recipe.stem().string() + ".wav");
        Engine::WavWriter::Write(file, mono, SampleRate);
        std::printf("gen_sounds: %s (%.1f s, one pass)\n", file.string().c_str(), loop.Seconds());
    }
    return static_cast<int>(recipes.size());
}

}  // namespace Orrery::Tools
