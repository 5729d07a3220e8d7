#include "engine/content/JsonFile.h"

#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentProblems.h"
#include "engine/content/JsonPointer.h"

namespace Orrery::Engine {

namespace {

using Json = nlohmann::json;

// Follows the parser's events to know where it is, so that a repeated key can be reported at its
// JSON pointer.
class DuplicateKeyFinder {
  public:
    DuplicateKeyFinder(std::string_view file, ContentProblems& problems) : file_(file), problems_(problems) {}

    bool OnEvent(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                EnterElement();
                frames_.push_back(Frame{true});
                break;
            case Json::parse_event_t::array_start:
                EnterElement();
                frames_.push_back(Frame{false});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!frames_.empty()) frames_.pop_back();
                break;
            case Json::parse_event_t::key:
                if (!frames_.empty() && parsed.is_string()) {
                    Frame& frame = frames_.back();
                    frame.key = parsed.get<std::string>();
                    if (!frame.keys.insert(frame.key).second)
                        problems_.Add(file_, Pointer(), "duplicate key \"" + frame.key + "\"");
                }
                break;
            case Json::parse_event_t::value:
                EnterElement();
                break;
        }
        return true;
    }

  private:
    struct Frame {
        bool object;
        std::string key;
        std::size_t index = 0;
        bool started = false;
        std::set<std::string, std::less<>> keys;
    };

    // A new element of the innermost array starts.
    void EnterElement() {
        if (frames_.empty() || frames_.back().object) return;
        Frame& frame = frames_.back();
        if (frame.started)
            ++frame.index;
        else
            frame.started = true;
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
    DuplicateKeyFinder finder(file, problems);
    try {
        out = Json::parse(text.begin(), text.end(), [&finder](int, Json::parse_event_t event, Json& parsed) {
            return finder.OnEvent(event, parsed);
        });
        return true;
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

}  // namespace Orrery::Engine
