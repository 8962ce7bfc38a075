/*
 * Checks what a typed answer becomes, a number or a text, mostly through tables of typed strings
 * and expected outcomes. Each table feeds one of two parameterized tests, which run once for each
 * row: the number test compares the verdict and then, for an accepted answer, the value, while the
 * text test compares an optional that is absent when the answer is refused. Roundings that need an
 * explanation of their own stand in plain tests between the tables. The cases share no state, so a
 * row can be added or moved without touching the others.
 */
#include "console/answer_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace console {
namespace {

// One typed answer and what must come of it. Rows that expect anything but acceptance carry 0 as a
// filler, which the test does not look at.
struct NumberCase {
    const char* typed;
    NumberVerdict verdict;
    Real value;  // compared only when accepted, sign of zero included
};

// GoogleTest finds this overload through the namespace of the argument, so it has to stay beside
// NumberCase. It names a failing row by its typed text instead of by the raw bytes of the struct;
// tabs and line feeds are printed unescaped.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.typed << '"';
}

// Short names that keep one case to a line or two in the tables below.
constexpr NumberVerdict ACCEPTED = NumberVerdict::Accepted;
constexpr NumberVerdict REFUSED = NumberVerdict::Refused;
constexpr NumberVerdict TOO_LARGE = NumberVerdict::Overflow;
constexpr NumberVerdict MISMATCH = NumberVerdict::TypeMismatch;

// Holds no state and only ties the tables to their parameter type. The text rules need a fixture
// of their own, because a fixture takes a single parameter type.
class NumberAnswerRules : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberAnswerRules, TakeTheTypedAnswer) {
    const NumberAnswer answer = parseNumberAnswer(GetParam().typed);
    // A wrong verdict ends the case here, since comparing the values after it would say nothing.
    ASSERT_EQ(answer.verdict, GetParam().verdict);
    if (answer.verdict != ACCEPTED) return;
    EXPECT_EQ(answer.value, GetParam().value);
    // -0.0 and 0.0 compare equal, so the line above would let a lost sign pass. The case "-1E-50",
    // which rounds to -0, is told from 0 only here.
    EXPECT_EQ(std::signbit(answer.value), std::signbit(GetParam().value));
}

// The edge cases of line input for numbers.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, NumberAnswerRules,
    testing::Values(NumberCase{"", ACCEPTED, 0.0f}, NumberCase{"   ", ACCEPTED, 0.0f},
                    NumberCase{"1,5", REFUSED, 0}, NumberCase{"1.5", ACCEPTED, 1.5f},
                    NumberCase{"1 5", ACCEPTED, 15.0f}, NumberCase{" -2 ", ACCEPTED, -2.0f},
                    NumberCase{"1e3", ACCEPTED, 1000.0f}, NumberCase{"&H10", ACCEPTED, 16.0f},
                    NumberCase{"abc", REFUSED, 0}, NumberCase{"5%", ACCEPTED, 5.0f},
                    NumberCase{"5.5%", MISMATCH, 0}, NumberCase{"1E39", TOO_LARGE, 0}));

// Blanks (blank, tab, line feed) are ignored anywhere in a decimal answer.
INSTANTIATE_TEST_SUITE_P(
    DecimalForm, NumberAnswerRules,
    testing::Values(NumberCase{"5", ACCEPTED, 5.0f}, NumberCase{"-2", ACCEPTED, -2.0f},
                    NumberCase{"+7", ACCEPTED, 7.0f}, NumberCase{".5", ACCEPTED, 0.5f},
                    NumberCase{"5.", ACCEPTED, 5.0f}, NumberCase{"-.25", ACCEPTED, -0.25f},
                    NumberCase{"1.1", ACCEPTED, 1.1f}, NumberCase{"2.5E-3", ACCEPTED, 2.5E-3f},
                    NumberCase{"1D2", ACCEPTED, 100.0f}, NumberCase{"1d2", ACCEPTED, 100.0f},
                    NumberCase{"1e+2", ACCEPTED, 100.0f}, NumberCase{"1.5E-0", ACCEPTED, 1.5f},
                    NumberCase{"1D38", ACCEPTED, 1E38f}, NumberCase{"1 000", ACCEPTED, 1000.0f},
                    NumberCase{"\t1\n2 ", ACCEPTED, 12.0f},
                    NumberCase{"- 1 . 5 e 1", ACCEPTED, -15.0f},
                    NumberCase{"0012", ACCEPTED, 12.0f},
                    NumberCase{"1e0000000000000000002", ACCEPTED, 100.0f},
                    NumberCase{"0e99999999999", ACCEPTED, 0.0f}));

