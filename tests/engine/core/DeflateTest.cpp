// The DEFLATE codec against the format itself: zlib reads what it writes and it reads what zlib writes
// at every level, it compresses the shipped levels as well as zlib's best, and every malformed stream
// is refused with its own problem, never read past its end.

#include "engine/core/Deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Base64Url.h"
#include "engine/core/Crc32.h"

using namespace Orrery::Engine;

namespace {

// Compresses in one call to a raw DEFLATE stream, which is the form the codec under test reads and
// writes. The checks are EXPECT, so a failure in here marks the running test as failed but still
// returns a string.
std::string ZlibCompress(const std::string& data, int level) {
    z_stream z{};
    // Negative window bits make zlib leave out its header and checksum; 15 keeps the full 32 KiB
    // window.
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound covers the worst case, so a single deflate call with Z_FINISH reaches
    // Z_STREAM_END without a loop to grow the buffer.
    std::string out(deflateBound(&z, data.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

/// zlib's reading of a raw stream; "<error>" when it refuses it.
std::string ZlibInflate(const std::string& stream, std::size_t size) {
    // Anything but a complete stream gives "<error>", including output that does not fit in size +
    // 1 bytes. Bytes after the end of the stream are not noticed, because inflate stops there.
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    // The spare byte keeps the buffer non-empty when size is 0 and lets output one byte too long
    // show up as a mismatch. It also means ten bytes still fit when size is 9.
    std::string out(size + 1, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : "<error>";
}

// Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

/// Bytes a simple generator gives: the same in every run.
std::string Noise(std::size_t size, std::uint32_t seed) {
    std::string out(size, '\0');
    for (char& c : out) {
        // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every platform.
        // The top byte is taken because the low bits of such a generator repeat quickly: the
        // lowest one merely alternates.
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

// Each pair is a name for the failure trace and the data itself. Both round-trip tests walk this
// list, so an input added here is tried in both directions.
std::vector<std::pair<std::string, std::string>> Inputs() {
    std::string everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += static_cast<char>(i);
    std::string farRepeat = Noise(1000, 7);
    // The right side is built before the append, so the result is 1000 + 40000 + 1000 bytes. The
    // second copy starts 41000 bytes after the first, more than the 32768 a distance can reach.
    farRepeat += Noise(40000, 8) + farRepeat;  // the repeat is beyond the window
    std::string levels;
    for (int n = 1; n <= 30; ++n)
        levels += ReadFile(std::filesystem::path(ORRERY_ASSETS_DIR) / "levels" /
                           ("level" + std::to_string(n) + ".json"));
    // The run has 776 bytes: after one literal, three matches of 258 leave a single byte, too
    // short for another match, whose minimum is 3.
    return {
        {"empty", ""},
        {"one byte", "x"},
        {"every byte value", everyByte},
        {"a run the longest match divides", std::string(258 * 3 + 2, 'a')},
        {"noise (stored blocks)", Noise(70000, 1)},
        {"a repeat beyond the window", farRepeat},
        {"text then noise", std::string(5000, 'q') + Noise(3000, 3) + "end"},
        {"the shipped levels", levels},
    };
}

TEST(Deflate, RoundTripsAndZlibReadsWhatItWrites) {
    for (const auto& [name, data] : Inputs()) {
        SCOPED_TRACE(name);
        const std::string stream = Deflate::Compress(data);
        // The limit is exactly the size of the data, so this also checks that output which just
        // fills the limit is accepted.
        const Deflate::Inflated back = Deflate::Inflate(stream, data.size());
        ASSERT_TRUE(back.Ok()) << back.problem;
        // Comparing inside EXPECT_TRUE keeps a failure from printing tens of thousands of binary
        // bytes.
        EXPECT_TRUE(back.bytes == data);
        EXPECT_TRUE(ZlibInflate(stream, data.size()) == data);
        EXPECT_EQ(Deflate::Compress(data), stream) << "the same data, the same stream";
    }
}

TEST(Deflate, ReadsWhatZlibWritesAtEveryLevel) {
    // Level 0 gives stored blocks only, while the others trade speed for size in their match
    // search, so the reader meets differently built streams of the same data.
    for (const auto& [name, data] : Inputs())
        for (const int level : {0, 1, 6, 9}) {
            SCOPED_TRACE(name + " at level " + std::to_string(level));
            const Deflate::Inflated back = Deflate::Inflate(ZlibCompress(data, level), data.size());
            ASSERT_TRUE(back.Ok()) << back.problem;
            EXPECT_TRUE(back.bytes == data);
        }
}

TEST(Deflate, CompressesTheShippedLevelsAsWellAsZlibAtItsBest) {
    // Each level is compressed by itself and only the totals are compared, so one file may do
    // worse if others make up for it.
    std::size_t ours = 0, zlib = 0;
    for (int n = 1; n <= 30; ++n) {
        const std::string level = ReadFile(std::filesystem::path(ORRERY_ASSETS_DIR) / "levels" /
                                           ("level" + std::to_string(n) + ".json"));
        ours += Deflate::Compress(level).size();
        zlib += ZlibCompress(level, 9).size();
    }
    // The allowance is two percent, rounded down: if zlib needs 10000 bytes in total, up to 10200
    // pass.
    EXPECT_LE(ours, zlib + zlib / 50) << "ours " << ours << " bytes, zlib's " << zlib;
}

/// A stream written bit by bit, as the format packs them: values from their lowest bit, Huffman codes
/// from their highest.
class Bits {
  public:
    // Sends the lowest bit first: Put(6, 3) writes 0, 1, 1. Returning the object lets a stream be
    // written as one chain.
    Bits& Put(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            Bit((value >> i) & 1);
        return *this;
    }
    // Sends the highest bit first: Code(6, 3) writes 1, 1, 0, the reverse of Put. Huffman codes
    // must go through here and extra bits through Put.
    Bits& Code(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i)
            Bit((code >> i) & 1);
        return *this;
    }
    Bits& Align() {
        while (count_ % 8 != 0)
            Bit(0);
        return *this;
    }
    // The contents of a stored block, its length fields included, start on a byte boundary, hence
    // the padding first. From there eight bits, lowest first, reproduce each byte unchanged.
    Bits& Bytes(const std::string& bytes) {
        Align();
        for (const char c : bytes)
            Put(static_cast<unsigned char>(c), 8);
        return *this;
    }
    std::string Text() const { return text_; }

    /// A dynamic block's header up to its code-length code, whose lengths `lengths` gives by symbol.
    Bits& DynamicHeader(int literals, int distances, const std::map<int, int>& lengths) {
        // The format sends these lengths in this fixed order, and those after the last one used
        // may be left out. With symbols 0 and 18 alone, four are sent; adding symbol 1, at index
        // 17, makes it eighteen.
        static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        int sent = 4;
        for (int i = 0; i < 19; ++i)
            if (lengths.count(order[i])) sent = std::max(sent, i + 1);
        // Marks a final block of type 2. The counts are stored less their minimum, so 257
        // literals, 1 distance and 4 lengths all become 0.
        Put(1, 1).Put(2, 2).Put(literals - 257, 5).Put(distances - 1, 5).Put(sent - 4, 4);
        for (int i = 0; i < sent; ++i)
            Put(lengths.count(order[i]) ? lengths.at(order[i]) : 0, 3);
        codes_.clear();
        // canonical codes: by length, then by symbol
        int code = 0;
        // Seven is the largest length a three-bit field holds. The map iterates by rising symbol,
        // which gives the order within a length: four symbols 0, 2, 17 and 18 of two bits get 00,
        // 01, 10 and 11.
        for (int length = 1; length <= 7; ++length) {
            for (const auto& [symbol, l] : lengths)
                if (l == length) codes_[symbol] = {code++, length};
            code <<= 1;
        }
        return *this;
    }
    /// A symbol of the code-length code set up by DynamicHeader.
    Bits& Length(int symbol) { return Code(codes_.at(symbol).first, codes_.at(symbol).second); }
    /// `count` zero lengths, as runs of symbol 18 (11 to 138 each), the rest as zeros.
    Bits& Zeros(int count) {
        // Zeros(258) becomes runs of 138 and 120, sent with extra bits 127 and 109. Symbol 18, and
        // symbol 0 when fewer than 11 remain, must have been given to DynamicHeader, or the lookup
        // throws.
        for (; count >= 11; count -= std::min(count, 138))
            Length(18).Put(std::min(count, 138) - 11, 7);
        for (; count > 0; --count)
            Length(0);
        return *this;
    }

  private:
    // Bits fill each byte from its lowest position, and a new zero byte is added only when the
    // previous one is full. Unused high bits of the last byte therefore stay 0.
    void Bit(std::uint32_t bit) {
        if (count_ % 8 == 0) text_ += '\0';
        text_.back() = static_cast<char>(text_.back() | (bit << (count_ % 8)));
        ++count_;
    }
    std::string text_;
    int count_ = 0;
    // Code and length by symbol, replaced by each DynamicHeader call.
    std::map<int, std::pair<int, int>> codes_;
};

// Fixed codes: literal 0x61 is 8 bits from 0x30, length 257 (3 bytes) 7 bits of 1, length symbol 286
// 8 bits from 0xc0; distance codes are 5 bits.
Bits Fixed() {
    // Opens a final block of type 1. Followed by 'a', Code(1, 7) and Code(1, 5), it asks for three
    // bytes from distance 2 when just one has been written.
    return Bits().Put(1, 1).Put(1, 2);
}

TEST(Deflate, RefusesEveryMalformedStreamWithItsProblem) {
    // A valid stream that several cases then spoil. The case that sets the top bit of its last
    // byte needs that bit to be padding.
    const std::string tenAs = Deflate::Compress("aaaaaaaaaa");
    // In the last case the unassigned one-bit code is followed by fourteen zero bits. That makes
    // fifteen, the longest code the format has, so a lack of data cannot be the reason for
    // refusing it.
    const struct {
        const char* name;
        // Literals holding zero bytes need their length given, or the string would end at the
        // first zero. A stored block's check is the complement of its length: 05 00 goes with fa
        // ff.
        std::string stream;
        std::size_t maxBytes;
        const char* problem;
        // zlib leaves the last two to its caller: it stops at the end of the stream and at a full buffer.
        bool zlibRefuses = true;
    } cases[] = {
        {"no bytes at all", "", 100, "the data ends inside a block"},
        {"a block of type 3", Bits().Put(1, 1).Put(3, 2).Text(), 100,
         "a block of a type the format does not have"},
        {"a stored length against its check",
         Bits().Put(1, 1).Put(0, 2).Bytes({"\x05\x00\x00\x00", 4}).Text(), 100,
         "a stored block's length does not match its check"},
        {"a stored block cut short",
         Bits().Put(1, 1).Put(0, 2).Bytes(std::string("\x05\x00\xfa\xff", 4) + "ab").Text(), 100,
         "the data ends inside a block"},
        {"a block that is not the last, and nothing after it",
         Bits().Put(0, 1).Put(0, 2).Bytes({"\0\0\xff\xff", 4}).Text(), 100, "the data ends inside a block"},
        {"a match before the first byte", Fixed().Code(0x30 + 'a', 8).Code(1, 7).Code(1, 5).Text(), 100,
         "a match refers back before the start of the data"},
        {"length symbol 286", Fixed().Code(0xc0 + 6, 8).Text(), 100,
         "a length code the format does not have"},
        {"distance symbol 30", Fixed().Code(0x30 + 'a', 8).Code(1, 7).Code(30, 5).Text(), 100,
         "a distance code the format does not have"},
        {"more output than allowed", tenAs, 9, "the data is larger than 9 bytes", false},
        {"a byte after the final block", tenAs + "x", 100, "there are bytes after the final block", false},
        {"a bit set after the final block",
         std::string(tenAs).replace(tenAs.size() - 1, 1, 1, static_cast<char>(tenAs.back() | 0x80)), 100,
         "the last byte has bits set after the final block", false},
        {"287 literal/length codes", Bits().Put(1, 1).Put(2, 2).Put(30, 5).Put(0, 5).Put(0, 4).Text(), 100,
         "a block with more length or distance codes than the format has"},
        {"four code-length codes of one bit",
         Bits().DynamicHeader(257, 1, {{16, 1}, {17, 1}, {18, 1}, {0, 1}}).Text(), 100,
         "the code-length code has more codes than its lengths allow"},
        {"one code-length code", Bits().DynamicHeader(257, 1, {{0, 1}}).Text(), 100,
         "the code-length code is incomplete"},
        {"a repeat before any length",
         Bits().DynamicHeader(257, 1, {{0, 1}, {16, 1}}).Length(16).Put(0, 2).Text(), 100,
         "a block repeats a code length before the first"},
        {"zeros past the last length",
         Bits().DynamicHeader(257, 1, {{0, 1}, {18, 1}}).Zeros(138).Zeros(138).Text(), 100,
         "a block repeats code lengths past their end"},
        {"no end-of-block code", Bits().DynamicHeader(257, 1, {{0, 1}, {18, 1}}).Zeros(258).Text(), 100,
         "a block without an end-of-block code"},
        {"two literal codes of two bits",
         // 'a' and the end of block of two bits each, no distance code
         Bits()
             .DynamicHeader(257, 1, {{0, 2}, {2, 2}, {17, 2}, {18, 2}})
             .Zeros(97)
             .Length(2)
             .Zeros(158)
             .Length(2)
             .Length(0)
             .Text(),
         100, "the literal/length code is incomplete"},
        {"a code outside a one-code table",
         // the end of block alone, of one bit; then the other one-bit code
         Bits()
             .DynamicHeader(257, 1, {{0, 2}, {1, 2}, {17, 2}, {18, 2}})
             .Zeros(256)
             .Length(1)
             .Length(0)
             .Code(1, 1)
             .Put(0, 14)
             .Text(),
         100, "a code that is not in the block's table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Deflate::Inflated result = Deflate::Inflate(c.stream, c.maxBytes);
        EXPECT_EQ(result.problem, c.problem);
        // Output decoded before the problem was found must not be handed back.
        EXPECT_TRUE(result.bytes.empty());
        if (c.zlibRefuses) {
            EXPECT_EQ(ZlibInflate(c.stream, c.maxBytes), "<error>") << "zlib refuses it too";
        }
    }
}

// Tries every proper prefix, from the empty one to the one lacking just the last byte. Which
// problem is reported is left open.
TEST(Deflate, EveryCutOfAStreamIsRefused) {
    const std::string data = ReadFile(std::filesystem::path(ORRERY_ASSETS_DIR) / "levels" / "level3.json");
    const std::string stream = Deflate::Compress(data);
    for (std::size_t size = 0; size < stream.size(); ++size)
        EXPECT_FALSE(Deflate::Inflate(stream.substr(0, size), data.size()).Ok())
            << "cut to " << size << " bytes";
}

TEST(Crc32, IsTheChecksumZlibComputes) {
    // The well-known check value for this CRC.
    EXPECT_EQ(Crc32::Of("123456789"), 0xcbf43926u);
    EXPECT_EQ(Crc32::Of(""), 0u);
    const std::string noise = Noise(5000, 11);
    EXPECT_EQ(Crc32::Of(noise),
              crc32(0, reinterpret_cast<const Bytef*>(noise.data()), static_cast<uInt>(noise.size())));
}

TEST(Base64Url, RoundTripsEveryLengthAndReadsEachTextOneWayOnly) {
    const std::string noise = Noise(300, 5);
    // Sizes 0 to 39 cover all three remainders modulo 3, which decide how the last group is
    // written.
    for (std::size_t size = 0; size < 40; ++size) {
        const std::string bytes = noise.substr(0, size);
        const std::string text = Base64Url::Encode(bytes);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        // This is 4/3 of the size rounded up, as there is no padding: 1, 2 and 3 bytes give 2, 3
        // and 4 characters.
        EXPECT_EQ(text.size(), (size * 4 + 2) / 3);
        EXPECT_EQ(Base64Url::Decode(text), bytes);
    }
    // The bits split into 62, 63 and, filled up with two zeros, 60. The first two are the
    // characters that differ from ordinary Base64.
    EXPECT_EQ(Base64Url::Encode("\xfb\xff"), "-_8");
    // A lone leftover character carries six bits, too few for a byte. "AF" and "AAB" have non-zero
    // bits left over; ignoring those would make them read the same as "AA" and "AAA".
    const char* refused[] = {"A", "ABCDE", "AB=", "AB+C", "AB/C", "AB C", "AB\nC", "AF", "AAB"};
    for (const char* text : refused)
        EXPECT_EQ(Base64Url::Decode(text), std::nullopt) << text;
}

}  // namespace
