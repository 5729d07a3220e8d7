#pragma once
// Shortest round-trip text of a float or double and its reverse, written with the C library only, in
// the form std::to_chars(first, last, value) gives (plain or scientific, whichever is shorter, plain on
// a tie; "inf", "-nan"). The web build's <charconv> stands on it; the desktop tests compare it with the
// real std::to_chars.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace OrreryLibcxx13 {

namespace Detail {

inline float ReadBack(const char* text, float) noexcept {
    return std::strtof(text, nullptr);
}
inline double ReadBack(const char* text, double) noexcept {
    return std::strtod(text, nullptr);
}

// Copies `text` to [first, last); nullptr when it does not fit.
inline char* Put(char* first, char* last, const char* text, std::size_t size) noexcept {
    if (static_cast<std::size_t>(last - first) < size) return nullptr;
    std::memcpy(first, text, size);
    return first + size;
}

}  // namespace Detail

/// Writes the shortest text that reads back as `value` into [first, last); returns its end, or nullptr
/// when the buffer is too small.
template <class T>
char* ShortestText(char* first, char* last, T value) noexcept {
    if (std::isnan(value))
        return std::signbit(value) ? Detail::Put(first, last, "-nan", 4) : Detail::Put(first, last, "nan", 3);
    if (std::isinf(value))
        return value < 0 ? Detail::Put(first, last, "-inf", 4) : Detail::Put(first, last, "inf", 3);
    if (value == 0)
        return std::signbit(value) ? Detail::Put(first, last, "-0", 2) : Detail::Put(first, last, "0", 1);

    // The fewest significant digits that read back as the same value.
    char sci[48];
    int digits = 1;
    for (; digits < std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (Detail::ReadBack(sci, value) == value) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));

    // sci is "[-]d[.ddd]e±XX": split it into sign, digit string and decimal exponent.
    const bool negative = sci[0] == '-';
    const char* p = sci + (negative ? 1 : 0);
    char mantissa[24];
    int count = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') mantissa[count++] = *p;
    while (count > 1 && mantissa[count - 1] == '0')
        --count;
    const int exponent = std::atoi(p + 1);

    // The scientific form as std::to_chars writes it: at least two exponent digits.
    char scientific[48];
    int s = 0;
    if (negative) scientific[s++] = '-';
    scientific[s++] = mantissa[0];
    if (count > 1) {
        scientific[s++] = '.';
        for (int i = 1; i < count; ++i)
            scientific[s++] = mantissa[i];
    }
    s += std::snprintf(scientific + s, sizeof scientific - static_cast<std::size_t>(s), "e%c%02d",
                       exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);

    // The plain form's length, to pick the shorter.
    const int plainLength =
        (negative ? 1 : 0) + (exponent >= 0 ? (exponent + 1 >= count ? exponent + 1 : count + 1)
                                            : 1 + 1 + (-exponent - 1) + count);
    if (plainLength > s) return Detail::Put(first, last, scientific, static_cast<std::size_t>(s));
    if (last - first < plainLength) return nullptr;
    char* out = first;
    if (exponent + 1 >= count) {
        // A whole number is written exactly (std::to_chars does), not as its digits padded with zeros.
        char whole[400];
        const int n = std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        return Detail::Put(first, last, whole, static_cast<std::size_t>(n));
    }
    if (negative) *out++ = '-';
    if (exponent >= 0) {
        for (int i = 0; i < count; ++i) {
            if (i == exponent + 1) *out++ = '.';
            *out++ = mantissa[i];
        }
    } else {
        *out++ = '0';
        *out++ = '.';
        for (int i = 0; i < -exponent - 1; ++i)
            *out++ = '0';
        for (int i = 0; i < count; ++i)
            *out++ = mantissa[i];
    }
    return out;
}

/// Where parsing stopped and how it went, in std::from_chars's terms.
struct ParsedNumber {
    const char* end;
    std::errc error;
};

/// Reads a decimal number as std::from_chars(first, last, value) does (general format: no leading
/// space or '+', no hexadecimal); `value` is untouched on failure.
template <class T>
ParsedNumber ParseFloat(const char* first, const char* last, T& value) noexcept {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last) return {first, std::errc::invalid_argument};
    const char c = *p;
    const bool digit = (c >= '0' && c <= '9') || c == '.';
    const bool word = c == 'i' || c == 'I' || c == 'n' || c == 'N';
    if (!digit && !word) return {first, std::errc::invalid_argument};
    // The general format stops a "0x" after the zero.
    std::size_t size = static_cast<std::size_t>(last - first);
    if (c == '0' && p + 1 != last && (p[1] == 'x' || p[1] == 'X'))
        size = static_cast<std::size_t>(p + 1 - first);
    std::string text(first, size);
    char* stop = nullptr;
    errno = 0;
    const T parsed = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), &stop))
                                                : static_cast<T>(std::strtod(text.c_str(), &stop));
    if (stop == text.c_str()) return {first, std::errc::invalid_argument};
    const char* end = first + (stop - text.c_str());
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

}  // namespace OrreryLibcxx13
