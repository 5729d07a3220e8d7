/*
 * Turns the bytes of a RIFF/WAVE file into samples and their format. Parse builds a short-lived
 * Parser, whose Run checks the RIFF header, walks the chunks to note where fmt and data lie, and
 * only then tests the data size against the frame size and copies or decodes the samples. The
 * small byte readers check no bounds, so a caller must first know that the bytes are there.
 * Problems found on the way end in Fail, which throws ContentError led by the name.
 */
#include "engine/audio/WavReader.h"

#include <string>

#include "engine/core/Errors.h"

namespace Orrery::Engine {

namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatMuLaw = 7;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// Little-endian: the bytes 44 AC (hex) give 0xAC44 = 44100. The caller must know that at + 1 lies
// within b.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) noexcept {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Each byte is widened to unsigned before its shift; as a promoted int, a top byte of 0x80 or more
// would reach the sign bit.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) noexcept {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
// The array of five takes a four-letter literal with its terminator, which is not compared.
// Shorter ids need their padding, as in "fmt ".
bool IdIs(std::span<const std::uint8_t> b, std::size_t at, const char (&id)[5]) noexcept {
    for (std::size_t i = 0; i < 4; ++i)
        if (b[at + i] != static_cast<std::uint8_t>(id[i])) return false;
    return true;
}
/// A chunk id for messages, with anything unprintable shown as '?'.
std::string IdText(std::span<const std::uint8_t> b, std::size_t at) {
    std::string id(4, '?');
    for (std::size_t i = 0; i < 4; ++i)
        if (b[at + i] >= 0x20 && b[at + i] < 0x7F) id[i] = static_cast<char>(b[at + i]);
    return id;
}
// Used in error texts only; an unlisted tag gives "", so that the message shows just its number.
const char* FormatName(std::uint16_t tag) noexcept {
    switch (tag) {
        case 2:
            return " (ADPCM)";
        case 3:
            return " (IEEE float)";
        case 6:
            return " (A-law)";
        case 7:
            return " (mu-law)";
        case 0x11:
            return " (IMA ADPCM)";
        case 0x55:
            return " (MP3)";
        default:
            return "";
    }
}

// One parse of one file. It holds views, not copies, so the bytes and the name must outlive it.
// Run works once per object: after a success the offsets stay set, and a second call would report
// a second fmt chunk.
class Parser {
  public:
    Parser(std::span<const std::uint8_t> bytes, std::string_view name) : b_(bytes), name_(name) {}

    WavData Run() {
        // Sizes and offsets are 64-bit so that adding 32-bit sizes from the header cannot wrap
        // round.
        const std::uint64_t size = b_.size();
        if (size < 12) Fail("too short for a WAV header (" + std::to_string(size) + " bytes)");
        if (IdIs(b_, 0, "RIFX")) Fail("big-endian (RIFX) WAV files are not supported");
        if (!IdIs(b_, 0, "RIFF")) Fail("not a WAV file (no RIFF header)");
        if (!IdIs(b_, 8, "WAVE"))
            Fail("not a WAV file (the RIFF form is \"" + IdText(b_, 8) + "\", not WAVE)");
        const std::uint64_t riffSize = U32(b_, 4);
        if (riffSize < 4)
            Fail("the RIFF header declares " + std::to_string(riffSize) + " bytes, too few for WAVE");
        // The declared size leaves out the id and the size field itself. With a 44-byte header and
        // 1000 bytes of samples it is 1036, so end is 1044. Bytes beyond end are ignored.
        const std::uint64_t end = 8 + riffSize;
        if (end > size)
            Fail("truncated: the RIFF header declares " + std::to_string(end) + " bytes, the file has " +
                 std::to_string(size));

        // Chunks in any order; unknown ones (LIST, fact, cue, ...) are skipped. A missing pad byte after
        // an odd-sized last chunk is tolerated, as many writers leave it out.
        std::uint64_t pos = 12;
        // The id and size of a chunk need 8 bytes; fewer left over end the walk without an error.
        while (pos + 8 <= end) {
            const std::uint64_t declared = U32(b_, pos + 4);
            const std::uint64_t body = pos + 8;
            // Tested before the id is looked at, so ReadFormat and the subspan below work on
            // bodies that lie wholly within the file.
            if (body + declared > end)
                Fail("truncated: the \"" + IdText(b_, pos) + "\" chunk declares " + std::to_string(declared) +
                         " bytes, " + std::to_string(end - body) + " follow",
                     pos);
            if (IdIs(b_, pos, "fmt ")) {
                // Offset 0 can mean "not met yet", because the first chunk starts at 12.
                if (fmtAt_) Fail("a second fmt chunk", pos);
                fmtAt_ = pos;
                ReadFormat(body, declared);
            } else if (IdIs(b_, pos, "data")) {
                if (dataAt_) Fail("a second data chunk", pos);
                dataAt_ = pos;
                dataBody_ = body;
                dataSize_ = declared;
            }
            // Chunks start at even offsets: a body of 5 bytes is stepped over as 6. Each round
            // moves at least 8 bytes on, so the walk ends even when sizes are 0.
            pos = body + declared + (declared & 1u);
        }

        if (!fmtAt_) Fail("no fmt chunk");
        if (!dataAt_) Fail("no data chunk");
        // The data size is judged only here because data may come before fmt, when the frame size
        // is still unknown.
        const std::uint64_t frameBytes = static_cast<std::uint64_t>(format_.BytesPerFrame());
        if (dataSize_ == 0) Fail("the data chunk holds no samples", dataAt_);
        if (dataSize_ % frameBytes != 0)
            Fail("the data chunk holds " + std::to_string(dataSize_) + " bytes, not a whole number of " +
                     std::to_string(frameBytes) + "-byte frames",
                 dataAt_);

        WavData out;
        out.format = format_;
        const auto data =
            b_.subspan(static_cast<std::size_t>(dataBody_), static_cast<std::size_t>(dataSize_));
        // Each mu-law byte becomes two bytes of PCM. Only out.format changes to 16 bits; the frame
        // check above needed the stored 8.
        if (muLaw_) {
            out.format.bitsPerSample = 16;
            out.samples.resize(data.size() * 2);
            for (std::size_t i = 0; i < data.size(); ++i) {
                // Stored low byte first, like PCM in the file: -8 becomes 0xFFF8 and is written as
                // F8 FF.
                const auto sample = static_cast<std::uint16_t>(WavReader::MuLawSample(data[i]));
                out.samples[2 * i] = static_cast<std::uint8_t>(sample & 0xFFu);
                out.samples[2 * i + 1] = static_cast<std::uint8_t>(sample >> 8);
            }
        } else {
            out.samples.assign(data.begin(), data.end());
        }
        return out;
    }

