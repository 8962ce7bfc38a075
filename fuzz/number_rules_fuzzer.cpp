// The number rules on arbitrary answers, against a second reading of the same answer: a
// regular expression for the forms, the C library's correctly rounded strtof for the
// value, and plain integer arithmetic for the type marks and the octal form.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "console/answer_rules.h"
#include "fuzz_check.h"

namespace {

using console::NumberAnswer;
using console::NumberVerdict;
using core::Real;

// The regular expressions recurse per character; the line editor never gives more than 255.
constexpr std::size_t ORACLE_LIMIT = 300;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool sameBits(Real a, Real b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameAnswer(const NumberAnswer& a, const NumberAnswer& b) {
    if (a.verdict != b.verdict) return false;
    return a.verdict != NumberVerdict::Accepted || sameBits(a.value, b.value);
}

// The value strtof gives a number text, or Overflow when it is beyond the range of a Real.
NumberAnswer byStrtof(const std::string& text) {
    errno = 0;
    const float value = std::strtof(text.c_str(), nullptr);
    if (std::isinf(value)) return {NumberVerdict::Overflow, 0};
    return {NumberVerdict::Accepted, value};
}

// Octal digits to hexadecimal ones through a number held in 32-bit words.
std::string octalToHex(const std::string& octal) {
    std::vector<std::uint32_t> words{0};  // least significant first
    for (char c : octal) {
        std::uint64_t carry = static_cast<std::uint64_t>(c - '0');
        for (std::uint32_t& word : words) {
            const std::uint64_t product = static_cast<std::uint64_t>(word) * 8 + carry;
            word = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) words.push_back(static_cast<std::uint32_t>(carry));
    }
    std::string hex;
    char piece[9];
    for (auto word = words.rbegin(); word != words.rend(); ++word) {
        std::snprintf(piece, sizeof piece, "%08X", *word);
        hex += piece;
    }
    return hex;
}

NumberAnswer expectedDecimal(const std::string& compact) {
    static const std::regex form(R"(([+-]?)(\d*)(\.(\d*))?([EeDd]([+-]?\d+))?([!#%&]?))");
    std::smatch m;
    if (!std::regex_match(compact, m, form)) return {NumberVerdict::Refused, 0};
    const std::string sign = m[1], whole = m[2], fraction = m[4], exponent = m[6], mark = m[7];
    const bool point = m[3].matched, exponentGiven = m[5].matched;
    if (whole.empty() && fraction.empty()) return {NumberVerdict::Refused, 0};

    if (mark == "%" || mark == "&") {
        if (point || exponentGiven) return {NumberVerdict::TypeMismatch, 0};
        // Rounding to double keeps the order with the bounds, which are doubles exactly.
        const double integer = std::strtod((sign + whole).c_str(), nullptr);
        const double lowest = mark == "%" ? -32768.0 : -2147483648.0;
        const double highest = mark == "%" ? 32767.0 : 2147483647.0;
        if (integer < lowest || integer > highest) return {NumberVerdict::TypeMismatch, 0};
    }
    return byStrtof(sign + (whole.empty() ? "0" : whole) + "." + fraction + "e" +
                    (exponentGiven ? exponent : "0"));
}

NumberAnswer expectedWholeNumber(const std::string& afterAmpersand) {
    static const std::regex form(
        R"(((?:[Hh]([0-9A-Fa-f]+))|(?:[Oo]?([0-7]+)))[ \t\n]*([!#%&]?)[ \t\n]*)");
    std::smatch m;
    if (!std::regex_match(afterAmpersand, m, form)) return {NumberVerdict::Refused, 0};
    if (m[4] == "%" || m[4] == "&") return {NumberVerdict::TypeMismatch, 0};
    const std::string hex = m[2].matched ? std::string(m[2]) : octalToHex(m[3]);
    return byStrtof("0x" + hex);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string typed(reinterpret_cast<const char*>(data), size);
    const NumberAnswer answer = console::parseNumberAnswer(typed);

    if (answer.verdict == NumberVerdict::Accepted)
        FUZZ_REQUIRE(std::isfinite(answer.value), "an accepted number is finite");
    else
        FUZZ_REQUIRE(answer.value == 0, "a refused answer carries no value");

    // Blanks around the answer never matter.
    FUZZ_REQUIRE(sameAnswer(answer, console::parseNumberAnswer(" \t\n" + typed + " \t\n")),
                 "blanks before and after the answer change nothing");

    std::size_t at = 0;
    while (at < typed.size() && isBlank(typed[at])) ++at;
    std::string compact;
    for (std::size_t i = at; i < typed.size(); ++i)
        if (!isBlank(typed[i])) compact.push_back(typed[i]);

    if (at == typed.size()) {
        FUZZ_REQUIRE(answer.verdict == NumberVerdict::Accepted && sameBits(answer.value, 0.0f),
                     "an empty answer is 0");
        return 0;
    }
    if (typed[at] != '&') {
        // Inside a decimal number blanks are ignored.
        FUZZ_REQUIRE(sameAnswer(answer, console::parseNumberAnswer(compact)),
                     "blanks inside a decimal number are ignored");
        if (compact.size() <= ORACLE_LIMIT)
            FUZZ_REQUIRE(sameAnswer(answer, expectedDecimal(compact)),
                         "the decimal answer reads as strtof reads it");
    } else if (typed.size() - at <= ORACLE_LIMIT) {
        FUZZ_REQUIRE(sameAnswer(answer, expectedWholeNumber(typed.substr(at + 1))),
                     "the whole-number answer reads as its digits say");
    }
    return 0;
}
