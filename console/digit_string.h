#pragma once

#include <string>

#include "core/real.h"

namespace console {

using core::Real;

// A value as significant decimal digits: magnitude = digits x 10^exponent, where
// `exponent` is the power of ten of the last digit. Trailing zeros are never kept;
// zero is the single digit "0" with exponent 0 and no sign.
struct DigitString {
    bool negative = false;
    std::string digits = "0";
    int exponent = 0;
};

// The 16 significant digits both number formats start from, rounded to nearest at the
// sixteenth digit. The value must be finite.
DigitString digitString(Real value);

// Keeps at most `count` significant digits, a half or more rounding the magnitude up;
// a carry through all nines leaves a single 1 one power higher.
DigitString roundToDigits(const DigitString& value, std::size_t count);

}  // namespace console
