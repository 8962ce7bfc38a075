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

}  // namespace batch