// Three kinds of refusal: a part without its digits ("." or "1e+"), something left over after a
// complete number ("1.2.3" or "5x"), and forms that C's strtof would take but the rules do not
// ("inf", "nan", "0x10"). "1 2," shows that skipping blanks does not extend to a comma, and
// "-&H10" that a sign cannot stand before "&".
INSTANTIATE_TEST_SUITE_P(
    MalformedDecimals, NumberAnswerRules,
    testing::Values(NumberCase{".", REFUSED, 0}, NumberCase{"-", REFUSED, 0},
                    NumberCase{"+", REFUSED, 0}, NumberCase{"e3", REFUSED, 0},
                    NumberCase{"1e", REFUSED, 0}, NumberCase{"1e+", REFUSED, 0},
                    NumberCase{"1D-", REFUSED, 0}, NumberCase{"1.2.3", REFUSED, 0},
                    NumberCase{"--1", REFUSED, 0}, NumberCase{"1e3e3", REFUSED, 0},
                    NumberCase{"1 2,", REFUSED, 0}, NumberCase{"5x", REFUSED, 0},
                    NumberCase{"5 x", REFUSED, 0}, NumberCase{"1-2", REFUSED, 0},
                    NumberCase{"!", REFUSED, 0}, NumberCase{"inf", REFUSED, 0},
                    NumberCase{"nan", REFUSED, 0}, NumberCase{"0x10", REFUSED, 0},
                    NumberCase{"-&H10", REFUSED, 0}, NumberCase{"1.5,", REFUSED, 0}));

// The whole number the digits spell, unsigned, rounded once. &HFFFFFFFF needs 32 bits
// and rounds to 2^32; &HFFFFFF7 followed by 25 zeros is just below the half between the
// largest Real and 2^128 and gives the largest Real, &HFFFFFF8 followed by 25 zeros is
// that half and rounds (to even) beyond the range.
INSTANTIATE_TEST_SUITE_P(
    WholeNumberForms, NumberAnswerRules,
    testing::Values(NumberCase{"&h1f", ACCEPTED, 31.0f}, NumberCase{"&HFFFF", ACCEPTED, 65535.0f},
                    NumberCase{"&HFFFFFFFF", ACCEPTED, 4294967296.0f},
                    NumberCase{"&O17", ACCEPTED, 15.0f}, NumberCase{"&o777", ACCEPTED, 511.0f},
                    NumberCase{"&17", ACCEPTED, 15.0f}, NumberCase{"&0", ACCEPTED, 0.0f},
                    NumberCase{"  &H10  ", ACCEPTED, 16.0f},
                    NumberCase{"&O1000000001", ACCEPTED, 134217728.0f},
                    NumberCase{"&HFFFFFF70000000000000000000000000", ACCEPTED,
                               std::numeric_limits<Real>::max()},
                    NumberCase{"&HFFFFFF80000000000000000000000000", TOO_LARGE, 0},
                    NumberCase{"&H100000000000000000000000000000000", TOO_LARGE, 0},
                    NumberCase{"&", REFUSED, 0}, NumberCase{"&H", REFUSED, 0},
                    NumberCase{"&O", REFUSED, 0}, NumberCase{"&8", REFUSED, 0},
                    NumberCase{"&O8", REFUSED, 0}, NumberCase{"&19", REFUSED, 0},
                    NumberCase{"&H1G", REFUSED, 0}, NumberCase{"&H 10", REFUSED, 0},
                    NumberCase{"&H1 0", REFUSED, 0}, NumberCase{"& H10", REFUSED, 0},
                    NumberCase{"&H1.5", REFUSED, 0}, NumberCase{"&X10", REFUSED, 0}));