  private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw ContentError(std::string(name_) + ": " + what);
    }
    [[noreturn]] void Fail(const std::string& what, std::uint64_t at) const {
        Fail(what + " (at byte " + std::to_string(at) + ")");
    }

    // Fills format_ and muLaw_. Run has already checked that the body lies within the file; the
    // size tests here make sure that the fields read belong to this chunk.
    void ReadFormat(std::uint64_t body, std::uint64_t size) {
        // Errors point at the chunk's id, 8 bytes ahead of its body.
        const std::uint64_t at = body - 8;
        if (size < 16)
            Fail("the fmt chunk is " + std::to_string(size) + " bytes; at least 16 are needed", at);
        std::uint16_t tag = U16(b_, body);
        const int channels = U16(b_, body + 2);
        const std::uint32_t rate = U32(b_, body + 4);
        const int blockAlign = U16(b_, body + 12);
        const int bits = U16(b_, body + 14);
        if (tag == FormatExtensible) {
            // WAVEFORMATEXTENSIBLE: the real format tag leads the sub-format GUID.
            if (size < 40)
                Fail("the extensible fmt chunk is " + std::to_string(size) + " bytes; 40 are needed", at);
            // The checks below then treat an extensible file like a plain one with the same tag.
            tag = U16(b_, body + 24);
        }
        if (tag != FormatPcm && tag != FormatMuLaw)
            Fail("unsupported sample format " + std::to_string(tag) + FormatName(tag) +
                     "; only PCM (1) and mu-law (7) are read",
                 at);
        muLaw_ = tag == FormatMuLaw;
        if (channels != 1 && channels != 2)
            Fail(std::to_string(channels) + " channels; only mono and stereo are read", at);
        if (muLaw_ && bits != 8) Fail(std::to_string(bits) + " bits per mu-law sample; they are 8", at);
        if (bits != 8 && bits != 16)
            Fail(std::to_string(bits) + " bits per sample; only 8 and 16 are read", at);
        // The upper limit also makes the cast of rate to int below lossless.
        if (rate < WavReader::MinSampleRate || rate > WavReader::MaxSampleRate)
            Fail("sample rate " + std::to_string(rate) + " Hz is outside " +
                     std::to_string(WavReader::MinSampleRate) + ".." +
                     std::to_string(WavReader::MaxSampleRate),
                 at);
        // For 16-bit stereo this is 2 * (16 / 8) = 4. Bits is 8 or 16 by now, so the division is
        // exact.
        const int expectedAlign = channels * (bits / 8);
        if (blockAlign != expectedAlign)
            Fail("block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                     " channel(s) of " + std::to_string(bits) + " bits (expected " +
                     std::to_string(expectedAlign) + ")",
                 at);
        format_ = PcmFormat{static_cast<int>(rate), channels, bits};
    }

    std::span<const std::uint8_t> b_;
    std::string_view name_;
    PcmFormat format_;
    bool muLaw_ = false;
    std::uint64_t fmtAt_ = 0, dataAt_ = 0, dataBody_ = 0, dataSize_ = 0;
};

}  // namespace

WavData WavReader::Parse(std::span<const std::uint8_t> bytes, std::string_view name) {
    return Parser(bytes, name).Run();
}

// Code 0x00 inverts to 0xFF: step 15, segment 7, sign set. That is ((120 + 132) << 7) - 132 =
// 32124, returned as -32124, the largest magnitude, which still fits 16 bits.
std::int16_t WavReader::MuLawSample(std::uint8_t code) noexcept {
    // G.711: the byte is stored inverted; sign, a 3-bit segment and a 4-bit step within it.
    const unsigned u = ~code & 0xFFu;
    // Added before the shift and taken off after it, the bias makes the segments follow on:
    // segment 0 ends at 120 and segment 1 starts at (132 << 1) - 132 = 132.
    constexpr int Bias = 0x84;
    const int magnitude = (((static_cast<int>(u & 0x0Fu) << 3) + Bias) << ((u >> 4) & 0x07u)) - Bias;
    return static_cast<std::int16_t>((u & 0x80u) != 0 ? -magnitude : magnitude);
}

}  // namespace Orrery::Engine
