#pragma once
// Builds a DataSet from nlohmann-json SAX events, checking the save-file shape as the events arrive:
//   { "<tag>": { "type": "<type name>", "value": <value> }, ... }
// Used for JSON text and CBOR bytes alike. It never builds a JSON tree, rejects a container the
// moment its declared size or depth cannot fit the shape (so a hostile length claim is refused before
// anything is read for it), and throws StorageError naming the origin and the tag.
// Internal to the storage module: use DataSetCodec.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/DataSet.h"

namespace Orrery::Engine {

class DataSetReader {
  public:
    /// A reader that refuses the whole input at its first problem.
    explicit DataSetReader(std::string origin) : data_(std::move(origin)) {}
    /// A tolerant reader: an entry that cannot be read (a value that does not fit its type, an unknown
    /// type, a second entry of a tag, anything but "type" and "value" in it) is left out and added to
    /// `skipped`, and reading goes on; only input that is not an object of tags is refused as a whole.
    DataSetReader(std::string origin, std::vector<SkippedEntry>& skipped)
        : data_(std::move(origin)), skipped_(&skipped) {}

    /// The data set read; StorageError if the events stopped before the document was complete.
    DataSet Take();

    // nlohmann-json SAX interface; every handler either accepts the event or throws.
    bool null();
    bool boolean(bool value);
    bool number_integer(std::int64_t value);
    bool number_unsigned(std::uint64_t value);
    bool number_float(double value, const std::string& text);
    bool string(std::string& value);
    bool binary(nlohmann::json::binary_t& value);
    bool start_object(std::size_t elements);
    bool key(std::string& key);
    bool end_object();
    bool start_array(std::size_t elements);
    bool end_array();
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::json::exception& error);

  private:
    enum class Level : std::uint8_t { Document, Tags, Entry, Vector, Done };
    enum class Field : std::uint8_t { None, Type, Value };
    /// The raw "value" of the entry being read, kept until its "type" is known (keys may come in any order).
    struct Pending {
        enum class Kind : std::uint8_t {
            None,
            Null,
            Bool,
            Integer,
            Unsigned,
            Float,
            String,
            Array
        } kind = Kind::None;
        bool boolean = false;
        std::int64_t integer = 0;
        std::uint64_t unsignedInteger = 0;
        double number = 0.0;
        std::string text;
        std::vector<double> components;
    };

    enum class Event : std::uint8_t { Scalar, Key, Open, Close };
    /// Runs one event's handling; a problem of the entry being read fails the whole input, or in a
    /// tolerant read leaves the entry out and skips what is left of it.
    template <class Handle>
    bool Guarded(Event event, Handle handle);
    /// True while the events of a left-out entry are being skipped (the event is then counted).
    bool Skipping(Event event);

    void Scalar(Pending::Kind kind);
    void FinishEntry();
    SaveValue Convert(SaveValueType type) const;
    std::string Describe() const;
    [[noreturn]] void Fail(const std::string& problem) const;
    [[noreturn]] void FailEntry(const std::string& problem) const;
    [[noreturn]] void FailValue(SaveValueType type, const char* expected) const;

    DataSet data_;
    std::vector<SkippedEntry>* skipped_ = nullptr;
    /// Objects and arrays open: 1 inside the object of tags, 2 inside an entry, 3 inside a vector.
    int depth_ = 0;
    bool skipping_ = false;
    Level level_ = Level::Document;
    Field field_ = Field::None;
    std::string tag_;
    std::optional<std::string> typeName_;
    Pending value_;
};

}  // namespace Orrery::Engine
