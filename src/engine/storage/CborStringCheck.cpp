#include "engine/storage/CborStringCheck.h"

#include "engine/core/Errors.h"

namespace Orrery::Engine {

namespace {

constexpr std::uint8_t majorByteString = 2;
constexpr std::uint8_t majorTextString = 3;
constexpr std::uint8_t indefinite = 31;
constexpr std::uint8_t breakByte = 0xFF;

}  // namespace

void CheckCborStringChunks(std::span<const std::uint8_t> bytes, const std::string& origin) {
    // Every data item starts with a head (major type, argument); containers and tags are followed by
    // their items, strings by their bytes. Walking heads in order visits every item without a stack.
    std::size_t at = 0;
    int chunksOf = -1;  // the major type of the indefinite-length string whose chunks come next
    while (at < bytes.size()) {
        const std::size_t head = at;
        const std::uint8_t initial = bytes[at++];
        const auto major = static_cast<std::uint8_t>(initial >> 5);
        const auto info = static_cast<std::uint8_t>(initial & 0x1F);
        if (chunksOf >= 0) {
            if (initial == breakByte) {
                chunksOf = -1;
                continue;
            }
            if (major != chunksOf || info == indefinite)
                throw StorageError(origin + ": byte " + std::to_string(head) +
                                   ": a chunk of an indefinite-length string must be a definite-length " +
                                   (chunksOf == majorByteString ? "byte" : "text") + " string");
        }
        if (info == indefinite) {
            if (major == majorByteString || major == majorTextString) chunksOf = major;
            continue;  // indefinite arrays and maps, and breaks, are the decoder's to check
        }
        if (info >= 28) return;  // reserved: the decoder refuses it
        const std::size_t size = info < 24 ? 0 : std::size_t{1} << (info - 24);
        if (bytes.size() - at < size) return;  // truncated: the decoder says so
        std::uint64_t argument = info < 24 ? info : 0;
        for (std::size_t i = 0; i < size; ++i)
            argument = (argument << 8) | bytes[at + i];
        at += size;
        if (major == majorByteString || major == majorTextString) {
            if (argument > bytes.size() - at) return;  // longer than the input: the decoder says so
            at += static_cast<std::size_t>(argument);
        }
    }
}

}  // namespace Orrery::Engine
