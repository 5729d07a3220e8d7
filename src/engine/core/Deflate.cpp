// Deflate: the format's tables, then the encoder (matches, code lengths, blocks), then the decoder.

#include "engine/core/Deflate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace Orrery::Engine {

namespace {

constexpr int MaxBits = 15;           // longest literal/length or distance code
constexpr int MaxCodeLengthBits = 7;  // longest code of the code-length alphabet
constexpr int LiteralCodes = 286;     // 0-255 bytes, 256 the end of a block, 257-285 lengths
constexpr int DistanceCodes = 30;
constexpr int CodeLengthCodes = 19;
constexpr int EndOfBlock = 256;
constexpr int MinMatch = 3;
constexpr int MaxMatch = 258;
constexpr int Window = 32768;
constexpr std::size_t MaxStored = 65535;

constexpr std::uint16_t LengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t DistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                            33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block sends the lengths of the code-length alphabet.
constexpr std::uint8_t CodeLengthOrder[CodeLengthCodes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

/// The lengths of the fixed codes (literal/length 0-287, then distance 0-29).
std::array<std::uint8_t, 288> FixedLiteralLengths() {
    std::array<std::uint8_t, 288> lengths{};
    for (int i = 0; i < 288; ++i)
        lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    return lengths;
}

// ---------------------------------------------------------------------------------------------------
// The encoder

/// A literal byte (distance 0, the byte in `length`) or a match of `length` bytes `distance` back.
struct Token {
    std::uint16_t length = 0;
    std::uint16_t distance = 0;
};

int LengthCode(int length) {
    int code = 28;
    while (LengthBase[code] > length)
        --code;
    return code;
}

int DistanceCode(int distance) {
    int code = 29;
    while (DistanceBase[code] > distance)
        --code;
    return code;
}

/// Earlier places of every three bytes, in hash chains over the window.
class Matcher {
  public:
    explicit Matcher(std::string_view data)
        : data_(data), head_(std::size_t{1} << HashBits, -1), prev_(data.size(), -1) {}

    void Insert(std::size_t at) {
        if (at + MinMatch > data_.size()) return;
        const std::uint32_t h = Hash(at);
        prev_[at] = head_[h];
        head_[h] = static_cast<std::int32_t>(at);
    }

    /// The longest match for the bytes at `at` among the places inserted before it, looking through at
    /// most `chain` of them; length 0 when none is worth sending.
    Token Longest(std::size_t at, int chain) const {
        Token best;
        if (at + MinMatch > data_.size()) return best;
        const std::size_t most = std::min<std::size_t>(MaxMatch, data_.size() - at);
        std::size_t bestLength = MinMatch - 1;
        for (std::int32_t place = head_[Hash(at)]; place >= 0 && chain-- > 0; place = prev_[place]) {
            const std::size_t from = static_cast<std::size_t>(place);
            if (at - from > static_cast<std::size_t>(Window)) break;
            if (data_[from + bestLength] != data_[at + bestLength]) continue;
            std::size_t length = 0;
            while (length < most && data_[from + length] == data_[at + length])
                ++length;
            if (length > bestLength) {
                bestLength = length;
                best = {static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(at - from)};
                if (length == most) break;
            }
        }
        // Three bytes far back cost more as a match than as literals.
        if (best.length == MinMatch && best.distance > FarForThree) return {};
        return best;
    }

  private:
    static constexpr int HashBits = 15;
    static constexpr int FarForThree = 4096;

    std::uint32_t Hash(std::size_t at) const {
        const auto byte = [&](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(data_[i]));
        };
        return ((byte(at) << 10) ^ (byte(at + 1) << 5) ^ byte(at + 2)) & ((1u << HashBits) - 1);
    }

    std::string_view data_;
    std::vector<std::int32_t> head_;
    std::vector<std::int32_t> prev_;
};

// How hard the matcher looks: places tried per match, and fewer once a match is good.
constexpr int ChainLength = 1024;
constexpr int GoodMatch = 32;

/// The data as literals and matches, each match taken only when the next byte does not start a longer
/// one.
std::vector<Token> Tokens(std::string_view data) {
    std::vector<Token> tokens;
    Matcher matcher(data);
    const auto literal = [&](std::size_t at) { tokens.push_back({static_cast<unsigned char>(data[at]), 0}); };
    std::size_t at = 0;
    Token current = matcher.Longest(at, ChainLength);
    matcher.Insert(at);
    while (at < data.size()) {
        if (current.length == 0) {
            literal(at++);
            current = matcher.Longest(at, ChainLength);
            matcher.Insert(at);
            continue;
        }
        if (current.length < MaxMatch && at + 1 < data.size()) {
            const Token next =
                matcher.Longest(at + 1, current.length >= GoodMatch ? ChainLength / 4 : ChainLength);
            if (next.length > current.length) {
                literal(at++);
                matcher.Insert(at);
                current = next;
                continue;
            }
        }
        tokens.push_back(current);
        for (std::size_t i = at + 1; i < at + current.length; ++i)
            matcher.Insert(i);
        at += current.length;
        current = matcher.Longest(at, ChainLength);
        matcher.Insert(at);
    }
    return tokens;
}

/// Code lengths of at most `maxBits` for symbols of these frequencies: a Huffman code, with codes
/// too long moved up the tree until they fit. Every code with a symbol has at least two, so it is
/// complete (some decoders refuse a code of one symbol).
std::vector<std::uint8_t> CodeLengths(const std::vector<std::uint32_t>& frequencies, int maxBits) {
    const std::size_t count = frequencies.size();
    std::vector<std::uint8_t> lengths(count, 0);
    std::vector<std::uint32_t> symbols;
    for (std::uint32_t s = 0; s < count; ++s)
        if (frequencies[s] > 0) symbols.push_back(s);
    if (symbols.empty()) return lengths;
    if (symbols.size() == 1) {
        lengths[symbols[0]] = 1;
        lengths[symbols[0] == 0 ? 1 : 0] = 1;
        return lengths;
    }
    std::stable_sort(symbols.begin(), symbols.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return frequencies[a] < frequencies[b]; });

