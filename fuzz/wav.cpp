// Sound files: anything is read or refused with an error, never a memory fault.

#include <cstdint>
#include <span>

#include "engine/audio/WavReader.h"
#include "engine/core/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Orrery::Engine::WavReader::Parse(std::span<const std::uint8_t>(data, size), "fuzz.wav");
    } catch (const Orrery::Engine::EngineError&) {
    } catch (const Orrery::Engine::ContentError&) {
    }
    return 0;
}
