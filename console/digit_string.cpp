#include "console/digit_string.h"

#include <cstdio>
#include <cstdlib>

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
    // "%.15e" of the exact double gives d.ddddddddddddddde±xx, correctly rounded.
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", SIGNIFICANT_DIGITS - 1, static_cast<double>(value));
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::string digits;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    const int firstPower = std::atoi(p + 1);
    return normalized(negative, std::move(digits), firstPower - (SIGNIFICANT_DIGITS - 1));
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
