#include "engine/content/JsonFile.h"

#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentLimits.h"
#include "engine/content/ContentProblems.h"
#include "engine/content/JsonPointer.h"

namespace Orrery::Engine {

namespace {

using Json = nlohmann::json;

// Thrown out of the parser when a file nests deeper than the limit; the pointer says where.
struct TooDeep {
    std::string pointer;
};

// Builds the document as the library's own DOM builder does (in time linear in the text), and follows
// where it is, so that a repeated key can be reported at its JSON pointer and nesting stays bounded.
class TrackingParser : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

  public:
    TrackingParser(Json& out, std::string_view file, ContentProblems& problems)
        : Base(out, true), file_(file), problems_(problems) {}

    bool null() { return EnterElement() && Base::null(); }
    bool boolean(bool value) { return EnterElement() && Base::boolean(value); }
    bool number_integer(Json::number_integer_t value) {
        return EnterElement() && Base::number_integer(value);
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return EnterElement() && Base::number_unsigned(value);
    }
    bool number_float(Json::number_float_t value, const std::string& text) {
        return EnterElement() && Base::number_float(value, text);
    }
    bool string(std::string& value) { return EnterElement() && Base::string(value); }
    bool binary(Json::binary_t& value) { return EnterElement() && Base::binary(value); }
    bool start_object(std::size_t size) {
        EnterElement();
        Push(true);
        return Base::start_object(size);
    }
    bool key(std::string& key) {
        Frame& frame = frames_.back();
        frame.key = key;
        if (!frame.keys.insert(key).second) problems_.Add(file_, Pointer(), "duplicate key \"" + key + "\"");
        return Base::key(key);
    }
    bool end_object() {
        frames_.pop_back();
        return Base::end_object();
    }
    bool start_array(std::size_t size) {
        EnterElement();
        Push(false);
        return Base::start_array(size);
    }
    bool end_array() {
        frames_.pop_back();
        return Base::end_array();
    }

  private:
    struct Frame {
        bool object;
        std::string key;
        std::size_t index = 0;
        bool started = false;
        std::set<std::string, std::less<>> keys;
    };

    void Push(bool object) {
        if (frames_.size() >= ContentLimits::maxJsonDepth) throw TooDeep{Pointer()};
        frames_.push_back(Frame{object});
    }

    // A new element of the innermost array starts.
    bool EnterElement() {
        if (frames_.empty() || frames_.back().object) return true;
        Frame& frame = frames_.back();
        if (frame.started)
            ++frame.index;
        else
            frame.started = true;
        return true;
    }

    std::string Pointer() const {
        JsonPointer pointer;
        for (const Frame& frame : frames_) {
            if (frame.object)
                pointer.Push(frame.key);
            else
                pointer.Push(frame.index);
        }
        return pointer.Text();
    }

    std::string_view file_;
    ContentProblems& problems_;
    std::vector<Frame> frames_;
};

// "line 3, column 1: syntax error ..." from the parser's message, or the position worked out from the
// byte offset when the message has none.
std::string DescribeParseError(const Json::parse_error& error, std::string_view text) {
    std::string what = error.what();
    static constexpr std::string_view marker = "parse error at ";
    if (const auto at = what.find(marker);
        at != std::string::npos && what.find("line", at) == at + marker.size())
        return what.substr(at + marker.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < error.byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    if (const auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

}  // namespace

bool JsonFile::Parse(std::string_view text, std::string_view file, Json& out, ContentProblems& problems) {
    TrackingParser parser(out, file, problems);
    try {
        Json::sax_parse(text.begin(), text.end(), &parser);
        return true;
    } catch (const TooDeep& deep) {
        out = nullptr;
        problems.Add(file, deep.pointer,
                     "nested deeper than " + std::to_string(ContentLimits::maxJsonDepth) +
                         " levels of objects and arrays");
        return false;
    } catch (const Json::parse_error& error) {
        out = nullptr;
        problems.Add(file, "/", "invalid JSON at " + DescribeParseError(error, text));
        return false;
    } catch (const Json::exception& error) {
        // A number too large for a double ("1e400"); the parser gives no position for it.
        std::string what = error.what();
        if (const auto bracket = what.find("] "); bracket != std::string::npos) what.erase(0, bracket + 2);
        out = nullptr;
        problems.Add(file, "/", "invalid JSON: " + what);
        return false;
    }
}

Json JsonFile::Read(std::string_view text, std::string_view file) {
    ContentProblems problems;
    Json parsed;
    Parse(text, file, parsed, problems);
    problems.ThrowIfAny();
    return parsed;
}

}  // namespace Orrery::Engine
