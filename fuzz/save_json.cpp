// Save files as text: whatever decodes must write back and read back the same.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Errors.h"
#include "engine/storage/DataSetCodec.h"

using namespace Orrery::Engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DataSet decoded;
    try {
        decoded = DataSetFromJson(std::string_view(reinterpret_cast<const char*>(data), size), "saves.txt");
    } catch (const StorageError&) {
        return 0;
    }
    const DataSet again = DataSetFromJson(DataSetToJson(decoded), "saves.txt");
    if (!(again == decoded)) std::abort();
    return 0;
}
