#include "console/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "console/digit_string.h"

namespace console {
namespace {

struct FormatCase {
    Real value;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << std::hexfloat << c.value << " -> \"" << c.text << '"';
}

constexpr Real LARGEST = std::numeric_limits<Real>::max();
constexpr Real SMALLEST = std::numeric_limits<Real>::denorm_min();

class FreeNumberFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(FreeNumberFormat, WritesSignPlaceSevenDigitsAndTrailingBlank) {
    EXPECT_EQ(freeNumberFormat(GetParam().value), GetParam().text);
}

// The table of the free format, one row per value.
INSTANTIATE_TEST_SUITE_P(
    Table, FreeNumberFormat,
    testing::Values(FormatCase{0.0f, " 0 "}, FormatCase{1.0f, " 1 "}, FormatCase{10.0f, " 10 "},
                    FormatCase{1000.0f, " 1000 "}, FormatCase{-3.0f, "-3 "},
                    FormatCase{0.5f, " .5 "}, FormatCase{1.1f, " 1.1 "},
                    FormatCase{0.001f, " .001 "}, FormatCase{1234.5f, " 1234.5 "},
                    FormatCase{9999999.0f, " 9999999 "}, FormatCase{12345678.0f, " 1.234568E+07 "},
                    FormatCase{10000000.0f, " 1E+07 "}, FormatCase{2.5E+07f, " 2.5E+07 "},
                    FormatCase{0.1234567f, " .1234567 "}, FormatCase{0.01234567f, " 1.234567E-02 "},
                    FormatCase{1E-06f, " .000001 "}, FormatCase{1E-07f, " .0000001 "},
                    FormatCase{1E-08f, " 1E-08 "}, FormatCase{1.25664E-06f, " 1.25664E-06 "}));

// 1048576.5 and 1234567.5 are exact Reals: the eighth digit 5 rounds the magnitude up,
// also when the seventh digit is even. 9.9999997E-05 is 0.0000999999974..., whose
// seven nines carry into a single 1. The extremes of the Real range need two-digit
// exponents; -1.234568E-02 is the longest text the format can give.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, FreeNumberFormat,
    testing::Values(FormatCase{1048576.5f, " 1048577 "}, FormatCase{-1048576.5f, "-1048577 "},
                    FormatCase{1234567.5f, " 1234568 "}, FormatCase{-0.5f, "-.5 "},
                    FormatCase{-0.0f, " 0 "}, FormatCase{9.9999997E-05f, " .0001 "},
                    FormatCase{99999.99f, " 99999.99 "}, FormatCase{1234567.0f, " 1234567 "},
                    FormatCase{123.4567f, " 123.4567 "}, FormatCase{1200.0f, " 1200 "},
                    FormatCase{1.2E-06f, " .0000012 "}, FormatCase{1.2E-07f, " 1.2E-07 "},
                    FormatCase{-12345678.0f, "-1.234568E+07 "},
                    FormatCase{-0.01234567f, "-1.234567E-02 "},
                    FormatCase{LARGEST, " 3.402823E+38 "}, FormatCase{SMALLEST, " 1.401298E-45 "},
                    FormatCase{-SMALLEST, "-1.401298E-45 "}));

class ScientificFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(ScientificFormat, WritesNineCharactersWithNoDigitBeforeThePoint) {
    EXPECT_EQ(scientificFormat(GetParam().value), GetParam().text);
}

// The table of "#.###^^^^", one row per value.
INSTANTIATE_TEST_SUITE_P(
    Table, ScientificFormat,
    testing::Values(FormatCase{0.0f, "0.000E+00"}, FormatCase{0.5f, "0.500E+00"},
                    FormatCase{1.5f, "0.150E+01"}, FormatCase{1000.0f, "0.100E+04"},
                    FormatCase{1234.5f, "0.123E+04"}, FormatCase{-1234.5f, "-.123E+04"},
                    FormatCase{999.6f, "0.100E+04"}, FormatCase{0.001f, "0.100E-02"},
                    FormatCase{1.25664E-06f, "0.126E-05"}, FormatCase{2.5E+07f, "0.250E+08"}));

// 1.125 is exact: its half rounds up (an even rule would give 112). 0.09995 is
// 0.0999500006..., whose carry moves the exponent from -1 to 0; 999.5 is exact.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ScientificFormat,
    testing::Values(FormatCase{-0.0f, "0.000E+00"}, FormatCase{1.125f, "0.113E+01"},
                    FormatCase{999.5f, "0.100E+04"}, FormatCase{0.09995f, "0.100E+00"},
                    FormatCase{0.9996f, "0.100E+01"}, FormatCase{125.0f, "0.125E+03"},
                    FormatCase{-1E-10f, "-.100E-09"}, FormatCase{LARGEST, "0.340E+39"},
                    FormatCase{SMALLEST, "0.140E-44"}, FormatCase{-SMALLEST, "-.140E-44"}));

