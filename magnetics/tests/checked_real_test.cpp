/*
 * Checks how a double result becomes a Real: rounded to the nearest one when it fits, or handed to
 * the host as a fatal failure. The first two tests cover results that are stored, among them
 * values that round to zero, and compare them exactly. The parameterised suite covers results that
 * end the run, and sends each through the quotient function so that range and division failures
 * share one test body.
 */
#include "magnetics/checked_real.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "testing/circuit_fixture.h"

namespace magnetics {
namespace {

using testing_support::CircuitFixture;
using testing_support::fatalFailureOf;

constexpr Real LARGEST = std::numeric_limits<Real>::max();          // 0x1.fffffep127
constexpr Real SMALLEST = std::numeric_limits<Real>::denorm_min();  // 0x1p-149

using CheckedReal = CircuitFixture;

TEST_F(CheckedReal, StoresTheNearestRealWithoutFailure) {
    struct Case {
        double value;
        Real stored;
    };
    const Case cases[] = {
        {0.1, 0.1f},
        {-2.5, -2.5f},
        {0x1.fffffep127, LARGEST},
        {0x1.fffffefffffffp127, LARGEST},  // just short of halfway to the next power of two
        {-0x1.fffffefffffffp127, -LARGEST},
        {1e-50, 0},               // too small: zero
        {0x1p-150, 0},            // halfway to the smallest: to the even neighbour, zero
        {0x1.8p-150, SMALLEST},   // past halfway: the smallest positive Real
        {0x1.4p-148, 0x1p-148f},  // between two small values: the nearer one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storeReal(c.value, host, "test"), c.stored) << c.value;
    }
    EXPECT_TRUE(host.impossibleColumns.empty());
}

TEST_F(CheckedReal, QuotientsWithinRangeAreStored) {
    // Here 1 / 4 has an exact Real, a zero numerator is no failure, and 1 / 1e300 is about 1e-300,
    // which rounds to zero.
    EXPECT_EQ(storeQuotient(1, 4, host, "test"), 0.25f);
    EXPECT_EQ(storeQuotient(0, 3, host, "test"), 0.0f);
    EXPECT_EQ(storeQuotient(1, 1e300, host, "test"), 0.0f);
}

struct FailureCase {
    const char* name;
    double numerator;
    double denominator;  // 1 for a plain value
    const char* message;
};

class CheckedRealFailure : public CircuitFixture,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CheckedRealFailure, EndsTheRunWithItsMessageAndLocation) {
    const FailureCase& c = GetParam();
    // Dividing by 1 leaves the numerator unchanged, so a plain value reaches the range check as it
    // stands.
    const auto failure =
        fatalFailureOf([&] { storeQuotient(c.numerator, c.denominator, host, "somewhere"); });
    // Stops the test here when no failure came, since the next lines read through the result.
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message, c.message);
    EXPECT_EQ(failure->location, "somewhere");
}

// 0x1.ffffffp127 lies midway between the largest Real and 2^128; the tie goes to the even
// neighbour, 2^128, hence overflow. The quotient 1 / 1e-39 is 1e39, above about 3.4e38. Zero over
// zero is expected to report overflow, unlike a nonzero numerator over zero.
INSTANTIATE_TEST_SUITE_P(
    Results, CheckedRealFailure,
    ::testing::Values(FailureCase{"HalfwayAboveLargest", 0x1.ffffffp127, 1, "Overflow"},
                      FailureCase{"HalfwayBelowMinusLargest", -0x1.ffffffp127, 1, "Overflow"},
                      FailureCase{"FarBeyondLargest", 1e300, 1, "Overflow"},
                      FailureCase{"QuotientBeyondLargest", 1, 1e-39, "Overflow"},
                      FailureCase{"NonZeroByZero", 1, 0, "Divisione per zero"},
                      FailureCase{"NegativeByZero", -0.5, 0, "Divisione per zero"},
                      FailureCase{"ZeroByZero", 0, 0, "Overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace magnetics
