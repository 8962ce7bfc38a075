#include "magnetics/checked_real.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "console/run_end.h"
#include "testing/circuit_fixture.h"

namespace magnetics {
namespace {

using testing_support::CircuitFixture;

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
        EXPECT_EQ(storeReal(c.value, console, "test"), c.stored) << c.value;
    }
    EXPECT_EQ(row(1), "");  // nothing was reported
}

TEST_F(CheckedReal, QuotientsWithinRangeAreStored) {
    EXPECT_EQ(storeQuotient(1, 4, console, "test"), 0.25f);
    EXPECT_EQ(storeQuotient(0, 3, console, "test"), 0.0f);
    EXPECT_EQ(storeQuotient(1, 1e300, console, "test"), 0.0f);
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
    EXPECT_THROW(storeQuotient(c.numerator, c.denominator, console, "somewhere"),
                 console::RunEnded);
    // The report starts on a new line below the cursor, which stood on row 1.
    EXPECT_EQ(row(2), std::string(c.message) + " in somewhere");
    EXPECT_TRUE(screenShowsLineStartingWith("Premere un tasto per tornare al sistema"));
}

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