    // The tree by the two-queue method: leaves in frequency order, inner nodes in the order they are made;
    // ties go to the leaf, so the tree is the same in every build.
    const std::size_t leaves = symbols.size();
    std::vector<std::uint64_t> weight(2 * leaves - 1);
    std::vector<std::size_t> parent(2 * leaves - 1, 0);
    for (std::size_t i = 0; i < leaves; ++i)
        weight[i] = frequencies[symbols[i]];
    std::size_t nextLeaf = 0, nextInner = leaves;
    for (std::size_t made = leaves; made < 2 * leaves - 1; ++made) {
        std::size_t pick[2];
        for (std::size_t& p : pick)
            p = nextLeaf < leaves && (nextInner >= made || weight[nextLeaf] <= weight[nextInner])
                    ? nextLeaf++
                    : nextInner++;
        weight[made] = weight[pick[0]] + weight[pick[1]];
        parent[pick[0]] = parent[pick[1]] = made;
    }
    std::vector<int> depth(2 * leaves - 1, 0);
    std::array<std::size_t, 64> perLength{};
    for (std::size_t i = 2 * leaves - 1; i-- > 0;) {
        if (i != 2 * leaves - 2) depth[i] = depth[parent[i]] + 1;
        if (i < leaves) ++perLength[std::min(depth[i], 63)];
    }

