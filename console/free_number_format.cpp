#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <string>

#include "console/digit_string.h"
#include "console/number_format.h"

namespace console {

namespace {

constexpr std::size_t FREE_DIGITS = 7;

}  // namespace

// The text is put together in a buffer and made a string once: a number is printed in
// every question about a column.
std::string freeNumberFormat(Real value) {
    const DigitString rounded = roundToDigits(digitString(value), FREE_DIGITS);
    std::array<char, FREE_DIGITS> digits;
    const int n = static_cast<int>(rounded.digits.copy(digits.data(), FREE_DIGITS));
    const char* const d = digits.data();
    const int e = rounded.exponent;

    // A sign, at most seven digits with zeros and a point, or an exponent, and a blank:
    // some fifteen characters.
    std::array<char, 32> text;
    char* out = text.data();
    *out++ = rounded.negative ? '-' : ' ';
    if (e < -7 || e > 7 || n + e > 7) {
        // "E", the sign and at least two digits.
        *out++ = d[0];
        if (n > 1) {
            *out++ = '.';
            out = std::copy(d + 1, d + n, out);
        }
        const int power = e + n - 1;
        *out++ = 'E';
        *out++ = power < 0 ? '-' : '+';
        if (std::abs(power) < 10) *out++ = '0';
        out = std::to_chars(out, text.data() + text.size() - 1, std::abs(power)).ptr;
    } else if (n + e <= 0) {
        *out++ = '.';
        out = std::fill_n(out, -(n + e), '0');
        out = std::copy(d, d + n, out);
    } else if (e >= 0) {
        out = std::copy(d, d + n, out);
        out = std::fill_n(out, e, '0');
    } else {
        out = std::copy(d, d + (n + e), out);
        *out++ = '.';
        out = std::copy(d + (n + e), d + n, out);
    }
    *out++ = ' ';
    return std::string(text.data(), out);
}

}  // namespace console
