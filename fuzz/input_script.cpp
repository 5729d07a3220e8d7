// Input scripts of the headless runner: any file is read or refused with "file: /pointer: message"
// problems, never a memory fault; what is read has its steps in time order within the time range.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "InputScript.h"
#include "engine/core/Errors.h"

namespace {

const std::filesystem::path& ScriptFile() {
    static const std::filesystem::path _file =
        std::filesystem::temp_directory_path() / ("orrery-fuzz-script-" + std::to_string(getpid()) + ".json");
    return _file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(ScriptFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) std::abort();
    }
    try {
        const Orrery::Sim::InputScript script = Orrery::Sim::InputScript::Load(ScriptFile());
        double last = 0.0;
        for (const Orrery::Sim::ScriptStep& step : script.steps) {
            if (!std::isfinite(step.t) || step.t < last || step.t > 1e6 || step.pointer.empty()) std::abort();
            last = step.t;
        }
    } catch (const Orrery::Engine::ContentError& error) {
        // Every problem line starts with the file's name.
        if (std::string(error.what()).rfind(ScriptFile().string() + ": ", 0) != 0) std::abort();
    }
    std::filesystem::remove(ScriptFile());
    return 0;
}
