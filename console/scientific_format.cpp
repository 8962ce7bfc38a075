#include <cstdlib>
#include <string>

#include "console/digit_string.h"
#include "console/number_format.h"

namespace console {

namespace {

constexpr std::size_t SCIENTIFIC_DIGITS = 3;

}  // namespace

// The "#" before the point is only the sign place, so the magnitude is written as
// 0.ddd x 10^x and no digit ever stands before the point.
std::string scientificFormat(Real value) {
    const DigitString rounded = roundToDigits(digitString(value), SCIENTIFIC_DIGITS);
    const bool zero = rounded.digits == "0";
    std::string digits = zero ? "000" : rounded.digits;
    digits.resize(SCIENTIFIC_DIGITS, '0');
    const int power = zero ? 0 : rounded.exponent + static_cast<int>(rounded.digits.size());

    std::string exponent = std::to_string(std::abs(power));
    if (exponent.size() < 2) exponent.insert(0, 1, '0');
    return std::string(rounded.negative ? "-" : "0") + '.' + digits + 'E' +
           (power < 0 ? '-' : '+') + exponent;
}

}  // namespace console
