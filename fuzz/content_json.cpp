// Content files as JSON (scenes, levels, templates, data assets): anything parses or is reported as
// problems, within the nesting limit, never a memory fault or a stack overflow.

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/ContentProblems.h"
#include "engine/content/JsonFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Orrery::Engine::ContentProblems problems;
    nlohmann::json parsed;
    Orrery::Engine::JsonFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                    "levels/fuzz.json", parsed, problems);
    return 0;
}
