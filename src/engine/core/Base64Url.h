#pragma once
// Base64 with the URL- and file-name-safe alphabet (A-Z a-z 0-9 - _) and no padding: bytes as text that
// goes unchanged into a link's fragment, a chat message or a file name.

#include <optional>
#include <string>
#include <string_view>

namespace Orrery::Engine {

class Base64Url {
  public:
    Base64Url() = delete;
    static std::string Encode(std::string_view bytes);
    /// The bytes of `text`; nothing when it holds a character outside the alphabet (padding included) or
    /// has a length no encoding gives (one more than a multiple of four), or when its last character has
    /// bits set that no encoding sets: every text has at most one reading.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace Orrery::Engine
