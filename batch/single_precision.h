#pragma once

#include <optional>
#include <string_view>

#include "core/real.h"

namespace batch {

// The Real that the dialogue makes of the same decimal typed as an answer: one rounding
// from the decimal text to the nearest Real. None where the dialogue would take no
// positive value from it: a number beyond the range of a Real, or one that becomes 0.
// `text` is a decimal number (digits, point, exponent, sign, TOML's underscores).
std::optional<core::Real> singlePrecisionOf(std::string_view text);

// The decimal text as a double, the whole text and nothing else; none when it is none.
std::optional<double> doubleOf(std::string_view text);

// Whether the decimal text is a positive number that a double cannot hold to its every
// digit: above the largest double, or below the smallest normal one, where the digits
// are lost one by one and at last all of them, to 0.
bool beyondDoubleRange(std::string_view text);

// The range of the positive numbers a double holds to its every digit, for the refusals.
inline constexpr std::string_view DOUBLE_RANGE =
    "2.2250738585072014e-308 to 1.7976931348623157e+308";

}  // namespace batch
