// A data set's byte form: whatever decodes must write back and read back the same.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/core/Errors.h"
#include "engine/storage/DataSetCodec.h"

using namespace Orrery::Engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DataSet decoded;
    try {
        decoded = DataSetFromBytes(std::span<const std::uint8_t>(data, size));
    } catch (const StorageError&) {
        return 0;
    }
    const DataSet again = DataSetFromBytes(DataSetToBytes(decoded));
    if (!(again == decoded)) std::abort();
    return 0;
}
