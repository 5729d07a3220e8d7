// gen_sounds: writes the game's sound effects as WAV files into a folder (normally assets/sounds), or
// listening copies of its music.
//
//   gen_sounds DIR                    the effects, DIR/<name>.wav
//   gen_sounds --music ASSETS DIR     a pass of each loop of ASSETS/music, DIR/<name>.wav

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "MusicPreview.h"
#include "SoundSynth.h"
#include "engine/audio/WavWriter.h"

int main(int argc, char** argv) {
    const bool music = argc == 4 && std::string_view(argv[1]) == "--music";
    if (!music && (argc != 2 || argv[1][0] == '-')) {
        std::fprintf(stderr,
                     "usage: gen_sounds DIR                  (writes the game's effects as DIR/<name>.wav)\n"
                     "       gen_sounds --music ASSETS DIR   (a pass of each loop of ASSETS/music)\n");
        return 2;
    }
    try {
        if (music) return Orrery::Tools::MusicPreview::WriteAll(argv[2], argv[3]) > 0 ? 0 : 1;
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        for (const auto& sound : Orrery::Tools::SoundSynth::All()) {
            const std::filesystem::path file = dir / (sound.name + ".wav");
            Orrery::Engine::WavWriter::Write(file, sound.samples, Orrery::Tools::SoundSynth::SampleRate);
            std::printf("gen_sounds: %s (%.2f s)\n", file.string().c_str(),
                        static_cast<double>(sound.samples.size()) / Orrery::Tools::SoundSynth::SampleRate);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_sounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
