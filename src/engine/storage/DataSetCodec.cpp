#include "engine/storage/DataSetCodec.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/storage/CborStringCheck.h"
#include "engine/storage/DataSetReader.h"
#include "engine/storage/Utf8Check.h"

namespace Orrery::Engine {

namespace {

using Document = nlohmann::ordered_json;

// The double whose shortest text is the float's shortest text, so files show 0.1 rather than
// 0.10000000149011612; falls back to the exact value if that double would not read back as `value`.
double ReadableDouble(float value) {
    const std::string text = FloatToString(value);
    double readable = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), readable);
    if (result.ec != std::errc() || static_cast<float>(readable) != value) return static_cast<double>(value);
    return readable;
}

Document FloatToJson(float value, const DataSet& data, const std::string& tag) {
    if (!std::isfinite(value)) {
        throw StorageError(TagPlace(data.Origin(), tag) + "cannot store the non-finite float " +
                           FloatToString(value));
    }
    return ReadableDouble(value);
}

Document ValueToJson(const SaveValue& value, const DataSet& data, const std::string& tag) {
    struct Converter {
        const DataSet& data;
        const std::string& tag;
        Document operator()(std::int32_t v) const { return v; }
        Document operator()(float v) const { return FloatToJson(v, data, tag); }
        Document operator()(bool v) const { return v; }
        Document operator()(const std::string& v) const {
            if (!IsValidUtf8(v))
                throw StorageError(TagPlace(data.Origin(), tag) + "string is not valid UTF-8");
            return v;
        }
        Document operator()(Vec2 v) const { return Document::array({(*this)(v.x), (*this)(v.y)}); }
        Document operator()(Vec3 v) const {
            return Document::array({(*this)(v.x), (*this)(v.y), (*this)(v.z)});
        }
        Document operator()(const Guid& v) const { return v.ToString(); }
    };
    return std::visit(Converter{data, tag}, value.Value());
}

Document ToDocument(const DataSet& data) {
    Document document = Document::object();
    auto& tags = document.get_ref<Document::object_t&>();
    tags.reserve(data.Size());
    for (const auto& [tag, value] : data) {
        if (!IsValidUtf8(tag)) throw StorageError(data.Origin() + ": a tag is not valid UTF-8");
        Document entry = Document::object();
        entry["type"] = ToString(value.Type());
        entry["value"] = ValueToJson(value, data, tag);
        // Tags in a DataSet are unique already; appending directly skips ordered_map's linear search
        // for an existing key, which would make writing many tags quadratic.
        tags.Document::object_t::Container::emplace_back(tag, std::move(entry));
    }
    return document;
}

void CheckSize(std::size_t size, const std::string& origin) {
    if (size > MaxSaveDataBytes) {
        throw StorageError(origin + ": " + std::to_string(size) + " bytes, more than the " +
                           std::to_string(MaxSaveDataBytes) + " save data may have");
    }
}

}  // namespace

std::string DataSetToJson(const DataSet& data) {
    const Document document = ToDocument(data);
    std::string text = "{";
    for (const auto& [tag, entry] : document.items()) {
        text += text.size() == 1 ? "\n" : ",\n";
        text += Document(tag).dump();
        text += ':';
        text += entry.dump();
    }
    text += data.Empty() ? "}\n" : "\n}\n";
    return text;
}

DataSet DataSetFromJson(std::string_view text, std::string origin) {
    CheckSize(text.size(), origin);
    // The reader throws on every rejection; Take reports a document that stopped early.
    DataSetReader reader(std::move(origin));
    nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true);
    return reader.Take();
}

namespace {

bool IsWordCharacter(char c) noexcept {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '+' || c == '-';
}

// A hand-edited file may hold the non-numbers other languages write, which JSON has no word for: each,
// outside strings, becomes a string, so that its one entry is left out rather than the whole file.
std::string QuoteNonNumbers(std::string_view text) {
    static constexpr std::string_view words[] = {"-Infinity", "Infinity", "NaN"};
    std::string out;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                out += c;
                if (++i < text.size()) out += text[i];
                continue;
            }
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (i == 0 || !IsWordCharacter(text[i - 1])) {
            bool replaced = false;
            for (const std::string_view word : words) {
                const std::size_t end = i + word.size();
                if (text.substr(i, word.size()) == word &&
                    (end == text.size() || !IsWordCharacter(text[end]))) {
                    out += '"';
                    out += word;
                    out += '"';
                    i = end - 1;
                    replaced = true;
                    break;
                }
            }
            if (replaced) continue;
        }
        out += c;
    }
    return out;
}

}  // namespace

DataSet DataSetFromJsonTolerant(std::string_view text, std::string origin,
                                std::vector<SkippedEntry>& skipped) {
    CheckSize(text.size(), origin);
    DataSetReader reader(std::move(origin), skipped);
    if (text.find("NaN") == std::string_view::npos && text.find("Infinity") == std::string_view::npos) {
        nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true);
    } else {
        nlohmann::json::sax_parse(QuoteNonNumbers(text), &reader, nlohmann::json::input_format_t::json, true);
    }
    return reader.Take();
}

std::vector<std::uint8_t> DataSetToBytes(const DataSet& data) {
    return Document::to_cbor(ToDocument(data));
}

DataSet DataSetFromBytes(std::span<const std::uint8_t> bytes, std::string origin) {
    CheckSize(bytes.size(), origin);
    // nlohmann reads a declared string length byte by byte until the input ends (it never reserves
    // the claimed size), and the reader refuses any container the shape cannot hold before its
    // elements are read. The one recursion the shape cannot stop, strings in strings, is refused
    // first. So neither memory nor recursion can grow past what the bytes themselves hold.
    CheckCborStringChunks(bytes, origin);
    DataSetReader reader(std::move(origin));
    nlohmann::json::sax_parse(bytes.data(), bytes.data() + bytes.size(), &reader,
                              nlohmann::json::input_format_t::cbor, true);
    return reader.Take();
}

}  // namespace Orrery::Engine
