#pragma once
// Writes a number under a standard numeric format string, the way the invariant culture does: "."
// for the decimal point, "," between groups of thousands, "-" before negatives, "NaN", "Infinity".
//
//   D[n]  integer, at least n digits          X[n] / x[n]  integer in hexadecimal, at least n digits
//   F[n]  fixed point, n decimals (2)         N[n]         as F with group separators
//   E[n]  d.ddddE+ddd, n decimals (6)         P[n]         times 100 as N, then " %"
//   G[n]  the shorter of fixed and E, n significant digits (shortest that reads back when omitted)
//   R     shortest form that reads back       (empty)      as G
//
// Ties round to even. A format string of another shape (a custom pattern like "0.00") is a
// FormatError naming it.

#include <string>
#include <string_view>

#include "game/ui/localization/FormatArgument.h"

namespace Orrery::Source {

class NumberFormat {
  public:
    NumberFormat() = delete;

    /// `argument` written under `formatString`; a text argument is written as it is, whatever the format.
    static std::string Write(const FormatArgument& argument, std::string_view formatString);
};

}  // namespace Orrery::Source
