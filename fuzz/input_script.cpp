// Input scripts of the headless runner, read under a size limit: the first two bytes of the input are
// the limit (0 to 65535 bytes), the rest is the file. Any file is read or refused with "file: /pointer:
// message" problems, never a memory fault; one past the limit is refused as such before it is read;
// what is read has its steps in time order within the time range.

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
    if (size < 2) return 0;
    const std::size_t limit = data[0] | (std::size_t{data[1]} << 8);
    const std::size_t bytes = size - 2;
    {
        std::ofstream out(ScriptFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(bytes));
        if (!out) std::abort();
    }
    try {
        const Orrery::Sim::InputScript script = Orrery::Sim::InputScript::Load(ScriptFile(), limit);
        if (bytes > limit) std::abort();  // read past its limit
        double last = 0.0;
        for (const Orrery::Sim::ScriptStep& step : script.steps) {
            if (!std::isfinite(step.t) || step.t < last || step.t > 1e6 || step.pointer.empty()) std::abort();
            last = step.t;
        }
    } catch (const Orrery::Engine::ContentError& error) {
        // Every problem line starts with the file's name; a file past the limit is refused as one.
        const std::string message = error.what();
        if (message.rfind(ScriptFile().string() + ": ", 0) != 0) std::abort();
        const std::string tooLarge =
            ScriptFile().string() + ": /: cannot read the script: " + std::to_string(bytes) +
            " bytes, more than the " + std::to_string(limit) + " an input script may have";
        if ((message == tooLarge) != (bytes > limit)) std::abort();
    }
    std::filesystem::remove(ScriptFile());
    return 0;
}