    // Lengths past the limit: each move of a code at the limit up into a shorter code's place keeps the
    // number of codes and brings the code nearer to complete, until it is.
    for (int length = maxBits + 1; length < 64; ++length) {
        perLength[maxBits] += perLength[length];
        perLength[length] = 0;
    }
    std::uint64_t total = 0;
    for (int length = 1; length <= maxBits; ++length)
        total += std::uint64_t{perLength[length]} << (maxBits - length);
    while (total > (std::uint64_t{1} << maxBits)) {
        --perLength[maxBits];
        for (int length = maxBits - 1; length > 0; --length)
            if (perLength[length] > 0) {
                --perLength[length];
                perLength[length + 1] += 2;
                break;
            }
        --total;
    }
    // The longest codes to the rarest symbols.
    std::size_t next = 0;
    for (int length = maxBits; length > 0; --length)
        for (std::size_t k = 0; k < perLength[length]; ++k)
            lengths[symbols[next++]] = static_cast<std::uint8_t>(length);
    return lengths;
}

/// The canonical codes of these lengths, bit-reversed: the format sends a code's first bit first.
std::vector<std::uint16_t> CodesOf(const std::uint8_t* lengths, std::size_t count) {
    std::array<std::uint16_t, MaxBits + 2> next{};
    std::array<std::uint16_t, MaxBits + 1> perLength{};
    for (std::size_t s = 0; s < count; ++s)
        ++perLength[lengths[s]];
    perLength[0] = 0;
    std::uint16_t code = 0;
    for (int length = 1; length <= MaxBits; ++length) {
        code = static_cast<std::uint16_t>((code + perLength[length - 1]) << 1);
        next[length] = code;
    }
    std::vector<std::uint16_t> codes(count, 0);
    for (std::size_t s = 0; s < count; ++s) {
        const int length = lengths[s];
        if (length == 0) continue;
        std::uint16_t c = next[length]++, reversed = 0;
        for (int b = 0; b < length; ++b, c >>= 1)
            reversed = static_cast<std::uint16_t>((reversed << 1) | (c & 1));
        codes[s] = reversed;
    }
    return codes;
}