struct PictureCase {
    const char* picture;
    std::optional<std::size_t> digits;
};

TEST(ScientificPicture, GivesTheDigitsAfterThePointOrNothing) {
    const PictureCase cases[] = {
        {"#.###^^^^", 3},
        {"#.#^^^^", 1},
        {"#.#######^^^^", 7},
        {"#.########^^^^", std::nullopt},
        {"#.^^^^", std::nullopt},
        {"##.##^^^^", std::nullopt},
        {"#.###", std::nullopt},
        {"#.###^^^", std::nullopt},
        {"#.#x#^^^^", std::nullopt},
        {"", std::nullopt},
        {"#.^^^", std::nullopt},
    };
    for (const PictureCase& c : cases)
        EXPECT_EQ(scientificDigits(c.picture), c.digits) << c.picture;
}

// More or fewer digits round and fill up alike; the carry through all nines too.
TEST(ScientificFormatDigits, RoundsToTheDigitsAsked) {
    EXPECT_EQ(scientificFormat(1234.5f, 1), "0.1E+04");
    EXPECT_EQ(scientificFormat(1234.5f, 5), "0.12345E+04");
    EXPECT_EQ(scientificFormat(1.5f, 7), "0.1500000E+01");
    EXPECT_EQ(scientificFormat(0.0f, 2), "0.00E+00");
    EXPECT_EQ(scientificFormat(-99.96f, 2), "-.10E+03");
}

struct DigitCase {
    Real value;
    bool negative;
    const char* digits;
    int exponent;
};

void PrintTo(const DigitCase& c, std::ostream* os) {
    *os << std::hexfloat << c.value;
}

class SixteenDigitString : public testing::TestWithParam<DigitCase> {};

TEST_P(SixteenDigitString, KeepsSixteenRoundedDigitsWithoutTrailingZeros) {
    const DigitString d = digitString(GetParam().value);
    EXPECT_EQ(d.negative, GetParam().negative);
    EXPECT_EQ(d.digits, GetParam().digits);
    EXPECT_EQ(d.exponent, GetParam().exponent);
}

// 1.1 is 1.10000002384185791015625 (the 17th digit 9 rounds the 16th up);
// -1234.5 is exact; 2^-20 is exactly 9.5367431640625E-07, fourteen digits; 2^-24 is
// exactly 5.9604644775390625E-08 and 107 x 2^-20 1.0204315185546875E-04, seventeen
// digits ending in a half, which go to the even sixteenth digit, down and up.
INSTANTIATE_TEST_SUITE_P(
    Values, SixteenDigitString,
    testing::Values(DigitCase{0.0f, false, "0", 0}, DigitCase{-0.0f, false, "0", 0},
                    DigitCase{1.1f, false, "1100000023841858", -15},
                    DigitCase{-1234.5f, true, "12345", -1}, DigitCase{1000.0f, false, "1", 3},
                    DigitCase{0x1p-20f, false, "95367431640625", -20},
                    DigitCase{0x1p-24f, false, "5960464477539062", -23},
                    DigitCase{0x1.acp-14f, false, "1020431518554688", -19},
                    DigitCase{std::numeric_limits<Real>::max(), false, "3402823466385289", 23},
                    DigitCase{-std::numeric_limits<Real>::denorm_min(), true, "1401298464324817",
                              -60}));

// The digits are those that "%.15e" prints of the exact double, for floats spread over
// every sign, exponent and pattern of the fraction.
TEST(SixteenDigitStringSweep, GivesTheDigitsPrintfRoundsTo) {
    for (std::uint64_t n = 0; n < (std::uint64_t{1} << 32); n += 65521) {
        const auto bits = static_cast<std::uint32_t>(n);
        const Real value = std::bit_cast<Real>(bits);
        if (!std::isfinite(value)) continue;
        char text[40];
        std::snprintf(text, sizeof text, "%.15e", static_cast<double>(value));
        std::string printed;
        for (const char* p = text; *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') printed.push_back(*p);
        const int power = std::atoi(std::strchr(text, 'e') + 1) - 15;
        const DigitString d = digitString(value);
        if (printed.find_first_not_of('0') == std::string::npos) {
            EXPECT_EQ(d.digits, "0") << text;
            continue;
        }
        const std::size_t kept = printed.find_last_not_of('0') + 1;
        EXPECT_EQ(d.negative, text[0] == '-') << text;
        EXPECT_EQ(d.digits, printed.substr(0, kept)) << text;
        EXPECT_EQ(d.exponent, power + static_cast<int>(printed.size() - kept)) << text;
    }
}

}  // namespace
}  // namespace console
