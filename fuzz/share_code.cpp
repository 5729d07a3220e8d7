// Share codes from anyone (a pasted text, a link): anything is read or refused with a reason, within the
// code's bounds, never a memory fault, a stack overflow or an unbounded allocation. An input that starts
// with the format's version byte is taken as a code's bytes and written as a code first, so that the
// fuzzer reaches the DEFLATE decoder and the texts behind it rather than only the text's alphabet.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Base64Url.h"
#include "engine/core/Deflate.h"
#include "game/sharing/ShareCode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Orrery::Source::ShareCode;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const bool bytes = size > 0 && data[0] == ShareCode::Version;
    const ShareCode::Decoded decoded =
        ShareCode::Decode(bytes ? Orrery::Engine::Base64Url::Encode(input) : input);
    if (decoded.Ok() == !decoded.message.empty()) __builtin_trap();  // a refusal always says why
    if (decoded.Ok() &&
        ShareCode::Decode(ShareCode::Encode(decoded.level.levelText, decoded.level.solutionText))
                .level.levelText != decoded.level.levelText)
        __builtin_trap();  // what a code gives, a code holds again
    if (bytes) Orrery::Engine::Deflate::Inflate(input.substr(1), std::size_t{1} << 16);
    return 0;
}