class BitWriter {
  public:
    void Put(std::uint32_t bits, int count) {
        buffer_ |= std::uint64_t{bits} << count_;
        count_ += count;
        while (count_ >= 8) {
            out_.push_back(static_cast<char>(buffer_ & 0xff));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    void AlignToByte() {
        if (count_ > 0) Put(0, 8 - count_);
    }
    std::string Take() {
        AlignToByte();
        return std::move(out_);
    }

  private:
    std::string out_;
    std::uint64_t buffer_ = 0;
    int count_ = 0;
};

/// One code-length symbol of a dynamic block's header, with its repeat count.
struct LengthSymbol {
    std::uint8_t symbol = 0;
    std::uint8_t extra = 0;
};

/// The lengths as the code-length alphabet sends them: 16 repeats the last length 3-6 times, 17 and 18
/// send 3-10 and 11-138 zeros.
std::vector<LengthSymbol> RunLengths(const std::vector<std::uint8_t>& lengths) {
    std::vector<LengthSymbol> out;
    for (std::size_t i = 0; i < lengths.size();) {
        const std::uint8_t value = lengths[i];
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == value)
            ++run;
        i += run;
        if (value == 0) {
            for (; run >= 11; run -= std::min<std::size_t>(run, 138))
                out.push_back({18, static_cast<std::uint8_t>(std::min<std::size_t>(run, 138) - 11)});
            if (run >= 3) {
                out.push_back({17, static_cast<std::uint8_t>(run - 3)});
                run = 0;
            }
        } else {
            out.push_back({value, 0});
            --run;
            for (; run >= 3; run -= std::min<std::size_t>(run, 6))
                out.push_back({16, static_cast<std::uint8_t>(std::min<std::size_t>(run, 6) - 3)});
        }
        for (; run > 0; --run)
            out.push_back({value, 0});
    }
    return out;
}

int ExtraBitsOfLengthSymbol(int symbol) {
    return symbol == 16 ? 2 : symbol == 17 ? 3 : symbol == 18 ? 7 : 0;
}

/// The bits the tokens take with these code lengths, end of block included.
std::uint64_t DataBits(const std::vector<Token>& tokens, std::size_t first, std::size_t last,
                       const std::uint8_t* literal, const std::uint8_t* distance) {
    std::uint64_t bits = literal[EndOfBlock];
    for (std::size_t i = first; i < last; ++i) {
        const Token& t = tokens[i];
        if (t.distance == 0) {
            bits += literal[t.length];
        } else {
            const int l = LengthCode(t.length), d = DistanceCode(t.distance);
            bits += literal[257 + l] + LengthExtra[l] + distance[d] + DistanceExtra[d];
        }
    }
    return bits;
}

void PutTokens(BitWriter& out, const std::vector<Token>& tokens, std::size_t first, std::size_t last,
               const std::uint8_t* literalLengths, const std::vector<std::uint16_t>& literalCodes,
               const std::uint8_t* distanceLengths, const std::vector<std::uint16_t>& distanceCodes) {
    for (std::size_t i = first; i < last; ++i) {
        const Token& t = tokens[i];
        if (t.distance == 0) {
            out.Put(literalCodes[t.length], literalLengths[t.length]);
            continue;
        }
        const int l = LengthCode(t.length), d = DistanceCode(t.distance);
        out.Put(literalCodes[257 + l], literalLengths[257 + l]);
        out.Put(t.length - LengthBase[l], LengthExtra[l]);
        out.Put(distanceCodes[d], distanceLengths[d]);
        out.Put(t.distance - DistanceBase[d], DistanceExtra[d]);
    }
    out.Put(literalCodes[EndOfBlock], literalLengths[EndOfBlock]);
}

/// Writes tokens [first, last), which stand for `raw`, as the shortest of the three kinds of block.
void PutBlock(BitWriter& out, const std::vector<Token>& tokens, std::size_t first, std::size_t last,
              std::string_view raw, bool final) {
    std::vector<std::uint32_t> literalCount(LiteralCodes, 0), distanceCount(DistanceCodes, 0);
    literalCount[EndOfBlock] = 1;
    for (std::size_t i = first; i < last; ++i) {
        const Token& t = tokens[i];
        if (t.distance == 0) {
            ++literalCount[t.length];
        } else {
            ++literalCount[257 + LengthCode(t.length)];
            ++distanceCount[DistanceCode(t.distance)];
        }
    }
    const std::vector<std::uint8_t> literal = CodeLengths(literalCount, MaxBits);
    std::vector<std::uint8_t> distance = CodeLengths(distanceCount, MaxBits);
    if (std::all_of(distance.begin(), distance.end(), [](std::uint8_t l) { return l == 0; }))
        distance[0] = distance[1] = 1;  // a block without matches still sends a distance code

    std::size_t literals = LiteralCodes, distances = DistanceCodes;
    while (literals > 257 && literal[literals - 1] == 0)
        --literals;
    while (distances > 1 && distance[distances - 1] == 0)
        --distances;
    std::vector<std::uint8_t> all(literal.begin(), literal.begin() + static_cast<std::ptrdiff_t>(literals));
    all.insert(all.end(), distance.begin(), distance.begin() + static_cast<std::ptrdiff_t>(distances));
    const std::vector<LengthSymbol> runs = RunLengths(all);
    std::vector<std::uint32_t> runCount(CodeLengthCodes, 0);
    for (const LengthSymbol& r : runs)
        ++runCount[r.symbol];
    const std::vector<std::uint8_t> lengthLengths = CodeLengths(runCount, MaxCodeLengthBits);
    int sent = CodeLengthCodes;
    while (sent > 4 && lengthLengths[CodeLengthOrder[sent - 1]] == 0)
        --sent;

    std::uint64_t dynamicBits = 5 + 5 + 4 + 3 * static_cast<std::uint64_t>(sent);
    for (const LengthSymbol& r : runs)
        dynamicBits += lengthLengths[r.symbol] + ExtraBitsOfLengthSymbol(r.symbol);
    dynamicBits += DataBits(tokens, first, last, literal.data(), distance.data());
    static const std::array<std::uint8_t, 288> fixedLiteral = FixedLiteralLengths();
    static const std::array<std::uint8_t, 30> fixedDistance = [] {
        std::array<std::uint8_t, 30> lengths{};
        lengths.fill(5);
        return lengths;
    }();
    const std::uint64_t fixedBits = DataBits(tokens, first, last, fixedLiteral.data(), fixedDistance.data());
    // A stored block costs its bytes, with a header and padding (at most 40 bits) for every 65535.
    const std::uint64_t storedBits = 8 * std::uint64_t{raw.size()} + 40 * (raw.size() / MaxStored + 1);

    if (storedBits < dynamicBits && storedBits < fixedBits) {
        std::size_t done = 0;
        do {
            const std::size_t part = std::min(MaxStored, raw.size() - done);
            const bool lastPart = done + part == raw.size();
            out.Put(final && lastPart ? 1 : 0, 1);
            out.Put(0, 2);
            out.AlignToByte();
            out.Put(static_cast<std::uint32_t>(part), 16);
            out.Put(static_cast<std::uint32_t>(~part & 0xffff), 16);
            for (std::size_t i = 0; i < part; ++i)
                out.Put(static_cast<unsigned char>(raw[done + i]), 8);
            done += part;
        } while (done < raw.size());
        return;
    }
    out.Put(final ? 1 : 0, 1);
    if (fixedBits <= dynamicBits) {
        out.Put(1, 2);
        static const std::vector<std::uint16_t> literalCodes =
            CodesOf(fixedLiteral.data(), fixedLiteral.size());
        static const std::vector<std::uint16_t> distanceCodes =
            CodesOf(fixedDistance.data(), fixedDistance.size());
        PutTokens(out, tokens, first, last, fixedLiteral.data(), literalCodes, fixedDistance.data(),
                  distanceCodes);
        return;
    }
    out.Put(2, 2);
    out.Put(static_cast<std::uint32_t>(literals - 257), 5);
    out.Put(static_cast<std::uint32_t>(distances - 1), 5);
    out.Put(static_cast<std::uint32_t>(sent - 4), 4);
    for (int i = 0; i < sent; ++i)
        out.Put(lengthLengths[CodeLengthOrder[i]], 3);
    const std::vector<std::uint16_t> lengthCodes = CodesOf(lengthLengths.data(), lengthLengths.size());
    for (const LengthSymbol& r : runs) {
        out.Put(lengthCodes[r.symbol], lengthLengths[r.symbol]);
        out.Put(r.extra, ExtraBitsOfLengthSymbol(r.symbol));
    }
    PutTokens(out, tokens, first, last, literal.data(), CodesOf(literal.data(), literal.size()),
              distance.data(), CodesOf(distance.data(), distance.size()));
}

// Symbols per block: each block gets codes fitted to its own part of the data.
constexpr std::size_t BlockTokens = 16384;

// ---------------------------------------------------------------------------------------------------
// The decoder

struct Bad {
    std::string problem;
};

/// A canonical code as the decoder reads it: how many codes each length has, and the symbols in code
/// order.
struct Huffman {
    std::array<std::uint16_t, MaxBits + 1> perLength{};
    std::array<std::uint16_t, 288> symbols{};
};

/// Which codes that use fewer codes than their lengths allow are valid: none for the code-length
/// alphabet; a single code of one bit for literals; that, or no code at all (a block of literals only),
/// for distances.
enum class Partial { Never, OneCode, OneCodeOrNone };

Huffman Build(const std::uint8_t* lengths, int count, const char* what, Partial partial) {
    Huffman h;
    for (int s = 0; s < count; ++s)
        ++h.perLength[lengths[s]];
    int left = 1;
    for (int length = 1; length <= MaxBits; ++length) {
        left = left * 2 - h.perLength[length];
        if (left < 0) throw Bad{std::string("the ") + what + " code has more codes than its lengths allow"};
    }
    const int used = count - h.perLength[0];
    const bool oneCode = used == 1 && h.perLength[1] == 1;
    if (left > 0 && !(partial != Partial::Never && oneCode) &&
        !(partial == Partial::OneCodeOrNone && used == 0))
        throw Bad{std::string("the ") + what + " code is incomplete"};
    std::array<std::uint16_t, MaxBits + 2> offset{};
    for (int length = 1; length <= MaxBits; ++length)
        offset[length + 1] = offset[length] + h.perLength[length];
    for (int s = 0; s < count; ++s)
        if (lengths[s] != 0) h.symbols[offset[lengths[s]]++] = static_cast<std::uint16_t>(s);
    return h;
}

class Inflater {
  public:
    Inflater(std::string_view in, std::size_t maxBytes) : in_(in), maxBytes_(maxBytes) {}

