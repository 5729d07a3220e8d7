/*
 * Checks the two stored forms of a DataSet, JSON text and CBOR bytes, by writing sets out, reading
 * them back and feeding in broken input. Good input must survive a round trip with its tags, order
 * and types. Broken input must end in a StorageError whose message starts with the source name
 * given by the caller. The JSON side also has a tolerant reader, which hands unreadable entries
 * back in a list, and its cases run through the strict reader as well. The byte cases are
 * assembled by hand, since an encoder would not produce them.
 */
#include "engine/storage/DataSetCodec.h"

#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "engine/core/Errors.h"

using namespace Orrery::Engine;
using Orrery::Testing::StorageErrorOf;

namespace {

TEST(DataSetCodec, JsonAndBytesKeepTagsOrderAndTypes) {
    const DataSet data = Orrery::Testing::EveryTypeSample();
    // The second argument is the source name that error messages start with, as the damaged cases
    // below show.
    EXPECT_EQ(DataSetFromJson(DataSetToJson(data), "saves.txt"), data);
    const std::vector<std::uint8_t> bytes = DataSetToBytes(data);
    const DataSet back = DataSetFromBytes(bytes);
    EXPECT_EQ(back, data);
    // The text mixes a two-byte UTF-8 character, quotes and a newline, so a length counted in
    // characters or a leftover escape would show up here.
    EXPECT_EQ(back.Get<std::string>("String"), "caf\xc3\xa9 \"quoted\"\n");
    // No name was passed to DataSetFromBytes, so the set carries the default one.
    EXPECT_EQ(back.Origin(), "data set bytes");
    // The empty set is valid data and has to come back as an empty set, not as an error.
    EXPECT_EQ(DataSetFromBytes(DataSetToBytes(DataSet())), DataSet());
}

TEST(DataSetCodec, ReadsHandWrittenJson) {
    // The layout is deliberately uneven: spaces around every token of "B", its "value" ahead of
    // its "type", a whole number for a float, and a guid in capitals without dashes.
    const DataSet data = DataSetFromJson(R"( { "B" : { "value" : [ 1 , 2 ] , "type" : "vec2" } ,
        "A": {"type": "float", "value": 3}, "C": {"type": "guid", "value": "00112233445566778899AABBCCDDEEFF"} } )",
                                         "saves.txt");
    ASSERT_EQ(data.Size(), 3u);
    // "B" is written before "A", so finding it first proves that entries keep the order of the
    // text and are not sorted by tag.
    EXPECT_EQ(data.Entries()[0].tag, "B");
    EXPECT_EQ(data.Get<Vec2>("B"), Vec2(1.0f, 2.0f));
    EXPECT_EQ(data.Get<float>("A"), 3.0f);
    // ToString gives the dashed lower-case form, so both spellings mean the same Guid.
    EXPECT_EQ(data.Get<Guid>("C").ToString(), "00112233-4455-6677-8899-aabbccddeeff");
}

TEST(DataSetCodec, DamagedJsonNamesTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* message;  // expected after "saves.txt: "
    };
    // The numbers sit just outside their types: 2147483648 and -2147483649 are one past either end
    // of a 32-bit int, and 1e300 fits a double but not a float. A vec3 of two numbers fails as a
    // type mismatch, while one of four fails earlier on the limit of 3 components.
    const Case cases[] = {
        {"", "parse error"},
        {"{", "parse error"},
        {"not json", "parse error"},
        {"{\"A\": {\"type\": \"int\", \"value\": 3}} trailing", "parse error"},
        {"[1, 2]", "the document is not an object of tags"},
        {"3", "the document is not an object of tags"},
        {R"({"A": 3})", R"(tag "A": entry is not an object)"},
        {R"({"A": [3]})", R"(tag "A": entry is not an object)"},
        {R"({"A": {"value": 3}})", R"(tag "A": entry has no "type")"},
        {R"({"A": {"type": "int"}})", R"(tag "A": entry has no "value")"},
        {R"({"A": {"type": "int", "value": 3, "note": 1}})", R"(tag "A": unknown key "note")"},
        {R"({"A": {"type": "int", "type": "int", "value": 3}})", R"(tag "A": "type" appears more than once)"},
        {R"({"A": {"type": "int", "value": 1}, "A": {"type": "int", "value": 2}})",
         R"(tag "A": tag appears more than once)"},
        {R"({"A": {"type": "number", "value": 3}})", R"(tag "A": unknown type "number")"},
        {R"({"A": {"type": 3, "value": 3}})", R"(tag "A": "type" is not a string)"},
        {R"({"A": {"type": "int", "value": "3"}})", R"(tag "A": value does not match type "int")"},
        {R"({"A": {"type": "int", "value": 3.5}})", R"(tag "A": value does not match type "int")"},
        {R"({"A": {"type": "int", "value": 2147483648}})", R"(tag "A": value does not match type "int")"},
        {R"({"A": {"type": "int", "value": -2147483649}})", R"(tag "A": value does not match type "int")"},
        {R"({"A": {"type": "float", "value": 1e300}})", R"(tag "A": value does not match type "float")"},
        {R"({"A": {"type": "float", "value": null}})", R"(tag "A": value does not match type "float")"},
        {R"({"A": {"type": "bool", "value": 1}})", R"(tag "A": value does not match type "bool")"},
        {R"({"A": {"type": "string", "value": {"x": 1}}})", R"(tag "A": "value" is an object)"},
        {R"({"A": {"type": "vec3", "value": [1, 2]}})", R"(tag "A": value does not match type "vec3")"},
        {R"({"A": {"type": "vec2", "value": [1, "x"]}})", R"(tag "A": vector component is not a number)"},
        {R"({"A": {"type": "vec3", "value": [1, 2, 3, 4]}})", R"(tag "A": array has more than 3 components)"},
        {R"({"A": {"type": "vec3", "value": [[1], 2, 3]}})", R"(tag "A": vector component is not a number)"},
        {R"({"A": {"type": "guid", "value": "xyz"}})", R"(tag "A": value does not match type "guid")"},
    };
    for (const Case& c : cases) {
        const std::string message = StorageErrorOf([&] { DataSetFromJson(c.text, "saves.txt"); });
        // rfind with position 0 can match only at the start, so this is a prefix test. A case may
        // therefore list just the beginning of a message, such as "parse error", and leave the
        // details after it free.
        EXPECT_EQ(message.rfind(std::string("saves.txt: ") + c.message, 0), 0u)
            << c.text << "\n  -> " << message;
    }
}

