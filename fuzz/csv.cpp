// Translation tables: anything is read or refused with an error, never a memory fault.

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "game/ui/localization/LocalizationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Orrery::Source::LocalizationDictionary dictionary;
    try {
        Orrery::Source::LocalizationTable::Merge(
            dictionary, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.csv");
    } catch (const std::runtime_error&) {
    } catch (const std::out_of_range&) {
    }
    return 0;
}
