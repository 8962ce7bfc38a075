/*
 * Judges a typed line as a number and converts it. After leading blanks, an ampersand selects the
 * hexadecimal and octal reading; anything else is stripped of blanks and read as a decimal. Both
 * readers move one index through the text and refuse whatever is left over, then check the type
 * mark, and only then convert, so a malformed answer is refused before its range or type matters.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <string>

#include "console/answer_rules.h"

namespace console {

namespace {

// Both ends are allowed values. They bound answers that carry a `%` or `&` mark; unmarked ones are
// limited only by what a Real can hold.
constexpr std::int64_t INTEGER_LOWEST = -32768;
constexpr std::int64_t INTEGER_HIGHEST = 32767;
constexpr std::int64_t LONG_LOWEST = -2147483648LL;
constexpr std::int64_t LONG_HIGHEST = 2147483647LL;
// Beyond this an exponent decides overflow or underflow whatever the 255 digits say.
constexpr int EXPONENT_LIMIT = 99999;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool isTypeMark(char c) {
    return c == '!' || c == '#' || c == '%' || c == '&';
}

NumberAnswer accepted(Real value) {
    return {NumberVerdict::Accepted, value};
}
NumberAnswer verdict(NumberVerdict v) {
    return {v, 0};
}

// Reads characters while `accept` holds, from `at` on.
template <typename Predicate>
std::string_view takeWhile(std::string_view text, std::size_t& at, Predicate accept) {
    // `at` ends on the first character not taken, so calls can be chained; an empty run leaves it
    // where it was. The result is a view into `text`, which must outlive it.
    const std::size_t start = at;
    while (at < text.size() && accept(text[at])) ++at;
    return text.substr(start, at - start);
}

// Whether plain digits with their sign lie in [lowest, highest].
bool wholeInRange(bool negative, std::string_view digits, std::int64_t lowest,
                  std::int64_t highest) {
    // For no digits or all zeros the search gives npos, which the minimum turns into removing
    // everything; the magnitude is then 0.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    // Ten digits fit easily in 64 bits, and more than ten, leading zeros gone, lie outside both
    // ranges used here.
    if (digits.size() > 10) return false;
    std::int64_t magnitude = 0;
    for (char c : digits) magnitude = magnitude * 10 + (c - '0');
    // The sign is applied before comparing because the lowest value is one further from zero:
    // -32768 passes, 32768 does not.
    const std::int64_t value = negative ? -magnitude : magnitude;
    return value >= lowest && value <= highest;
}

// The decimal form, blanks already removed: [sign] digits [. digits] [E|D [sign] digits]
// [mark]. One rounding from the decimal text to the nearest Real.
NumberAnswer decimalAnswer(std::string_view text) {
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    const std::string_view whole = takeWhile(text, at, isDigit);
    bool point = false;
    std::string_view fraction;
    if (at < text.size() && text[at] == '.') {
        point = true;
        ++at;
        fraction = takeWhile(text, at, isDigit);
    }
    // One side of the point is enough: "5." and ".5" pass, "." alone does not.
    if (whole.empty() && fraction.empty()) return verdict(NumberVerdict::Refused);

    bool exponentGiven = false;
    int exponent = 0;
    if (at < text.size() && std::string_view("EeDd").find(text[at]) != std::string_view::npos) {
        exponentGiven = true;
        ++at;
        bool exponentNegative = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            exponentNegative = text[at++] == '-';
        const std::string_view digits = takeWhile(text, at, isDigit);
        if (digits.empty()) return verdict(NumberVerdict::Refused);
        // Limiting at every digit keeps the int from overflowing: the largest intermediate value
        // is 99999 * 10 + 9 = 999999.
        for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), EXPONENT_LIMIT);
        if (exponentNegative) exponent = -exponent;
    }

    char mark = 0;
    if (at < text.size() && isTypeMark(text[at])) mark = text[at++];
    // Must come before the mark checks, so that "40000%x" is refused rather than called a type
    // mismatch.
    if (at != text.size()) return verdict(NumberVerdict::Refused);

    const bool plainDigits = !point && !exponentGiven;
    // "40000%", "1.5%" and "1E2%" are all mismatches. The marks "!" and "#" are accepted and
    // change nothing.
    if (mark == '%' &&
        !(plainDigits && wholeInRange(negative, whole, INTEGER_LOWEST, INTEGER_HIGHEST)))
        return verdict(NumberVerdict::TypeMismatch);
    if (mark == '&' && !(plainDigits && wholeInRange(negative, whole, LONG_LOWEST, LONG_HIGHEST)))
        return verdict(NumberVerdict::TypeMismatch);

    // `from_chars` takes neither a leading plus nor a D exponent, so the text is rebuilt: "+7."
    // becomes "7e0" and ".5D3" becomes "0.5e3".
    std::string canonical = negative ? "-" : "";
    canonical += whole.empty() ? std::string_view("0") : whole;
    if (!fraction.empty()) (canonical += '.') += fraction;
    canonical += 'e' + std::to_string(exponent);

    Real value = 0;
    const auto [end, error] =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    // `from_chars` uses this one error for too large and too small alike and leaves `value`
    // untouched, so the digits have to tell which it was.
    if (error == std::errc::result_out_of_range) {
        // Out of range either way: a first digit at or above the units place is too
        // large, anything else too small and becomes zero.
        const std::size_t lead = whole.find_first_not_of('0');
        // The power of ten of the first nonzero digit: "1200e50" gives 3 + 50 = 53, an overflow;
        // "0.004e-60" gives -3 - 60 = -63, a zero.
        const int firstPower =
            lead != std::string_view::npos
                ? static_cast<int>(whole.size() - 1 - lead) + exponent
                : -static_cast<int>(fraction.find_first_not_of('0') + 1) + exponent;
        if (firstPower >= 0) return verdict(NumberVerdict::Overflow);
        return accepted(negative ? -0.0f : 0.0f);
    }
    return accepted(value);
}

// The bits of octal digits, as hexadecimal digits.
std::string octalAsHex(std::string_view octal) {
    std::string bits;
    for (char c : octal) {
        const int digit = c - '0';
        for (int bit = 2; bit >= 0; --bit) bits.push_back(((digit >> bit) & 1) ? '1' : '0');
    }
    // Padding goes in front so that the value stays the same: "17" gives 001111, padded to
    // 00001111, hence "0F". The outer remainder adds nothing when the length is already a multiple
    // of 4.
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    std::string hex;
    for (std::size_t i = 0; i < bits.size(); i += 4) {
        int nibble = 0;
        for (std::size_t j = i; j < i + 4; ++j) nibble = nibble * 2 + (bits[j] - '0');
        hex.push_back("0123456789ABCDEF"[nibble]);
    }
    return hex;
}

// The whole-number forms &H.., &O.. and &.. (after the ampersand): unsigned, no blanks
// inside, only "!" or "#" as a mark.
NumberAnswer wholeNumberAnswer(std::string_view text) {
    std::size_t at = 0;
    std::string hex;
    if (at < text.size() && (text[at] == 'H' || text[at] == 'h')) {
        ++at;
        hex = takeWhile(text, at, isHexDigit);
    } else {
        // The letter O is optional: "&O17" and "&17" both give 15.
        if (at < text.size() && (text[at] == 'O' || text[at] == 'o')) ++at;
        const std::string_view octal = takeWhile(text, at, isOctalDigit);
        if (!octal.empty()) hex = octalAsHex(octal);
    }
    // Catches "&", "&H" and "&O" with no digits after them.
    if (hex.empty()) return verdict(NumberVerdict::Refused);

    // Blanks may stand before and after the mark; the text taken is of no interest, only the move
    // of `at`.
    takeWhile(text, at, isBlank);
    char mark = 0;
    if (at < text.size() && isTypeMark(text[at])) mark = text[at++];
    takeWhile(text, at, isBlank);
    if (at != text.size()) return verdict(NumberVerdict::Refused);
    if (mark == '%' || mark == '&') return verdict(NumberVerdict::TypeMismatch);

    // A hexadecimal float text rounds the whole number to a Real in one step.
    hex += "p0";
    Real value = 0;
    const auto [end, error] =
        std::from_chars(hex.data(), hex.data() + hex.size(), value, std::chars_format::hex);
    // A whole number cannot be too small for a Real, so out of range can only mean too large.
    if (error == std::errc::result_out_of_range) return verdict(NumberVerdict::Overflow);
    return accepted(value);
}

}  // namespace

NumberAnswer parseNumberAnswer(std::string_view typed) {
    std::size_t at = 0;
    takeWhile(typed, at, isBlank);
    // An empty or blank line is a valid answer and counts as 0.
    if (at == typed.size()) return accepted(0);
    // The rest is passed on with its blanks, so "& H1" is refused.
    if (typed[at] == '&') return wholeNumberAnswer(typed.substr(at + 1));

    std::string compact;
    // Blanks drop out even between digits: "1 2 . 5" is read as 12.5.
    std::copy_if(typed.begin() + at, typed.end(), std::back_inserter(compact),
                 [](char c) { return !isBlank(c); });
    return decimalAnswer(compact);
}

}  // namespace console
