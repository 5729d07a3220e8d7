#pragma once
// A data set as JSON text (the save-file form, see docs/save-format.md) and as CBOR bytes.
// Both forms are self-describing: tags keep their order and every value carries its type name.
// Decoding never trusts its input: damaged or hostile data raises StorageError naming the origin and
// the tag, with memory bounded by the input size and nesting bounded by the shape.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/DataSet.h"

namespace Orrery::Engine {

/// Largest save file or byte form accepted for decoding (16 MiB).
inline constexpr std::size_t MaxSaveDataBytes = std::size_t{16} << 20;

/// JSON text with one tag a line and no other whitespace, ending in a newline: readable, and hardly
/// longer than the data. StorageError naming the origin and the tag for a value that cannot be stored
/// (a non-finite float, text that is not UTF-8).
std::string DataSetToJson(const DataSet& data);
/// Reads JSON text made by DataSetToJson (or written by hand in the same form). The result's origin
/// is `origin`, which also starts every error message.
DataSet DataSetFromJson(std::string_view text, std::string origin);

/// Reads JSON text as DataSetFromJson does, but an entry that cannot be read (a value that does not fit
/// its type, an unknown type, a second entry of one tag, a bare NaN or Infinity as its value) is left
/// out and added to `skipped` with why, instead of refusing the whole text. Text that is not a JSON
/// object of tags is still a StorageError.
DataSet DataSetFromJsonTolerant(std::string_view text, std::string origin,
                                std::vector<SkippedEntry>& skipped);

/// CBOR bytes of the same document DataSetToJson writes.
std::vector<std::uint8_t> DataSetToBytes(const DataSet& data);
/// Reads bytes made by DataSetToBytes; StorageError for anything else (truncated, trailing bytes,
/// lengths the input cannot hold, more than MaxSaveDataBytes).
DataSet DataSetFromBytes(std::span<const std::uint8_t> bytes, std::string origin = "data set bytes");

}  // namespace Orrery::Engine
