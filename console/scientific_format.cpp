/*
 * Reads an exponential picture into a digit count and writes a number with a given count of
 * digits. scientificDigits matches the fixed ends of the picture and then checks what is left
 * between them. scientificFormat rounds first and builds sign, point, digits and exponent from the
 * rounded digits alone.
 */
#include <cstdlib>
#include <string>

#include "console/digit_string.h"
#include "console/number_format.h"

namespace console {

namespace {

constexpr std::size_t MOST_DIGITS = 7;
constexpr std::string_view EXPONENT_PLACES = "^^^^";

}  // namespace

std::optional<std::size_t> scientificDigits(std::string_view picture) {
    constexpr std::string_view SIGN_AND_POINT = "#.";
    if (picture.size() < SIGN_AND_POINT.size() + EXPONENT_PLACES.size() ||
        !picture.starts_with(SIGN_AND_POINT) || !picture.ends_with(EXPONENT_PLACES))
        return std::nullopt;
    const std::string_view digits = picture.substr(
        SIGN_AND_POINT.size(), picture.size() - SIGN_AND_POINT.size() - EXPONENT_PLACES.size());
    if (digits.empty() || digits.size() > MOST_DIGITS ||
        digits.find_first_not_of('#') != std::string_view::npos)
        return std::nullopt;
    return digits.size();
}

// The "#" before the point is only the sign place, so the magnitude is written as
// 0.ddd x 10^x and no digit ever stands before the point.
std::string scientificFormat(Real value, std::size_t count) {
    const DigitString rounded = roundToDigits(digitString(value), count);
    const bool zero = rounded.digits == "0";
    std::string digits = zero ? "0" : rounded.digits;
    digits.resize(count, '0');
    // The digits count as a whole number times a power of ten, so putting the point before them
    // adds their number, zeros padded above left out: 1234.5 to three digits is 123 x 10^1, and 1
    // + 3 gives 4.
    const int power = zero ? 0 : rounded.exponent + static_cast<int>(rounded.digits.size());

    std::string exponent = std::to_string(std::abs(power));
    if (exponent.size() < 2) exponent.insert(0, 1, '0');
    return std::string(rounded.negative ? "-" : "0") + '.' + digits + 'E' +
           (power < 0 ? '-' : '+') + exponent;
}

}  // namespace console