// The largest Real is 3.40282346638528859811704183484516925440E38; half way to 2^128
// lies 3.40282356779733661637539395458142568448E38, which rounds (to even) to infinity.
// The smallest Real is 2^-149 = 1.4012984...E-45: 1E-45 rounds to it, 7E-46 (below
// its half) to zero.
INSTANTIATE_TEST_SUITE_P(
    RangeOfAReal, NumberAnswerRules,
    testing::Values(NumberCase{"3.4028235E38", ACCEPTED, std::numeric_limits<Real>::max()},
                    NumberCase{"-3.4028235E38", ACCEPTED, -std::numeric_limits<Real>::max()},
                    NumberCase{"3.40282356779733661637539395458142568447E38", ACCEPTED,
                               std::numeric_limits<Real>::max()},
                    NumberCase{"3.40282356779733661637539395458142568448E38", TOO_LARGE, 0},
                    NumberCase{"-1E39", TOO_LARGE, 0}, NumberCase{"1D39", TOO_LARGE, 0},
                    NumberCase{"1E99999999999", TOO_LARGE, 0},
                    NumberCase{"1000000000000000000000000000000000000000", TOO_LARGE, 0},
                    NumberCase{"1E-45", ACCEPTED, std::numeric_limits<Real>::denorm_min()},
                    NumberCase{"-1E-45", ACCEPTED, -std::numeric_limits<Real>::denorm_min()},
                    NumberCase{"7E-46", ACCEPTED, 0.0f}, NumberCase{"1E-50", ACCEPTED, 0.0f},
                    NumberCase{"-1E-50", ACCEPTED, -0.0f},
                    NumberCase{".00000000000000000000000000000000000000000000000001", ACCEPTED,
                               0.0f},
                    NumberCase{"1E-99999999999", ACCEPTED, 0.0f}, NumberCase{"-0", ACCEPTED, -0.0f},
                    NumberCase{"0", ACCEPTED, 0.0f}));

// "!" and "#" fit any number; "%" and "&" only plain digits with a sign, within 16 and
// 32 bits. The mark is checked before the range of a Real.
INSTANTIATE_TEST_SUITE_P(
    TypeMarks, NumberAnswerRules,
    testing::Values(NumberCase{"1.5!", ACCEPTED, 1.5f}, NumberCase{"1.5#", ACCEPTED, 1.5f},
                    NumberCase{"1e3#", ACCEPTED, 1000.0f}, NumberCase{"&H10!", ACCEPTED, 16.0f},
                    NumberCase{"&O17#", ACCEPTED, 15.0f}, NumberCase{"5 !", ACCEPTED, 5.0f},
                    NumberCase{"&H10 # ", ACCEPTED, 16.0f},
                    NumberCase{"-32768%", ACCEPTED, -32768.0f},
                    NumberCase{"32767%", ACCEPTED, 32767.0f}, NumberCase{"+12%", ACCEPTED, 12.0f},
                    NumberCase{"0032767%", ACCEPTED, 32767.0f}, NumberCase{"32768%", MISMATCH, 0},
                    NumberCase{"-32769%", MISMATCH, 0}, NumberCase{"5.%", MISMATCH, 0},
                    NumberCase{"1e3%", MISMATCH, 0}, NumberCase{"1E39%", MISMATCH, 0},
                    NumberCase{"&H10%", MISMATCH, 0}, NumberCase{"5&", ACCEPTED, 5.0f},
                    NumberCase{"2147483647&", ACCEPTED, 2147483648.0f},
                    NumberCase{"-2147483648&", ACCEPTED, -2147483648.0f},
                    NumberCase{"2147483648&", MISMATCH, 0}, NumberCase{"-2147483649&", MISMATCH, 0},
                    NumberCase{"99999999999999999999&", MISMATCH, 0},
                    NumberCase{"1.0&", MISMATCH, 0}, NumberCase{"&17&", MISMATCH, 0},
                    NumberCase{"5!!", REFUSED, 0}, NumberCase{"5%!", REFUSED, 0},
                    NumberCase{"5.5%x", REFUSED, 0}, NumberCase{"5&H10", REFUSED, 0},
                    NumberCase{"&H10!x", REFUSED, 0}, NumberCase{"1E39!", TOO_LARGE, 0}));

// Midway between 1 and the next Real, 1 + 2^-23, lies 1 + 2^-24 =
// 1.000000059604644775390625. A text a hair above it belongs to 1 + 2^-23; rounded
// first to the nearest double it would land on the midway point itself and then go to
// the even neighbour, 1.
TEST(DecimalAnswer, IsRoundedOnceToTheNearestReal) {
    // The sum is exact, as 2^-23 is the distance from 1 to the next Real, so this is the neighbour
    // itself and no rounded stand-by.
    const Real above = 1.0f + 0x1p-23f;
    // The text lies 1E-26 above the midway point, while doubles just above 1 are about 2.2E-16
    // apart. A parser that goes through double loses the excess and gives 1, so this is the case
    // of the three that catches rounding twice.
    const NumberAnswer justAbove = parseNumberAnswer("1.00000005960464477539062501");
    ASSERT_EQ(justAbove.verdict, ACCEPTED);
    EXPECT_EQ(justAbove.value, above);

    // An exact tie goes to the neighbour whose last bit is 0. That is 1, because 1 + 2^-23 has its
    // last bit set.
    const NumberAnswer midway = parseNumberAnswer("1.000000059604644775390625");
    ASSERT_EQ(midway.verdict, ACCEPTED);
    EXPECT_EQ(midway.value, 1.0f);

    // The same distance below the midway point. Together with the two cases above it pins the
    // change from one Real to the next to the midway point itself.
    const NumberAnswer justBelow = parseNumberAnswer("1.00000005960464477539062499");
    ASSERT_EQ(justBelow.verdict, ACCEPTED);
    EXPECT_EQ(justBelow.value, 1.0f);
}

