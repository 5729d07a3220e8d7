#pragma once
// A JSON pointer being walked (RFC 6901: "/objects/0/components/1"), used to say where in a content
// file a problem is. The whole document is written "/".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Orrery::Engine {

class JsonPointer {
  public:
    JsonPointer() = default;

    /// Steps into the member `key` of an object ("~" and "/" in keys are escaped as "~0" and "~1").
    void Push(std::string_view key) {
        std::string escaped;
        escaped.reserve(key.size());
        for (const char c : key) {
            if (c == '~')
                escaped += "~0";
            else if (c == '/')
                escaped += "~1";
            else
                escaped += c;
        }
        parts_.push_back(std::move(escaped));
    }
    /// Steps into the element `index` of an array.
    void Push(std::size_t index) { parts_.push_back(std::to_string(index)); }
    void Pop() noexcept {
        if (!parts_.empty()) parts_.pop_back();
    }
    std::size_t Depth() const noexcept { return parts_.size(); }

    /// The pointer's text; "/" for the whole document.
    std::string Text() const {
        if (parts_.empty()) return "/";
        std::string text;
        for (const std::string& part : parts_)
            text += "/" + part;
        return text;
    }
    /// The text of this pointer followed by one more key, without changing it.
    std::string With(std::string_view key) const {
        JsonPointer copy = *this;
        copy.Push(key);
        return copy.Text();
    }

  private:
    std::vector<std::string> parts_;
};

}  // namespace Orrery::Engine
