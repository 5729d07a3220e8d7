#pragma once
// A walk over CBOR bytes, before they are decoded, for the one shape the decoder would follow by
// recursion rather than through the data set's shape: an indefinite-length string whose chunks are
// themselves indefinite-length strings. RFC 8949 allows only definite-length chunks of the same kind;
// anything else is refused here, so nesting of strings cannot grow the stack with the input.
// Internal to the storage module: used by DataSetCodec.

#include <cstdint>
#include <span>
#include <string>

namespace Orrery::Engine {

/// StorageError starting with `origin` when a chunk of an indefinite-length byte or text string is not a
/// definite-length string of the same kind. Other malformed input is left to the decoder, which reports
/// it; the walk stops there. Linear in the input, no recursion, no allocation.
void CheckCborStringChunks(std::span<const std::uint8_t> bytes, const std::string& origin);

}  // namespace Orrery::Engine