// A tolerant read keeps every entry it can read and leaves out, with why, each one it cannot.
TEST(DataSetCodec, ATolerantReadLeavesOutOnlyTheEntriesThatCannotBeRead) {
    struct Case {
        const char* entry;    // the entry of tag "A", between two sound ones
        const char* problem;  // expected after "saves.txt: tag "A": "
    };
    // The two vec4 cases show which problem wins: four components are reported as too many even
    // though the type is unknown too, and only the shorter array gets as far as the unknown type.
    // The bare words NaN, Infinity and -Infinity are not JSON, yet here they cost just their own
    // entry and are reported as strings.
    const Case cases[] = {
        {R"("A": 3)", "entry is not an object"},
        {R"("A": [3, [4]])", "entry is not an object"},
        {R"("A": {"value": 3})", R"(entry has no "type")"},
        {R"("A": {"type": "int", "value": 3, "note": {"x": [1]}})", R"(unknown key "note")"},
        {R"("A": {"type": "vec4", "value": [1, 2, 3, 4]})", R"(array has more than 3 components)"},
        {R"("A": {"type": "vec4", "value": [1, 2]})", R"(unknown type "vec4")"},
        {R"("A": {"type": "int", "value": "5"})",
         R"(value does not match type "int": expected a whole number from -2147483648 to 2147483647, found the string "5")"},
        {R"("A": {"type": "int", "value": 1e300})", R"(value does not match type "int")"},
        {R"("A": {"type": "int", "value": 9223372036854775808})", R"(value does not match type "int")"},
        {R"("A": {"type": "int", "value": 2.5})", R"(value does not match type "int")"},
        {R"("A": {"type": "float", "value": 1e308})", R"(value does not match type "float")"},
        {R"("A": {"type": "float", "value": NaN})",
         R"(value does not match type "float": expected a finite number in the float range, found the string "NaN")"},
        {R"("A": {"type": "float", "value": Infinity})",
         R"(value does not match type "float": expected a finite number in the float range, found the string "Infinity")"},
        {R"("A": {"value": -Infinity, "type": "float"})",
         R"(value does not match type "float": expected a finite number in the float range, found the string "-Infinity")"},
        {R"("A": {"type": "string", "value": {"x": {"y": 1}}})", R"("value" is an object)"},
        {R"("A": {"type": "vec3", "value": [[1], 2, 3]})", R"(vector component is not a number)"},
        {R"("A": {"type": "int", "value": 7}, "A": {"type": "string", "value": {"x": 1}})",
         R"(tag appears more than once)"},
    };
    for (const Case& c : cases) {
        // The bad entry stands between two good ones, so "After" is found only if reading resumes
        // at the right place, even past a nested value like {"x": {"y": 1}}. Its own value is the
        // quoted text "NaN", which must not be mistaken for the bare word.
        const std::string text = std::string(R"({"Before": {"type": "int", "value": 1}, )") + c.entry +
                                 R"(, "After": {"type": "string", "value": "NaN"}})";
        std::vector<SkippedEntry> skipped;
        const DataSet data = DataSetFromJsonTolerant(text, "saves.txt", skipped);
        EXPECT_EQ(data.Get<std::int32_t>("Before"), 1) << c.entry;
        EXPECT_EQ(data.Get<std::string>("After"), "NaN") << "text stays text: " << c.entry;
        // One bad entry gives exactly one problem, however much is nested in it. This has to be an
        // ASSERT because the next lines read skipped[0].
        ASSERT_EQ(skipped.size(), 1u) << c.entry;
        EXPECT_EQ(skipped[0].tag, "A");
        EXPECT_EQ(skipped[0].problem.rfind(std::string("saves.txt: tag \"A\": ") + c.problem, 0), 0u)
            << c.entry << "\n  -> " << skipped[0].problem;
        // The first of two entries of one tag is the one kept; otherwise the tag is gone.
        EXPECT_EQ(data.Contains("A"), std::string(c.problem) == "tag appears more than once") << c.entry;
        EXPECT_THROW(DataSetFromJson(text, "saves.txt"), StorageError)
            << "a strict read refuses it: " << c.entry;
    }
    // What is not an object of tags cannot be read entry by entry.
    for (const char* text :
         {"", "[1]", "{\"A\": ", "not json", "{\"A\": {\"type\": \"int\", \"value\": 1}} 2"}) {
        // The last text holds a sound entry followed by a stray 2, and it still throws: damage to
        // the document itself is not turned into a skipped entry.
        std::vector<SkippedEntry> skipped;
        EXPECT_THROW(DataSetFromJsonTolerant(text, "saves.txt", skipped), StorageError) << text;
    }
}