    std::string Run() {
        bool final = false;
        do {
            final = Bits(1) == 1;
            switch (Bits(2)) {
                case 0:
                    Stored();
                    break;
                case 1:
                    Codes(FixedCodes().literal, FixedCodes().distance);
                    break;
                case 2:
                    Dynamic();
                    break;
                default:
                    throw Bad{"a block of a type the format does not have"};
            }
        } while (!final);
        if (at_ < in_.size()) throw Bad{"there are bytes after the final block"};
        // The bits that fill the last byte are zero, so that a stream has one way of being written.
        if (buffer_ != 0) throw Bad{"the last byte has bits set after the final block"};
        return std::move(out_);
    }

  private:
    struct Fixed {
        Huffman literal, distance;
    };
    static const Fixed& FixedCodes() {
        static const Fixed fixed = [] {
            const std::array<std::uint8_t, 288> literal = FixedLiteralLengths();
            // 32 distance codes of 5 bits, of which the last two are never valid.
            std::array<std::uint8_t, 32> distance{};
            distance.fill(5);
            return Fixed{Build(literal.data(), 288, "fixed", Partial::Never),
                         Build(distance.data(), 32, "fixed", Partial::Never)};
        }();
        return fixed;
    }

    std::uint32_t Bits(int count) {
        while (count_ < count) {
            if (at_ >= in_.size()) throw Bad{"the data ends inside a block"};
            buffer_ |= static_cast<std::uint32_t>(static_cast<unsigned char>(in_[at_++])) << count_;
            count_ += 8;
        }
        const std::uint32_t value = buffer_ & ((1u << count) - 1);
        buffer_ >>= count;
        count_ -= count;
        return value;
    }