// Octal digits spell their bits: 1 followed by twenty-six octal 0s is 2^78, and
// &O7777777777 (thirty 1 bits) rounds up to 2^30.
TEST(WholeNumberAnswer, OctalDigitsSpellTheirBits) {
    // Each octal digit adds three bits, so 26 zeros shift the 1 by 78 places. The number is wider
    // than 64 bits, so digits gathered in an integer of that size would not give it.
    EXPECT_EQ(parseNumberAnswer("&O100000000000000000000000000").value, 0x1p78f);
    // Ten digits make 2^30 - 1. Reals just below 2^30 are 64 apart, so the nearest one is 2^30 and
    // not 2^30 - 64. The missing letter after "&" also shows that octal is the default.
    EXPECT_EQ(parseNumberAnswer("&7777777777").value, 0x1p30f);
}

// A refused answer and an accepted empty one are different outcomes: the first has no text, the
// second has the text "".
struct TextCase {
    const char* typed;
    std::optional<std::string> text;  // absent when refused
};

// Shows the typed answer alone; the expected and the actual text are printed by the failing
// comparison itself.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << '"' << c.typed << '"';
}

// Kept apart from NumberAnswerRules so that both can have a table with the prefix EdgeCases: a
// prefix has to be unique only within its fixture.
class TextAnswerRules : public testing::TestWithParam<TextCase> {};

TEST_P(TextAnswerRules, TakeTheTypedAnswer) {
    // Comparing the optionals as a whole checks refusal and text in one step, since an absent text
    // equals only another absent one.
    EXPECT_EQ(parseTextAnswer(GetParam().typed), GetParam().text);
}

// Gives the empty optional a name, so that a row expecting refusal is not mistaken for one
// expecting empty text.
const std::optional<std::string> REFUSED_TEXT = std::nullopt;

// Outside quotes the blanks at both ends go and a comma refuses the answer. Inside quotes blanks
// and commas belong to the text, and the quotes themselves are dropped. Typing nothing is accepted
// as empty text.
INSTANTIATE_TEST_SUITE_P(EdgeCases, TextAnswerRules,
                         testing::Values(TextCase{"  w  ", "w"}, TextCase{"a,b", REFUSED_TEXT},
                                         TextCase{"\" a, b  c \"", " a, b  c "}, TextCase{"", ""}));

// The two ends of an unquoted text differ: blanks, tabs and line feeds are dropped in front, but
// only blanks at the end, so "a \t " keeps its tab and the blank before it. A quote opens a quoted
// text only as the first character after the leading blanks; in "a\"b" it is an ordinary
// character. The closing quote may be missing, and then everything to the end counts, trailing
// blanks too. After a closing quote blanks and tabs may follow, while a letter, a comma or a
// second quoted text refuses the whole answer.
INSTANTIATE_TEST_SUITE_P(Rules, TextAnswerRules,
                         testing::Values(TextCase{"W", "W"}, TextCase{"   ", ""},
                                         TextCase{"\t\n w", "w"}, TextCase{"Si vede", "Si vede"},
                                         TextCase{"a\t", "a\t"}, TextCase{"a \t ", "a \t"},
                                         TextCase{"a,", REFUSED_TEXT}, TextCase{",", REFUSED_TEXT},
                                         TextCase{"a\"b", "a\"b"}, TextCase{"\"abc", "abc"},
                                         TextCase{"  \"x, y  ", "x, y  "}, TextCase{"\"\"", ""},
                                         TextCase{"\"ab\"  ", "ab"}, TextCase{"\"ab\" \t", "ab"},
                                         TextCase{"\"ab\"c", REFUSED_TEXT},
                                         TextCase{"\"ab\",", REFUSED_TEXT},
                                         TextCase{"\"ab\" \"cd\"", REFUSED_TEXT}));

}  // namespace
}  // namespace console
