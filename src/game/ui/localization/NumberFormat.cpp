/*
 * Turns a number and a format string into text. Write returns text arguments at once, parses the
 * format into a NumberStyle, then picks the integer or the floating-point writer by the argument's
 * stored type. The integer writer works on decimal digits to stay exact and passes to the
 * floating-point one only for exponent forms or a G or R with a precision. printf produces the raw
 * digits, and small helpers add group separators, exponent padding and leading zeros.
 */
#include "game/ui/localization/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Errors.h"

namespace Orrery::Source {

using Engine::FormatError;

namespace {

struct NumberStyle {
    char kind = 'G';     // upper case
    bool lower = false;  // e, g, x: lower-case exponent or hex digits
    // Stays distinct from an explicit 0: "F" gives two decimals, "F0" none.
    int precision = -1;  // -1: the format's default
};

NumberStyle Parse(std::string_view formatString) {
    NumberStyle style;
    // An empty format keeps the defaults, which is G without a precision.
    if (formatString.empty()) return style;
    const char letter = formatString[0];
    const std::string_view digits = formatString.substr(1);
    // Accepts one letter followed by nothing but digits: "N2" passes, while "0.00" fails on its
    // first character and "F2x" on its last.
    const bool standard = std::isalpha(static_cast<unsigned char>(letter)) &&
                          digits.find_first_not_of("0123456789") == std::string_view::npos;
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (!standard || std::string_view("DXFNEPGR").find(kind) == std::string_view::npos)
        throw FormatError("format string \"" + std::string(formatString) +
                          "\" is not one of D, X, F, N, E, P, G, R with an optional precision");
    style.kind = kind;
    style.lower = letter != kind;
    // Two digits at most: no game text needs more, and printf's output stays bounded.
    if (digits.size() > 2)
        throw FormatError("format string \"" + std::string(formatString) + "\": precision above 99");
    // At most two digits reach atoi, so it cannot overflow; "D05" gives 5.
    if (!digits.empty()) style.precision = std::atoi(std::string(digits).c_str());
    return style;
}

// Runs snprintf twice: the first call only measures, the second writes into a buffer with one
// extra byte for the terminator, which the final resize drops. The pattern must take an int
// precision and then a double.
std::string Printf(const char* pattern, int precision, double value) {
    const int size = std::snprintf(nullptr, 0, pattern, precision, value);
    std::string out(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), pattern, precision, value);
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// "1,234,567.89" from "1234567.89" (a leading "-" stays in front).
std::string Grouped(const std::string& fixed) {
    const std::size_t begin = !fixed.empty() && fixed[0] == '-' ? 1 : 0;
    std::size_t end = fixed.find('.');
    if (end == std::string::npos) end = fixed.size();
    std::string out = fixed.substr(0, begin);
    for (std::size_t i = begin; i < end; ++i) {
        // A comma goes in wherever the number of integer digits left is a multiple of three. For
        // "-1234.5", begin is 1 and end is 5, so it falls at i = 2 and gives "-1,234.5". The i >
        // begin test stops "123" from becoming ",123".
        if (i > begin && (end - i) % 3 == 0) out += ',';
        out += fixed[i];
    }
    return out + fixed.substr(end);
}

// Pads the exponent of "1.5E+7" to `digits` digits ("1.5E+007").
std::string WithExponentDigits(std::string text, std::size_t digits) {
    // %g may have chosen fixed point, in which case there is no exponent and the text passes
    // through unchanged.
    const std::size_t e = text.find_first_of("Ee");
    if (e == std::string::npos || e + 2 > text.size()) return text;
    const std::size_t first = e + 2;  // past the sign
    const std::size_t have = text.size() - first;
    if (have < digits) text.insert(first, digits - have, '0');
    return text;
}

// The fewest significant digits that read back as `value`, fixed point for exponents from -5 (exclusive)
// to 15 (exclusive), else d.dddE+dd.
std::string Shortest(double value, bool lower) {
    int digits = 1;
    // Tries 1 to 16 digits and falls through to 17, which is enough to read back any double. 0.1
    // stops at one digit.
    for (; digits < 17; ++digits)
        if (std::strtod(Printf("%.*e", digits - 1, value).c_str(), nullptr) == value) break;
    const std::string scientific = Printf("%.*e", digits - 1, value);
    // The exponent is read from the rounded text, not computed from the value, so it agrees with
    // the digits chosen above.
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    // Turns significant digits into decimals: 1234.5 needs 5 digits at exponent 3, so 5 - 1 - 3 =
    // 1 decimal. 1200 needs 2 digits, which gives -2, and max raises that to 0.
    if (exponent > -5 && exponent < 15) return Printf("%.*f", std::max(0, digits - 1 - exponent), value);
    return WithExponentDigits(Printf(lower ? "%.*e" : "%.*E", digits - 1, value), 2);
}

std::string WriteDouble(double value, const NumberStyle& style) {
    // NaN and the infinities must leave before any printf call, which would spell them its own
    // way.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    const int p = style.precision;
    switch (style.kind) {
        case 'F':
            return Printf("%.*f", p < 0 ? 2 : p, value);
        case 'N':
            return Grouped(Printf("%.*f", p < 0 ? 2 : p, value));
        case 'P':
            return Grouped(Printf("%.*f", p < 0 ? 2 : p, value * 100.0)) + " %";
        case 'E':
            return WithExponentDigits(Printf(style.lower ? "%.*e" : "%.*E", p < 0 ? 6 : p, value), 3);
        case 'G':
            // "G0" counts as no precision and takes the shortest form.
            if (p > 0) return WithExponentDigits(Printf(style.lower ? "%.*g" : "%.*G", p, value), 2);
            return Shortest(value, style.lower);
        case 'R':
            return Shortest(value, style.lower);
        // D and X end here, since they have no meaning for a floating-point value.
        default:
            throw FormatError(std::string("format ") + style.kind + " takes integers only, not " +
                              Shortest(value, false));
    }
}

// `digits` with leading zeros up to `width` characters.
std::string ZeroPadded(const std::string& digits, int width) {
    // A precision of -1, or one smaller than the digit count, gives no padding because max stops
    // at 0.
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(digits.size()))), '0') +
           digits;
}