TEST(DataSetCodec, TruncatedOrExtendedBytesAreRejected) {
    const std::vector<std::uint8_t> bytes = DataSetToBytes(Orrery::Testing::EveryTypeSample());
    // Tries every proper prefix, from no bytes at all to one byte short, so a cut inside a length,
    // a tag or a value is covered wherever it falls.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_THROW(DataSetFromBytes(std::span(bytes.data(), size)), StorageError) << size;
    }
    std::vector<std::uint8_t> longer = bytes;
    // 0x00 is a complete CBOR item, the integer 0, so the set before it is intact and only the
    // leftover byte can be the reason to refuse.
    longer.push_back(0x00);
    EXPECT_THROW(DataSetFromBytes(longer), StorageError);
}

// CBOR pieces: a one-entry map {"A": {"type": <type>, "value": <value>}} around a hostile part.
std::vector<std::uint8_t> Entry(std::initializer_list<std::uint8_t> type,
                                std::initializer_list<std::uint8_t> value) {
    // Appended byte by byte: GCC 12 reports a false -Warray-bounds for inserting a list into a
    // vector in an optimised build.
    std::vector<std::uint8_t> out = {0xA1, 0x61, 'A', 0xA2, 0x64, 't', 'y', 'p', 'e'};
    const auto append = [&out](std::initializer_list<std::uint8_t> bytes) {
        for (const std::uint8_t byte : bytes)
            out.push_back(byte);
    };
    // Both arguments are spliced in as raw CBOR, including their head bytes. A head holds the kind
    // in its top three bits and a short length in the rest: 0xA1 is a map of one pair, 0x64 a text
    // of four bytes.
    append(type);
    append({0x65, 'v', 'a', 'l', 'u', 'e'});
    // An empty list leaves the buffer ending exactly where the value should begin, which lets a
    // caller append a long one itself.
    append(value);
    return out;
}

