/*
 * Turns a stream of parser events into typed, tagged values through a small state machine. level_
 * says which part of the shape is open and depth_ counts open containers. A tag's key starts an
 * entry, its fields are gathered raw in typeName_ and value_, and closing the entry converts them
 * and stores the result. The value, key and container handlers first let Skipping swallow events
 * of an entry already given up, then do the work that can fail for one entry inside Guarded, which
 * decides whether the problem ends the read. Take comes once, after the last event.
 */
#include "engine/storage/DataSetReader.h"

#include <cmath>
#include <limits>

#include "engine/storage/Utf8Check.h"

namespace Orrery::Engine {

namespace {

// nlohmann passes this as the element count when the size is not known up front: for JSON text,
// and for CBOR containers of indefinite length. The checks on a declared size must let it through,
// so key() and Scalar() enforce the same limits as the elements arrive.
constexpr std::size_t unknownSize = static_cast<std::size_t>(-1);

const char* const entryShape = "expected {\"type\": ..., \"value\": ...}";

// nlohmann's messages start with "[json.exception.parse_error.101] "; the origin says enough.
std::string WithoutExceptionId(const std::string& message) {
    if (message.starts_with("[json.exception.")) {
        if (const std::size_t end = message.find("] "); end != std::string::npos)
            return message.substr(end + 2);
    }
    return message;
}

// Counts on the enumerators running without gaps from 0 with Guid as the last; a type added after
// Guid would be missing from the list until the bound is changed.
std::string KnownTypeNames() {
    std::string names;
    for (int i = 0; i <= static_cast<int>(SaveValueType::Guid); ++i) {
        if (i > 0) names += ", ";
        names += ToString(static_cast<SaveValueType>(i));
    }
    return names;
}

/// A problem of one entry rather than of the input as a whole: a tolerant read leaves the entry out.
class EntryFailure : public StorageError {
  public:
    using StorageError::StorageError;
};

// Finiteness is tested after narrowing, because a finite double such as 1e39 lies beyond the
// largest float, about 3.4e38. Precision lost in narrowing is accepted.
std::optional<float> AsFiniteFloat(double number) noexcept {
    const auto value = static_cast<float>(number);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

DataSet DataSetReader::Take() {
    // Done is reached when the outermost object closes, so a data set with entries still to come
    // is not handed out. The move below empties the reader, which is why it serves one read.
    if (level_ != Level::Done) Fail("incomplete document");
    return std::move(data_);
}

// Throws the base StorageError, which Guarded does not catch, so this ends a tolerant read as
// well.
void DataSetReader::Fail(const std::string& problem) const {
    throw StorageError(data_.Origin() + ": " + problem);
}

// Names the entry by tag_, so key() has to store the new tag before anything about it can fail.
void DataSetReader::FailEntry(const std::string& problem) const {
    throw EntryFailure(TagPlace(data_.Origin(), tag_) + problem);
}

// Only EntryFailure is caught. A strict reader has no skipped_ list and rethrows it, and callers
// still see a StorageError; a tolerant one records it and carries on as if the event had been
// accepted.
template <class Handle>
bool DataSetReader::Guarded(Event event, Handle handle) {
    try {
        handle();
    } catch (const EntryFailure& failure) {
        if (!skipped_) throw;
        skipped_->push_back(SkippedEntry{tag_, failure.what()});
        // What is left of the entry goes: after a value inside it or a container opened in it, up to the
        // entry's end; after a second key of one tag, the value that follows.
        skipping_ = event == Event::Key || event == Event::Open || (event == Event::Scalar && depth_ > 1);
        // Nothing of the entry is left when the entry itself was a bare scalar (depth_ is 1) or
        // when its closing brace was the event that failed, so the next tag can follow at once.
        if (!skipping_) level_ = Level::Tags;
    }
    return true;
}

// Must run before a handler touches depth_, so that each open and close is counted once. Example:
// a repeated tag fails in key() at depth 1; its value's opening brace makes the depth 2, the
// scalars inside end nothing, and the closing brace brings it back to 1, which ends the skip. Had
// the value been a plain 5, that scalar at depth 1 would have ended it.
bool DataSetReader::Skipping(Event event) {
    if (!skipping_) return false;
    if (event == Event::Open) ++depth_;
    const bool done = (event == Event::Close && --depth_ == 1) || (event == Event::Scalar && depth_ == 1);
    if (done) {
        skipping_ = false;
        level_ = Level::Tags;
    }
    return true;
}

void DataSetReader::FailValue(SaveValueType type, const char* expected) const {
    FailEntry(std::string("value does not match type \"") + ToString(type) + "\": expected " + expected +
              ", found " + Describe());
}

// Words the pending value for an error message. Only the member that belongs to kind is read,
// since the others may be left from earlier values. Dumping text needs valid UTF-8, which string()
// has checked by then.
std::string DataSetReader::Describe() const {
    switch (value_.kind) {
        case Pending::Kind::Null:
            return "null";
        case Pending::Kind::Bool:
            return value_.boolean ? "true" : "false";
        case Pending::Kind::Integer:
            return std::to_string(value_.integer);
        case Pending::Kind::Unsigned:
            return std::to_string(value_.unsignedInteger);
        case Pending::Kind::Float:
            // dump() writes the shortest text that reads back as the same double, so a tiny number
            // is not shown as zero.
            return nlohmann::json(value_.number).dump();
        case Pending::Kind::String:
            // Short text is shown: a number written as text ("5", "NaN") says what went wrong.
            return value_.text.size() <= 32 ? "the string " + nlohmann::json(value_.text).dump() : "a string";
        case Pending::Kind::Array:
            return "an array of " + std::to_string(value_.components.size()) + " numbers";
        case Pending::Kind::None:
            break;
    }
    return "nothing";
}

// Files a scalar according to where it stands. Callers set the matching member of value_
// beforehand, because the vector case reads the number from there.
void DataSetReader::Scalar(Pending::Kind kind) {
    switch (level_) {
        case Level::Document:
            Fail("the document is not an object of tags");
        case Level::Tags:
            FailEntry(std::string("entry is not an object: ") + entryShape);
        case Level::Vector:
            if (kind != Pending::Kind::Integer && kind != Pending::Kind::Unsigned &&
                kind != Pending::Kind::Float) {
                FailEntry("vector component is not a number");
            }
            // Stops a vector whose size was not declared at its fourth component, so components
            // cannot grow with the input.
            if (value_.components.size() == 3) FailEntry("array has more than 3 components");
            value_.components.push_back(kind == Pending::Kind::Integer ? static_cast<double>(value_.integer)
                                        : kind == Pending::Kind::Unsigned
                                            ? static_cast<double>(value_.unsignedInteger)
                                            : value_.number);
            return;
        case Level::Entry:
            // A string for "type" is taken by string() before it gets here, so whatever arrives
            // for that field is of the wrong kind.
            if (field_ == Field::Type) FailEntry("\"type\" is not a string");
            // A kind other than None also marks "value" as seen, null included; key() and
            // FinishEntry() rely on this.
            value_.kind = kind;
            field_ = Field::None;
            return;
        case Level::Done:
            break;
    }
    Fail("content after the end of the document");
}

bool DataSetReader::null() {
    if (Skipping(Event::Scalar)) return true;
    return Guarded(Event::Scalar, [&] { Scalar(Pending::Kind::Null); });
}

bool DataSetReader::boolean(bool value) {
    if (Skipping(Event::Scalar)) return true;
    return Guarded(Event::Scalar, [&] {
        value_.boolean = value;
        Scalar(Pending::Kind::Bool);
    });
}

bool DataSetReader::number_integer(std::int64_t value) {
    if (Skipping(Event::Scalar)) return true;
    return Guarded(Event::Scalar, [&] {
        value_.integer = value;
        Scalar(Pending::Kind::Integer);
    });
}

bool DataSetReader::number_unsigned(std::uint64_t value) {
    if (Skipping(Event::Scalar)) return true;
    return Guarded(Event::Scalar, [&] {
        value_.unsignedInteger = value;
        Scalar(Pending::Kind::Unsigned);
    });
}

bool DataSetReader::number_float(double value, const std::string& /*text*/) {
    if (Skipping(Event::Scalar)) return true;
    return Guarded(Event::Scalar, [&] {
        value_.number = value;
        Scalar(Pending::Kind::Float);
    });
}

bool DataSetReader::string(std::string& value) {
    if (Skipping(Event::Scalar)) return true;
    return Guarded(Event::Scalar, [&] {
        // JSON text is checked by the parser; CBOR text strings are raw bytes.
        if (!IsValidUtf8(value)) FailEntry("string is not valid UTF-8");
        // The type name is kept apart from value_, so it cannot overwrite a value that came first.
        if (level_ == Level::Entry && field_ == Field::Type) {
            typeName_ = std::move(value);
            field_ = Field::None;
            return;
        }
        value_.text = std::move(value);
        Scalar(Pending::Kind::String);
    });
}

// Comes from CBOR byte strings; JSON text has no such value.
bool DataSetReader::binary(nlohmann::json::binary_t& /*value*/) {
    if (Skipping(Event::Scalar)) return true;
    if (level_ == Level::Document) Fail("the document is not an object of tags");
    return Guarded(Event::Scalar, [&] { FailEntry("binary data is not a save value"); });
}

bool DataSetReader::start_object(std::size_t elements) {
    if (Skipping(Event::Open)) return true;
    // Counted outside Guarded, so that if the container is refused, depth_ already includes it and
    // Skipping finds its matching close.
    ++depth_;
    return Guarded(Event::Open, [&] {
        switch (level_) {
            case Level::Document:
                level_ = Level::Tags;
                return;
            case Level::Tags:
                level_ = Level::Entry;
                field_ = Field::None;
                typeName_.reset();
                // Resetting kind is enough: the other members keep old data, but are read only
                // after kind has been checked.
                value_.kind = Pending::Kind::None;
                if (elements != unknownSize && elements > 2) {
                    FailEntry("entry has " + std::to_string(elements) + " keys: " + entryShape);
                }
                return;
            case Level::Entry:
                FailEntry(field_ == Field::Type ? "\"type\" is not a string" : "\"value\" is an object");
            case Level::Vector:
                FailEntry("vector component is not a number");
            case Level::Done:
                break;
        }
        Fail("content after the end of the document");
    });
}

bool DataSetReader::key(std::string& key) {
    if (Skipping(Event::Key)) return true;
    // Refuses the whole input even in a tolerant read, unless the key lies in an entry being
    // skipped.
    if (!IsValidUtf8(key)) Fail("a key is not valid UTF-8");
    return Guarded(Event::Key, [&] {
        if (level_ == Level::Tags) {
            // Looks only at entries already stored: the first one is kept and the repeat refused,
            // while a tag whose earlier entry was left out may still be read from a later one.
            const bool again = data_.Contains(key);
            tag_ = std::move(key);
            if (again) FailEntry("tag appears more than once");
            return;
        }
        // Inside an entry: "type" and "value", once each.
        if (key == "type" && !typeName_) {
            field_ = Field::Type;
        } else if (key == "value" && value_.kind == Pending::Kind::None) {
            field_ = Field::Value;
        } else if (key == "type" || key == "value") {
            FailEntry("\"" + key + "\" appears more than once");
        } else {
            FailEntry("unknown key \"" + key + "\": " + entryShape);
        }
    });
}

bool DataSetReader::end_object() {
    if (Skipping(Event::Close)) return true;
    --depth_;
    if (level_ != Level::Entry) {
        level_ = Level::Done;
        return true;
    }
    // Set before FinishEntry so that the next tag is expected whether or not the entry converts.
    level_ = Level::Tags;
    return Guarded(Event::Close, [&] { FinishEntry(); });
}

bool DataSetReader::start_array(std::size_t elements) {
    if (Skipping(Event::Open)) return true;
    ++depth_;
    if (level_ == Level::Document) Fail("the document is not an object of tags");
    if (level_ == Level::Done) Fail("content after the end of the document");
    return Guarded(Event::Open, [&] {
        if (level_ == Level::Tags) FailEntry(std::string("entry is not an object: ") + entryShape);
        if (level_ == Level::Vector) FailEntry("vector component is not a number");
        if (field_ == Field::Type) FailEntry("\"type\" is not a string");
        if (elements != unknownSize && elements > 3) {
            FailEntry("array has " + std::to_string(elements) + " components; vectors have 2 or 3");
        }
        level_ = Level::Vector;
        // Set on opening, so an empty array counts as a present value and is refused later by
        // Convert for its size.
        value_.kind = Pending::Kind::Array;
        value_.components.clear();
    });
}

// Only a vector's end gets here, since arrays in other places were refused or are being skipped.
bool DataSetReader::end_array() {
    if (Skipping(Event::Close)) return true;
    --depth_;
    level_ = Level::Entry;
    field_ = Field::None;
    return true;
}

bool DataSetReader::parse_error(std::size_t /*position*/, const std::string& /*lastToken*/,
                                const nlohmann::json::exception& error) {
    // Throws instead of returning false, so callers of sax_parse need not look at its result.
    Fail(WithoutExceptionId(error.what()));
}

void DataSetReader::FinishEntry() {
    if (!typeName_) FailEntry("entry has no \"type\"");
    if (value_.kind == Pending::Kind::None) FailEntry("entry has no \"value\"");
    const std::optional<SaveValueType> type = SaveValueTypeFromName(*typeName_);
    if (!type) FailEntry("unknown type \"" + *typeName_ + "\" (known types: " + KnownTypeNames() + ")");
    // Convert runs before Set, so an entry that does not convert leaves data_ untouched.
    data_.Set(tag_, Convert(*type));
}

// The Fail functions do not return, so no case runs on into the next.
SaveValue DataSetReader::Convert(SaveValueType type) const {
    using Kind = Pending::Kind;
    const Kind kind = value_.kind;
    switch (type) {
        case SaveValueType::Int: {
            constexpr auto min = std::numeric_limits<std::int32_t>::min();
            constexpr auto max = std::numeric_limits<std::int32_t>::max();
            // nlohmann's JSON parser reports negative whole numbers as Integer and others as
            // Unsigned, so both are checked: -2147483648 fits, 2147483648 arrives as Unsigned and
            // is refused. 5.0 arrives as Float and is no Int.
            if (kind == Kind::Integer && value_.integer >= min && value_.integer <= max) {
                return static_cast<std::int32_t>(value_.integer);
            }
            if (kind == Kind::Unsigned && value_.unsignedInteger <= static_cast<std::uint64_t>(max)) {
                return static_cast<std::int32_t>(value_.unsignedInteger);
            }
            FailValue(type, "a whole number from -2147483648 to 2147483647");
        }
        case SaveValueType::Float: {
            const double number = kind == Kind::Integer    ? static_cast<double>(value_.integer)
                                  : kind == Kind::Unsigned ? static_cast<double>(value_.unsignedInteger)
                                                           : value_.number;
            // For a kind that is not numeric, number holds a leftover and must not be used. Whole
            // numbers are welcome, so a handwritten 5 reads as 5.0f.
            if (kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Float) {
                if (const auto value = AsFiniteFloat(number)) return *value;
            }
            FailValue(type, "a finite number in the float range");
        }
        case SaveValueType::Bool:
            if (kind == Kind::Bool) return value_.boolean;
            FailValue(type, "true or false");
        case SaveValueType::String:
            if (kind == Kind::String) return value_.text;
            FailValue(type, "a string");
        case SaveValueType::Vec2:
        case SaveValueType::Vec3: {
            const std::size_t size = type == SaveValueType::Vec2 ? 2 : 3;
            const char* expected = size == 2 ? "an array of 2 finite floats" : "an array of 3 finite floats";
            // The count must match exactly: three numbers are not cut down to a Vec2, nor two
            // filled up to a Vec3.
            if (kind != Kind::Array || value_.components.size() != size) FailValue(type, expected);
            float c[3] = {0.0f, 0.0f, 0.0f};
            for (std::size_t i = 0; i < size; ++i) {
                const auto value = AsFiniteFloat(value_.components[i]);
                if (!value) FailValue(type, expected);
                c[i] = *value;
            }
            if (size == 2) return Vec2(c[0], c[1]);
            return Vec3(c[0], c[1], c[2]);
        }
        case SaveValueType::Guid:
            if (kind == Kind::String) {
                if (const auto guid = Guid::TryParse(value_.text)) return *guid;
            }
            FailValue(type, "a GUID string of 32 hexadecimal digits");
    }
    FailEntry("unknown type");
}

}  // namespace Orrery::Engine
