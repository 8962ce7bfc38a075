#include "console/digit_string.h"

#include <charconv>
#include <cstring>

namespace console {

namespace {

constexpr int SIGNIFICANT_DIGITS = 16;

// Moves trailing zeros into the exponent; all zeros become the zero value.
DigitString normalized(bool negative, std::string digits, int exponent) {
    const std::size_t last = digits.find_last_not_of('0');
    if (last == std::string::npos) return DigitString{};
    exponent += static_cast<int>(digits.size() - 1 - last);
    digits.erase(last + 1);
    return DigitString{negative, std::move(digits), exponent};
}

}  // namespace

DigitString digitString(Real value) {
    // The exact double to 16 significant digits, correctly rounded (a tie to the even
    // digit), as [-]d.ddddddddddddddde±xx.
    char text[32];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, static_cast<double>(value),
                      std::chars_format::scientific, SIGNIFICANT_DIGITS - 1);
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[SIGNIFICANT_DIGITS];
    digits[0] = p[0];
    std::memcpy(digits + 1, p + 2, SIGNIFICANT_DIGITS - 1);
    const char* const exponentMark = p + SIGNIFICANT_DIGITS + 1;
    int firstPower = 0;
    std::from_chars(exponentMark + (exponentMark[1] == '+' ? 2 : 1), written.ptr, firstPower);
    // Trailing zeros move into the exponent; all zeros are the zero value.
    int last = SIGNIFICANT_DIGITS - 1;
    while (last >= 0 && digits[last] == '0') --last;
    if (last < 0) return DigitString{};
    return DigitString{negative, std::string(digits, static_cast<std::size_t>(last) + 1),
                       firstPower - last};
}

DigitString roundToDigits(const DigitString& value, std::size_t count) {
    if (value.digits.size() <= count) return value;
    std::string kept = value.digits.substr(0, count);
    const int exponent = value.exponent + static_cast<int>(value.digits.size() - count);
    if (value.digits[count] >= '5') {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    return normalized(value.negative, std::move(kept), exponent);
}

}  // namespace console
