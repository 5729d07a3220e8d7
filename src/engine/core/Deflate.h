#pragma once
// DEFLATE, the raw compressed format that zlib, gzip and PNG wrap: compression for data that travels as
// text (a shared level is a few kilobytes where its file is a hundred), and a decoder made for input from
// anyone.
//
//   - Compress is deterministic and ours alone: the same bytes give the same stream in every build and
//     on every machine (no library whose output changes between versions), so a level's code is
//     reproducible. It finds matches over the format's whole 32 KiB window with lazy matching, and
//     writes each block of up to 16384 symbols as stored, fixed or dynamic codes, whichever is shortest.
//   - Inflate reads every stream the format allows (any encoder's), within a bound on the output that
//     is checked as it writes, and reports a stream that is cut short, malformed, refers before its
//     start, goes on past its last block or grows past the bound as a problem, never by reading or
//     writing out of bounds. Its cost is linear in input and output.

#include <cstddef>
#include <string>
#include <string_view>

namespace Orrery::Engine {

class Deflate {
  public:
    Deflate() = delete;

    /// The raw DEFLATE stream of `data` (final block included; no zlib or gzip wrapper).
    static std::string Compress(std::string_view data);

    struct Inflated {
        std::string bytes;
        /// Why the stream could not be read ("the data ends inside a block", ...); empty when it was.
        std::string problem;
        bool Ok() const noexcept { return problem.empty(); }
    };
    /// The data of the raw DEFLATE stream `stream`, which must end with its final block (a whole byte
    /// after it, or a bit set in the last byte's fill, is a problem). More than `maxBytes` of output is a
    /// problem, found before it is written.
    static Inflated Inflate(std::string_view stream, std::size_t maxBytes);
};

}  // namespace Orrery::Engine
