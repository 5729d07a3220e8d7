#pragma once
// Listening copies of the music: each recipe under an assets folder's music/ played as the game plays it
// (LoopSynth), its second pass (the first begins from silence) mixed to mono and written as a WAV, for
// a person to hear a loop without starting the game. The game itself ships only the recipes.

#include <filesystem>

namespace Orrery::Tools {

class MusicPreview {
  public:
    static constexpr int SampleRate = 44100;

    /// Writes OUT/<recipe name>.wav for every ASSETS/music/*.json; returns how many.
    static int WriteAll(const std::filesystem::path& assets, const std::filesystem::path& out);
};

}  // namespace Orrery::Tools
