/*
 * Checks reading WAV bytes into PCM samples, wrapping them in audio clips and writing them back
 * out. Most inputs are images assembled in memory: a Fmt becomes a fmt chunk, chunks go into a
 * Riff, and Build turns that into bytes, with optional fields that replace a computed size by a
 * false one. Well-formed images are compared with the bytes they were built from; malformed ones
 * must raise a ContentError whose text names the file and the fault. The later tests use real
 * files in a temporary directory and read the writer's output back through the reader, so they
 * depend on both halves agreeing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/TempDirectory.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Errors.h"

using namespace Orrery::Engine;
using Bytes = std::vector<std::uint8_t>;

namespace {

// ---- building WAV images, well-formed or not ------------------------------------------------

void Put16(Bytes& b, std::uint32_t v) {
    // WAV numbers are stored low byte first; shifting gives that order whatever the byte order of
    // the machine.
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(Bytes& b, std::uint32_t v) {
    // The low half goes first, so 0x11223344 is written as 44 33 22 11.
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// One chunk as Build will write it. The id is copied as it stands, so it has to be four characters
// long for the image to keep its layout.
struct Chunk {
    std::string id;
    Bytes body;
    /// Size written in the chunk header when it should lie.
    std::optional<std::uint32_t> declared;
};

// The defaults describe a valid file, 16-bit mono PCM at 8 kHz, so a test names just the fields it
// wants to change.
struct Fmt {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    // Replaces the block align that FmtChunk would otherwise compute.
    std::optional<std::uint16_t> blockAlign;
    /// Sub-format of an extensible header (tag 0xFFFE).
    std::uint16_t subTag = 1;
    // Final length of the chunk body, whatever the fields above would give.
    std::optional<std::uint32_t> size;
};

Chunk FmtChunk(const Fmt& f) {
    Bytes b;
    // Bytes per frame: 2 channels of 16 bits give 2 * 2 = 4. The division is whole, so 4-bit
    // samples would give 0, which is why the ADPCM case sets its own value.
    const std::uint16_t align = f.blockAlign.value_or(static_cast<std::uint16_t>(f.channels * (f.bits / 8)));
    Put16(b, f.tag);
    Put16(b, f.channels);
    Put32(b, f.rate);
    // Unsigned arithmetic, so the 4 GHz case wraps here instead of being undefined.
    Put32(b, f.rate * align);
    Put16(b, align);
    Put16(b, f.bits);
    // The basic fields take 16 bytes; the extension adds 2 + 2 + 4 + 2 + 14 = 24, which makes the
    // 40 bytes an extensible header needs.
    if (f.tag == 0xFFFE) {
        Put16(b, 22);      // extension size
        Put16(b, f.bits);  // valid bits
        Put32(b, f.channels == 2 ? 3u : 4u);
        // The sub-format is a 16-byte identifier: these two bytes carry the sample format and the
        // 14 after them stay the same.
        Put16(b, f.subTag);
        const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), guidTail, guidTail + 14);
    }
    // Comes last so that it can cut fields already written: a size of 14 drops the bits per sample
    // and leaves everything before it whole.
    if (f.size) b.resize(*f.size);
    return {"fmt ", b, std::nullopt};
}

// The bytes follow from the length and the seed alone, so a test gets its expected samples by
// calling this again with the same arguments. They run 1, 8, 15 and so on, wrapping at 256;
// because neighbours differ, shifted or swapped bytes would show.
Chunk DataChunk(std::size_t bytes, std::uint8_t seed = 1) {
    Bytes b(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        b[i] = static_cast<std::uint8_t>(seed + i * 7);
    return {"data", b, std::nullopt};
}

struct Riff {
    std::vector<Chunk> chunks;
    // Replaces the size in the RIFF header; without it Build writes the true one.
    std::optional<std::uint32_t> riffSize;
    std::string form = "WAVE";
    std::string magic = "RIFF";
    /// Leave out the pad byte after an odd-sized last chunk.
    bool dropLastPad = false;
};

Bytes Build(const Riff& r) {
    // The form comes first in the body because the RIFF size counts it, together with the chunks,
    // but not the 8 bytes of magic and size in front.
    Bytes body(r.form.begin(), r.form.end());
    for (std::size_t i = 0; i < r.chunks.size(); ++i) {
        const Chunk& c = r.chunks[i];
        body.insert(body.end(), c.id.begin(), c.id.end());
        // The chunk's size leaves out the pad byte, even when one follows.
        Put32(body, c.declared.value_or(static_cast<std::uint32_t>(c.body.size())));
        body.insert(body.end(), c.body.begin(), c.body.end());
        const bool last = i + 1 == r.chunks.size();
        // Chunks start at even offsets, so an odd body gets a zero after it. That byte belongs to
        // the RIFF size, which is taken from the finished body below.
        if (c.body.size() % 2 == 1 && !(last && r.dropLastPad)) body.push_back(0);
    }
    Bytes out(r.magic.begin(), r.magic.end());
    Put32(out, r.riffSize.value_or(static_cast<std::uint32_t>(body.size())));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Simple(const Fmt& f, std::size_t dataBytes) {
    // The outer braces make the Riff and the inner ones its chunk list; the other members keep
    // their defaults.
    return Build({{FmtChunk(f), DataChunk(dataBytes)}});
}

/// The message of the ContentError `f` throws, or a failure.
template <class F>
std::string ContentErrorOf(F&& f) {
    // Another exception, or none, is recorded as a failure and gives an empty string, so the
    // calling test goes on to its next case.
    try {
        f();
    } catch (const ContentError& e) {
        return e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not a ContentError: " << e.what();
        return {};
    }
    ADD_FAILURE() << "no error";
    return {};
}

void WriteFile(const std::filesystem::path& file, const Bytes& bytes) {
    // Binary mode keeps the bytes as they are. The stream closes at the end of the function, so
    // the file is complete when the caller opens it.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ---- well-formed files ----------------------------------------------------------------------

struct GoodCase {
    // A layout and what must come out of it. The duration is frames divided by rate: 72000 frames
    // at 48000 Hz last 1.5 s.
    const char* what;
    Fmt fmt;
    std::size_t frames;
    double duration;
};

TEST(WavReader, ReadsEachPcmLayoutWithItsDuration) {
    const GoodCase cases[] = {
        {"8-bit mono 8 kHz", {.channels = 1, .rate = 8000, .bits = 8}, 4000, 0.5},
        {"8-bit stereo 22.05 kHz", {.channels = 2, .rate = 22050, .bits = 8}, 22050, 1.0},
        {"16-bit mono 44.1 kHz", {.channels = 1, .rate = 44100, .bits = 16}, 11025, 0.25},
        {"16-bit stereo 48 kHz", {.channels = 2, .rate = 48000, .bits = 16}, 72000, 1.5},
        {"16-bit mono 11.025 kHz", {.channels = 1, .rate = 11025, .bits = 16}, 1, 1.0 / 11025.0},
        {"extensible 16-bit stereo 96 kHz",
         {.tag = 0xFFFE, .channels = 2, .rate = 96000, .bits = 16},
         9600,
         0.1},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.what);
        // 16-bit stereo takes 4 bytes a frame, so its 72000 frames need 288000 bytes of data.
        const std::size_t frameBytes = static_cast<std::size_t>(c.fmt.channels) * (c.fmt.bits / 8);
        const Bytes file = Simple(c.fmt, c.frames * frameBytes);
        const WavData wav = WavReader::Parse(file, "good.wav");
        EXPECT_EQ(wav.format, (PcmFormat{static_cast<int>(c.fmt.rate), c.fmt.channels, c.fmt.bits}));
        // PCM data passes through unchanged, 8-bit samples included.
        EXPECT_EQ(wav.samples, DataChunk(c.frames * frameBytes).body);

        const auto clip = AudioClip::FromWav(file, "sounds/good.wav");
        EXPECT_EQ(clip->FrameCount(), static_cast<std::int64_t>(c.frames));
        EXPECT_DOUBLE_EQ(clip->Duration(), c.duration);
        EXPECT_EQ(clip->Path(), "sounds/good.wav");
    }
}

TEST(WavReader, MuLawComesOutAsSixteenBitPcm) {
    // G.711's own values: silence both ways, the loudest codes, the first steps of the first segments.
    const struct {
        std::uint8_t code;
        std::int16_t sample;
    } known[] = {{0xFF, 0},   {0x7F, 0},   {0x80, 32124}, {0x00, -32124}, {0xFE, 8},     {0x7E, -8},
                 {0xEF, 132}, {0xDF, 396}, {0xCF, 924},   {0x8F, 16764},  {0x0F, -16764}};
    Bytes codes;
    for (const auto& k : known) {
        EXPECT_EQ(WavReader::MuLawSample(k.code), k.sample) << static_cast<int>(k.code);
        // The table's codes double as the data of the file parsed below, so sample i of that file
        // must equal entry i.
        codes.push_back(k.code);
    }
    // Louder with every code from 0xFF down to 0x80, and the other half the same sound inverted.
    for (int code = 0xFF; code > 0x80; --code) {
        // Each code is compared with the next lower one, so the loop ends at 0x81, whose partner
        // is 0x80.
        const auto c = static_cast<std::uint8_t>(code);
        EXPECT_LT(WavReader::MuLawSample(c), WavReader::MuLawSample(static_cast<std::uint8_t>(c - 1)))
            << code;
        // Clearing the top bit gives the code of the opposite sign: 0xFE is 8 and 0x7E is -8.
        EXPECT_EQ(WavReader::MuLawSample(static_cast<std::uint8_t>(c & 0x7F)), -WavReader::MuLawSample(c))
            << code;
    }

    const Bytes file = Build(
        {{FmtChunk({.tag = 7, .channels = 1, .rate = 22050, .bits = 8}), {"data", codes, std::nullopt}}});
    const WavData wav = WavReader::Parse(file, "ulaw.wav");
    // The file declares 8 bits, but the format describes the decoded samples.
    EXPECT_EQ(wav.format, (PcmFormat{22050, 1, 16}));
    ASSERT_EQ(wav.samples.size(), codes.size() * 2);
    // Joins the two bytes low one first: 32124 is 0x7D7C and is stored as 7C 7D.
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(static_cast<std::int16_t>(wav.samples[2 * i] | (wav.samples[2 * i + 1] << 8)),
                  known[i].sample)
            << i;
    // 8000 bytes in two channels are 4000 frames, half a second at 8000 Hz. Dividing the file's
    // bytes by the clip's 4-byte frames would give 0.25.
    const auto clip = AudioClip::FromWav(
        Build({{FmtChunk({.tag = 7, .channels = 2, .rate = 8000, .bits = 8}), DataChunk(8000)}}),
        "stereo.wav");
    EXPECT_DOUBLE_EQ(clip->Duration(), 0.5) << "a byte per sample in the file, two in the clip";
}

TEST(WavReader, SkipsOtherChunksInAnyOrder) {
    const Chunk list{"LIST", Bytes{'I', 'N', 'F', 'O', 'x'}, std::nullopt};  // odd size: padded
    const Chunk fact{"fact", Bytes{1, 0, 0, 0}, std::nullopt};
    const Fmt fmt{.channels = 2, .rate = 16000, .bits = 16};
    struct Case {
        const char* what;
        Riff riff;
    };
    // The first two cases need the reader to step over the pad byte after the 5-byte LIST body to
    // find the next chunk. In the third, LIST ends the file with no pad, so the whole body has an
    // odd size.
    const Case cases[] = {
        {"chunks before fmt, odd-sized one padded", {{list, FmtChunk(fmt), fact, DataChunk(64)}}},
        {"data before fmt", {{DataChunk(64), list, FmtChunk(fmt)}}},
        {"missing pad byte after the last chunk",
         {{FmtChunk(fmt), DataChunk(64), list}, std::nullopt, "WAVE", "RIFF", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WavData wav = WavReader::Parse(Build(c.riff), "chunks.wav");
        EXPECT_EQ(wav.format, (PcmFormat{16000, 2, 16}));
        EXPECT_EQ(wav.samples, DataChunk(64).body);
    }
}

// ---- malformed, unsupported and hostile files -----------------------------------------------

struct BadCase {
    // The message is a fragment, looked for anywhere in the error text after the file name.
    const char* what;
    Bytes file;
    const char* message;
};

TEST(WavReader, ReportsEveryFaultNamingTheFileAndThePlace) {
    const Fmt ok{};
    // 12 bytes of header, 24 of fmt chunk and 8 + 100 of data make 144, so cutting 10 leaves the
    // 134 the message reports. The declared total includes the 8 bytes in front of what the RIFF
    // size counts.
    Bytes truncated = Simple(ok, 100);
    truncated.resize(truncated.size() - 10);
    // A fixed pattern instead of random bytes, so that a failure repeats.
    Bytes garbage(64);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);

    // The places in the messages are offsets of chunk headers. The first chunk starts at byte 12,
    // after the RIFF header and form; a 16-byte fmt chunk puts the next at 12 + 8 + 16 = 36; 4
    // bytes of data put a third at 48. Sizes such as 0xFFFFFFF0 would wrap in 32 bits when added
    // to an offset, so they also probe the bounds arithmetic. Where a fault would disturb the
    // computed block align, the case sets one itself.
    const BadCase cases[] = {
        {"empty file", {}, "too short for a WAV header (0 bytes)"},
        {"11 bytes", Bytes(11, 'R'), "too short for a WAV header (11 bytes)"},
        {"garbage", garbage, "not a WAV file (no RIFF header)"},
        {"big-endian", Build({{FmtChunk(ok), DataChunk(4)}, std::nullopt, "WAVE", "RIFX"}),
         "big-endian (RIFX)"},
        {"another RIFF form", Build({{FmtChunk(ok), DataChunk(4)}, std::nullopt, "AVI "}),
         "the RIFF form is \"AVI \""},
        {"RIFF size below the form", Build({{FmtChunk(ok), DataChunk(4)}, 2u}), "declares 2 bytes, too few"},
        {"cut off inside the data", truncated,
         "truncated: the RIFF header declares 144 bytes, the file has 134"},
        {"RIFF size of 4 GiB", Build({{FmtChunk(ok), DataChunk(4)}, 0xFFFFFFFFu}),
         "truncated: the RIFF header declares"},
        {"data chunk larger than the file", Build({{FmtChunk(ok), {"data", Bytes(8), 0xFFFFFFF0u}}}),
         "truncated: the \"data\" chunk declares 4294967280 bytes, 8 follow (at byte 36)"},
        {"short fmt chunk", Build({{FmtChunk({.size = 14}), DataChunk(4)}}),
         "the fmt chunk is 14 bytes; at least 16 are needed (at byte 12)"},
        {"IEEE float", Simple({.tag = 3, .bits = 32}, 8),
         "unsupported sample format 3 (IEEE float); only PCM (1) and mu-law (7) are read (at byte 12)"},
        {"ADPCM", Simple({.tag = 2, .bits = 4, .blockAlign = 256}, 256),
         "unsupported sample format 2 (ADPCM)"},
        {"extensible float", Simple({.tag = 0xFFFE, .bits = 32, .subTag = 3}, 8),
         "unsupported sample format 3 (IEEE float)"},
        {"short extensible fmt", Build({{FmtChunk({.tag = 0xFFFE, .size = 18}), DataChunk(4)}}),
         "the extensible fmt chunk is 18 bytes; 40 are needed"},
        {"no channels", Simple({.channels = 0, .blockAlign = 2}, 4),
         "0 channels; only mono and stereo are read"},
        {"six channels", Simple({.channels = 6}, 24), "6 channels; only mono and stereo are read"},
        {"24-bit", Simple({.bits = 24}, 6), "24 bits per sample; only 8 and 16 are read"},
        {"16-bit mu-law", Simple({.tag = 7, .bits = 16}, 8), "16 bits per mu-law sample; they are 8"},
        {"mu-law block align wrong", Simple({.tag = 7, .channels = 2, .bits = 8, .blockAlign = 4}, 8),
         "block align 4 does not match 2 channel(s) of 8 bits (expected 2)"},
        {"0 Hz", Simple({.rate = 0}, 4), "sample rate 0 Hz is outside 1000..384000"},
        {"4 GHz", Simple({.rate = 0xFFFFFFFFu}, 4), "sample rate 4294967295 Hz is outside"},
        {"block align wrong", Simple({.channels = 2, .blockAlign = 2}, 8),
         "block align 2 does not match 2 channel(s) of 16 bits (expected 4)"},
        {"no fmt chunk", Build({{DataChunk(4)}}), "no fmt chunk"},
        {"no data chunk", Build({{FmtChunk(ok)}}), "no data chunk"},
        {"two fmt chunks", Build({{FmtChunk(ok), FmtChunk(ok), DataChunk(4)}}),
         "a second fmt chunk (at byte 36)"},
        {"two data chunks", Build({{FmtChunk(ok), DataChunk(4), DataChunk(4)}}),
         "a second data chunk (at byte 48)"},
        {"empty data", Build({{FmtChunk(ok), DataChunk(0)}}), "the data chunk holds no samples (at byte 36)"},
        {"partial frame", Build({{FmtChunk({.channels = 2}), DataChunk(6)}}),
         "the data chunk holds 6 bytes, not a whole number of 4-byte frames"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = ContentErrorOf([&] { WavReader::Parse(c.file, "sounds/bad.wav"); });
        // Searching backwards from position 0 can match only at the very start, so this demands
        // the file name as a prefix.
        EXPECT_EQ(message.rfind("sounds/bad.wav: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// ---- files on disk --------------------------------------------------------------------------

TEST(AudioClipFile, LoadsAWrittenFileAndNamesTheFileInEveryFailure) {
    Orrery::Testing::TempDirectory dir;
    // 2205 samples at 22050 Hz last 0.1 s.
    const std::vector<std::int16_t> samples(2205, 1000);
    const auto good = dir.Path() / "tone.wav";
    WavWriter::Write(good, samples, 22050);
    const auto clip = AudioClip::Load(good);
    EXPECT_EQ(clip->Format(), (PcmFormat{22050, 1, 16}));
    EXPECT_DOUBLE_EQ(clip->Duration(), 0.1);
    EXPECT_EQ(clip->Path(), good.generic_string());

    const auto missing = dir.Path() / "missing.wav";
    // The whole text is compared, so the path must appear once and in the form that Path() uses.
    EXPECT_EQ(ContentErrorOf([&] { AudioClip::Load(missing); }),
              missing.generic_string() + ": audio clip file not found");
    EXPECT_EQ(ContentErrorOf([&] { AudioClip::Load(dir.Path()); }),
              dir.Path().generic_string() + ": not a regular file");

    const auto cut = dir.Path() / "cut.wav";
    Bytes bytes = WavWriter::Encode(samples, 22050);
    // 30 bytes are more than the RIFF header and form, so the complaint is about truncation and
    // not about a file too short to be a WAV.
    bytes.resize(30);
    WriteFile(cut, bytes);
    EXPECT_NE(ContentErrorOf([&] { AudioClip::Load(cut); }).find(cut.generic_string() + ": truncated"),
              std::string::npos);

    if (::geteuid() != 0) {  // the superuser reads everything
        // With no permission bits the file is there but cannot be opened, which must read
        // differently from a missing one.
        const auto locked = dir.Path() / "locked.wav";
        WavWriter::Write(locked, samples, 22050);
        ::chmod(locked.c_str(), 0);
        EXPECT_EQ(ContentErrorOf([&] { AudioClip::Load(locked); }),
                  locked.generic_string() + ": cannot open: Permission denied");
    }
}

TEST(AudioClipFile, RegistersTheWavLoader) {
    std::vector<std::string> extensions;
    AssetFileLoader loader = nullptr;
    // The lambda plays the part of the registry: it notes the extension and type and keeps the
    // loader, so the test can call it directly.
    RegisterAudioAssetLoaders([&](std::string_view extension, const TypeInfo& type, AssetFileLoader load) {
        extensions.emplace_back(extension);
        EXPECT_EQ(&type, &AudioClip::StaticType());
        loader = load;
    });
    // Must hold before the loader is called: with no registration it would still be null.
    ASSERT_EQ(extensions, std::vector<std::string>{".wav"});
    Orrery::Testing::TempDirectory dir;
    const std::vector<std::int16_t> samples(800, 0);
    WavWriter::Write(dir.Path() / "a.wav", samples, 8000);
    const auto asset = loader(dir.Path() / "a.wav");
    // Stops the test if the loader made another type, which the static_cast below relies on.
    ASSERT_NE(dynamic_cast<AudioClip*>(asset.get()), nullptr);
    EXPECT_DOUBLE_EQ(static_cast<AudioClip&>(*asset).Duration(), 0.1);
}

// ---- the writer -----------------------------------------------------------------------------

TEST(WavWriter, WritesMono16BitThatReadsBack) {
    // Includes both ends of the 16-bit range and -1, whose bytes are all ones, to catch mistakes
    // in sign or byte order.
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 1234};
    const WavData wav = WavReader::Parse(WavWriter::Encode(samples, 44100), "w.wav");
    EXPECT_EQ(wav.format, (PcmFormat{44100, 1, 16}));
    ASSERT_EQ(wav.samples.size(), samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(static_cast<std::int16_t>(wav.samples[2 * i] | (wav.samples[2 * i + 1] << 8)), samples[i]);

    // Floats are scaled to full range, clamped, and NaN is silence.
    const std::vector<float> floats{0.0f, 1.0f, -1.0f, 2.0f, -5.0f, 0.5f, std::nanf("")};
    // The scale is 32767, so -1.0 gives -32767 and not -32768. 0.5 gives 16383.5, which rounds to
    // 16384; 2.0 and -5.0 are clamped to the ends first.
    const std::vector<std::int16_t> expected{0, 32767, -32767, 32767, -32767, 16384, 0};
    const WavData f = WavReader::Parse(WavWriter::Encode(floats, 8000), "f.wav");
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(static_cast<std::int16_t>(f.samples[2 * i] | (f.samples[2 * i + 1] << 8)), expected[i])
            << i;

    // A rate of 0 is refused when encoding, before there is a file to write.
    EXPECT_THROW(WavWriter::Encode(samples, 0), EngineError);
    Orrery::Testing::TempDirectory dir;
    try {
        // The parent folders do not exist and the writer does not create them, so this must throw.
        WavWriter::Write(dir.Path() / "no" / "such" / "x.wav", samples, 8000);
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("x.wav: cannot write"), std::string::npos) << e.what();
    }
}

}  // namespace