    int Decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int length = 1; length <= MaxBits; ++length) {
            code |= static_cast<int>(Bits(1));
            const int count = h.perLength[length];
            if (code - first < count) return h.symbols[index + code - first];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        throw Bad{"a code that is not in the block's table"};
    }

    void Grow(std::size_t bytes) const {
        if (bytes > maxBytes_ - out_.size())
            throw Bad{"the data is larger than " + std::to_string(maxBytes_) + " bytes"};
    }

    void Stored() {
        buffer_ = 0;
        count_ = 0;
        if (in_.size() - at_ < 4) throw Bad{"the data ends inside a block"};
        const auto byte = [&](std::size_t i) {
            return static_cast<unsigned>(static_cast<unsigned char>(in_[i]));
        };
        const unsigned length = byte(at_) | byte(at_ + 1) << 8;
        const unsigned check = byte(at_ + 2) | byte(at_ + 3) << 8;
        at_ += 4;
        if (length != (~check & 0xffff)) throw Bad{"a stored block's length does not match its check"};
        if (in_.size() - at_ < length) throw Bad{"the data ends inside a block"};
        Grow(length);
        out_.append(in_.substr(at_, length));
        at_ += length;
    }

    void Dynamic() {
        const int literals = static_cast<int>(Bits(5)) + 257;
        const int distances = static_cast<int>(Bits(5)) + 1;
        const int sent = static_cast<int>(Bits(4)) + 4;
        if (literals > LiteralCodes || distances > DistanceCodes)
            throw Bad{"a block with more length or distance codes than the format has"};
        std::array<std::uint8_t, CodeLengthCodes> lengthLengths{};
        for (int i = 0; i < sent; ++i)
            lengthLengths[CodeLengthOrder[i]] = static_cast<std::uint8_t>(Bits(3));
        const Huffman lengthCode =
            Build(lengthLengths.data(), CodeLengthCodes, "code-length", Partial::Never);
        std::array<std::uint8_t, LiteralCodes + DistanceCodes> lengths{};
        for (int i = 0; i < literals + distances;) {
            const int symbol = Decode(lengthCode);
            if (symbol < 16) {
                lengths[i++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint8_t value = 0;
            int repeat = 0;
            if (symbol == 16) {
                if (i == 0) throw Bad{"a block repeats a code length before the first"};
                value = lengths[i - 1];
                repeat = 3 + static_cast<int>(Bits(2));
            } else {
                repeat = symbol == 17 ? 3 + static_cast<int>(Bits(3)) : 11 + static_cast<int>(Bits(7));
            }
            if (i + repeat > literals + distances) throw Bad{"a block repeats code lengths past their end"};
            while (repeat-- > 0)
                lengths[i++] = value;
        }
        if (lengths[EndOfBlock] == 0) throw Bad{"a block without an end-of-block code"};
        const Huffman literal = Build(lengths.data(), literals, "literal/length", Partial::OneCode);
        const Huffman distance =
            Build(lengths.data() + literals, distances, "distance", Partial::OneCodeOrNone);
        Codes(literal, distance);
    }

    void Codes(const Huffman& literal, const Huffman& distance) {
        for (;;) {
            int symbol = Decode(literal);
            if (symbol < 256) {
                Grow(1);
                out_.push_back(static_cast<char>(symbol));
                continue;
            }
            if (symbol == EndOfBlock) return;
            symbol -= 257;
            if (symbol >= 29) throw Bad{"a length code the format does not have"};
            const std::size_t length = LengthBase[symbol] + Bits(LengthExtra[symbol]);
            const int d = Decode(distance);
            if (d >= DistanceCodes) throw Bad{"a distance code the format does not have"};
            const std::size_t back = DistanceBase[d] + Bits(DistanceExtra[d]);
            if (back > out_.size()) throw Bad{"a match refers back before the start of the data"};
            Grow(length);
            // Byte by byte: a match may overlap the bytes it makes.
            for (std::size_t i = 0; i < length; ++i)
                out_.push_back(out_[out_.size() - back]);
        }
    }

    std::string_view in_;
    std::size_t at_ = 0;
    std::uint32_t buffer_ = 0;
    int count_ = 0;
    std::size_t maxBytes_;
    std::string out_;
};

}  // namespace

std::string Deflate::Compress(std::string_view data) {
    const std::vector<Token> tokens = Tokens(data);
    BitWriter out;
    std::size_t rawAt = 0;
    std::size_t first = 0;
    do {
        const std::size_t last = std::min(tokens.size(), first + BlockTokens);
        std::size_t rawBytes = 0;
        for (std::size_t i = first; i < last; ++i)
            rawBytes += tokens[i].distance == 0 ? 1 : tokens[i].length;
        PutBlock(out, tokens, first, last, data.substr(rawAt, rawBytes), last == tokens.size());
        rawAt += rawBytes;
        first = last;
    } while (first < tokens.size());
    return out.Take();
}

Deflate::Inflated Deflate::Inflate(std::string_view stream, std::size_t maxBytes) {
    try {
        return {Inflater(stream, maxBytes).Run(), {}};
    } catch (const Bad& bad) {
        return {{}, bad.problem};
    }
}

}  // namespace Orrery::Engine