TEST(DataSetCodec, HostileBytesAreRejectedWithoutLargeAllocationsOrDeepRecursion) {
    const std::initializer_list<std::uint8_t> typeString = {0x66, 's', 't', 'r', 'i', 'n', 'g'};
    const std::initializer_list<std::uint8_t> typeVec3 = {0x64, 'v', 'e', 'c', '3'};
    // Most of these announce far more than they contain. 0x7A, for example, starts a text with a
    // four-byte length, here 0xFFFFFFF0 or about 4 GB, followed by a single byte, so a reader that
    // reserved the announced size would ask for all of it.
    std::vector<std::vector<std::uint8_t>> cases = {
        Entry(typeString, {0x7A, 0xFF, 0xFF, 0xFF, 0xF0, 'x'}),                          // 4 GB string
        Entry(typeString, {0x7B, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'x'}),  // 2^63 string
        Entry(typeString, {0x5A, 0xFF, 0xFF, 0xFF, 0xF0, 'x'}),                          // 4 GB byte string
        Entry(typeVec3, {0x9A, 0xFF, 0xFF, 0xFF, 0xF0, 0x01}),                           // 4 G-element array
        Entry(typeVec3,
              {0x9B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),  // "indefinite" by size
        Entry(typeVec3, {0x9F, 0x01, 0x02, 0x03, 0x04, 0xFF}),                // indefinite, too long
        Entry(typeString, {0xBA, 0xFF, 0xFF, 0xFF, 0xF0}),                    // 4 G-entry map value
        Entry(typeString, {0xC1, 0x01}),                                      // a CBOR tag
        Entry(typeString, {0x62, 0xC3, 0x28}),                                // not UTF-8
        Entry({0x7A, 0xFF, 0xFF, 0xFF, 0xFF}, {0x01}),                        // 4 GB type name
        {0xBB, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x61, 'A'},    // 2^62-entry data set
        {0xA1, 0x7A, 0xFF, 0xFF, 0xFF, 0xFF, 'A'},                            // 4 GB tag
        {0xA1, 0x01, 0x02},                                                   // integer tag
        {0x9A, 0xFF, 0xFF, 0xFF, 0xFF},                                       // array, not a map
        {0xFF},                                                               // a lone "break"
    };
    // 100,000 nested one-element arrays, inside an entry and at the top.
    std::vector<std::uint8_t> deep = Entry(typeVec3, {});
    // 0x81 opens an array of one element, so each byte adds a level of nesting.
    deep.insert(deep.end(), 100000, 0x81);
    // The innermost element completes the document, so it cannot be refused merely for ending
    // early.
    deep.push_back(0x01);
    cases.push_back(deep);
    cases.push_back(std::vector<std::uint8_t>(100000, 0x81));
    std::vector<std::uint8_t> deepMaps;
    // Three bytes make a level: a map of one pair, the tag "A", and then the next map as its
    // value.
    for (int i = 0; i < 50000; ++i)
        deepMaps.insert(deepMaps.end(), {0xA1, 0x61, 'A'});
    cases.push_back(deepMaps);
    // Indefinite-length strings nested 100,000 deep (the decoder would recurse once per level): as a
    // value, as a tag, and at the top.
    std::vector<std::uint8_t> nestedBytes = Entry(typeString, {});
    nestedBytes.insert(nestedBytes.end(), 100000, 0x5F);
    cases.push_back(nestedBytes);
    // The map head is followed directly by the nested strings, which puts them where the tag
    // belongs.
    std::vector<std::uint8_t> nestedTag = {0xA1};
    nestedTag.insert(nestedTag.end(), 100000, 0x7F);
    cases.push_back(nestedTag);
    cases.push_back(std::vector<std::uint8_t>(100000, 0x5F));
    // CBOR requires the chunks of a text string to be text themselves, and 0x41 starts a byte
    // string.
    cases.push_back({0xA1, 0x7F, 0x41, 'A', 0xFF, 0x01});  // a byte-string chunk in a text string

    for (const auto& bytes : cases) {
        // The reasons differ from case to case, so only the source name at the front is compared.
        const std::string message = StorageErrorOf([&] { DataSetFromBytes(bytes, "upload"); });
        EXPECT_EQ(message.rfind("upload: ", 0), 0u) << message;
    }
}

// The counterpart to the nested strings above: a single level of chunks is legal CBOR and must
// still be joined, 'A' and 'B' into the tag "AB" and 'x' and 'y' into the value.
TEST(DataSetCodec, StringsInChunksDecode) {
    // {"AB": {"type": "string", "value": "xy"}} with the tag and the value each in two chunks.
    const std::vector<std::uint8_t> bytes = {0xA1, 0x7F, 0x61, 'A', 0x61, 'B',  0xFF, 0xA2, 0x64, 't',  'y',
                                             'p',  'e',  0x66, 's', 't',  'r',  'i',  'n',  'g',  0x65, 'v',
                                             'a',  'l',  'u',  'e', 0x7F, 0x61, 'x',  0x61, 'y',  0xFF};
    EXPECT_EQ(DataSetFromBytes(bytes).Get<std::string>("AB"), "xy");
}

TEST(DataSetCodec, OversizedInputIsRefusedBeforeDecoding) {
    // One byte over the limit. 0xA0 is an empty map, so the first byte alone would decode as an
    // empty set.
    const std::vector<std::uint8_t> bytes(MaxSaveDataBytes + 1, 0xA0);
    const std::string message = StorageErrorOf([&] { DataSetFromBytes(bytes, "upload"); });
    // Looks for the wording about size, because leftover bytes after the first map would also
    // raise a StorageError.
    EXPECT_NE(message.find("more than the"), std::string::npos) << message;
    const std::string text(MaxSaveDataBytes + 1, ' ');
    EXPECT_THROW(DataSetFromJson(text, "saves.txt"), StorageError);
}

}  // namespace