std::string WriteInteger(std::int64_t value, const NumberStyle& style) {
    const bool negative = value < 0;
    // The magnitude without overflow at the most negative value.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    const std::string sign = negative ? "-" : "";
    const int p = style.precision;
    switch (style.kind) {
        case 'D':
            return sign + ZeroPadded(digits, p);
        case 'X': {
            char buffer[24];
            // Formats the two's complement bits, so there is never a minus sign: -1 becomes
            // sixteen F digits, which fit the buffer with the terminator.
            std::snprintf(buffer, sizeof buffer, style.lower ? "%llx" : "%llX",
                          static_cast<unsigned long long>(static_cast<std::uint64_t>(value)));
            return ZeroPadded(buffer, p);
        }
        case 'F':
        case 'N':
        case 'P': {
            // Exact: the integer's own digits, two more for percent, then zero decimals.
            const std::string whole = style.kind == 'P' && magnitude != 0 ? digits + "00" : digits;
            const int decimals = p < 0 ? 2 : p;
            std::string fixed = sign + whole;
            if (decimals > 0) fixed += "." + std::string(static_cast<std::size_t>(decimals), '0');
            if (style.kind == 'F') return fixed;
            return style.kind == 'P' ? Grouped(fixed) + " %" : Grouped(fixed);
        }
        case 'G':
        case 'R':
            // Without a precision every digit is kept, however long the number, and no exponent
            // form is used.
            if (p <= 0) return sign + digits;
            return WriteDouble(static_cast<double>(value), style);
        // E is the one kind left for this branch.
        default:
            return WriteDouble(static_cast<double>(value), style);
    }
}

}  // namespace

std::string NumberFormat::Write(const FormatArgument& argument, std::string_view formatString) {
    const FormatArgument::Value& value = argument.Get();
    // Returned before Parse, so a text argument never fails on its format string.
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    const NumberStyle style = Parse(formatString);
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return WriteInteger(*integer, style);
    return WriteDouble(std::get<double>(value), style);
}

}  // namespace Orrery::Source
