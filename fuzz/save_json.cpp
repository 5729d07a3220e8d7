// Save files as text: whatever decodes must write back and read back the same. Read entry by entry,
// any text gives the same as the strict read when that one succeeds, and otherwise at most what writes
// back and reads back the same.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/storage/DataSetCodec.h"

using namespace Orrery::Engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<SkippedEntry> skipped;
    DataSet tolerant;
    bool readTolerant = true;
    try {
        tolerant = DataSetFromJsonTolerant(text, "saves.txt", skipped);
    } catch (const StorageError&) {
        readTolerant = false;
    }
    if (readTolerant && !(DataSetFromJson(DataSetToJson(tolerant), "saves.txt") == tolerant)) std::abort();

    DataSet decoded;
    try {
        decoded = DataSetFromJson(text, "saves.txt");
    } catch (const StorageError&) {
        return 0;
    }
    if (!readTolerant || !skipped.empty() || !(tolerant == decoded)) std::abort();
    const DataSet again = DataSetFromJson(DataSetToJson(decoded), "saves.txt");
    if (!(again == decoded)) std::abort();
    return 0;
}
