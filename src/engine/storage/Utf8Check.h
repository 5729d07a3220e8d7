#pragma once
// UTF-8 validation for text that goes into or comes out of save data.

#include <string_view>

namespace Orrery::Engine {

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsValidUtf8(std::string_view text) noexcept;

}  // namespace Orrery::Engine
