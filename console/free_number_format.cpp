#include <cstdlib>
#include <string>

#include "console/digit_string.h"
#include "console/number_format.h"

namespace console {

namespace {

constexpr std::size_t FREE_DIGITS = 7;

// "E", the sign and at least two digits.
std::string exponentPart(int power) {
    std::string digits = std::to_string(std::abs(power));
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return std::string("E") + (power < 0 ? '-' : '+') + digits;
}

}  // namespace

std::string freeNumberFormat(Real value) {
    const DigitString rounded = roundToDigits(digitString(value), FREE_DIGITS);
    const std::string& d = rounded.digits;
    const int n = static_cast<int>(d.size());
    const int e = rounded.exponent;

    std::string text(1, rounded.negative ? '-' : ' ');
    if (std::abs(e) > 7 || n + e > 7) {
        text += d.front();
        if (n > 1) text += '.' + d.substr(1);
        text += exponentPart(e + n - 1);
    } else if (n + e <= 0) {
        text += '.' + std::string(-(n + e), '0') + d;
    } else if (e >= 0) {
        text += d + std::string(e, '0');
    } else {
        text += d.substr(0, n + e) + '.' + d.substr(n + e);
    }
    return text + ' ';
}

}  // namespace console
