#pragma once
// One argument of a composite format: a text or a number. Numbers stay numbers so that a format item can
// say how to write them ({0:N2}, {0:D3}); integers and floating-point values are kept apart because
// some formats (D, X) take integers only.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace Orrery::Source {

class FormatArgument {
  public:
    using Value = std::variant<std::string, std::int64_t, double>;

    FormatArgument(std::string text) : value(std::move(text)) {}
    FormatArgument(std::string_view text) : value(std::string(text)) {}
    FormatArgument(const char* text) : value(std::string(text)) {}
    /// A character is a one-character text.
    FormatArgument(char character) : value(std::string(1, character)) {}
    /// Any integer; an unsigned value beyond the signed 64-bit range is kept as a floating-point value.
    template <typename T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>,
                               int> = 0>
    FormatArgument(T number) : value(Integer(number)) {}
    /// A float is kept as the double its shortest decimal form names (0.1f is 0.1), so it writes as
    /// written.
    FormatArgument(float number);
    FormatArgument(double number) : value(number) {}
    // A bool would silently become 0 or 1.
    FormatArgument(bool) = delete;

    const Value& Get() const noexcept { return value; }

  private:
    template <typename T>
    static Value Integer(T number) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (number > static_cast<T>(std::numeric_limits<std::int64_t>::max()))
                return static_cast<double>(number);
        }
        return static_cast<std::int64_t>(number);
    }

    Value value;
};

}  // namespace Orrery::Source
