#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "magnetics/circuit_evaluation.h"
#include "testing/circuit_fixture.h"

namespace magnetics {
namespace {

using testing_support::CircuitFixture;
using testing_support::ColumnData;
using testing_support::fatalFailureOf;

// The entry dialogues accept any length, section and FMMA above 0, so these are all
// circuits a user can type.
constexpr Real LARGEST = std::numeric_limits<Real>::max();
constexpr Real SMALLEST_NORMAL = std::numeric_limits<Real>::min();  // about 1.18E-38
constexpr Real SMALLEST = std::numeric_limits<Real>::denorm_min();  // about 1.4E-45

struct OverflowCase {
    const char* name;
    std::vector<ColumnData> columns;  // column 1 is chosen
    Real trialB;
    const char* location;  // where the fatal-error report says the result arose
};

class ResultBeyondTheRangeOfAReal : public CircuitFixture,
                                    public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(ResultBeyondTheRangeOfAReal, EndsTheRunWithOverflow) {
    const OverflowCase& c = GetParam();
    setCircuit(c.columns, 1000, 1, c.trialB);

    const auto failure = fatalFailureOf([&] { evaluateCircuit(circuit, host); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message, "Overflow");
    EXPECT_EQ(failure->location, c.location);
    EXPECT_TRUE(host.impossibleColumns.empty());
}

INSTANTIATE_TEST_SUITE_P(
    ExtremeEntries, ResultBeyondTheRangeOfAReal,
    ::testing::Values(
        // 2.5 x 3.4E+38
        OverflowCase{
            "FluxOfAHugeSection", {{"FERRO FUCINATO", 1, LARGEST}}, 2.5f, "evaluateCircuit: flux"},
        // 100 Wb over 1.05 x 1.18E-38 m^2
        OverflowCase{"InductionOfATinyAirGap",
                     {{"FERRO FUCINATO", 1, 100}, {"ARIA", 1, SMALLEST_NORMAL}},
                     1.0f,
                     "evaluateCircuit: B"},
        // 100 Wb over 1.18E-38 m^2, beyond range before its range is looked at
        OverflowCase{"InductionOfATinyIronSection",
                     {{"FERRO FUCINATO", 1, 100}, {"FERRO FUCINATO", 1, SMALLEST_NORMAL}},
                     1.0f,
                     "evaluateCircuit: B"},
        // 1E+30 Wb over 1.05E-03 m^2 gives 9.5E+32 T, and over MU0 7.6E+38 A/m
        OverflowCase{"FieldOfAnAirGap",
                     {{"FERRO FUCINATO", 1, 1e30f}, {"ARIA", 1, 1e-3f}},
                     1.0f,
                     "evaluateCircuit: H"},
        // 3.4E+38 m x 2000 A/m
        OverflowCase{"LengthNearTheLargest",
                     {{"FERRO FUCINATO", LARGEST, 1}},
                     1.5f,
                     "evaluateCircuit: FMMC"},
        // 2E+38 + 2E+38: each term fits, their sum does not
        OverflowCase{"SumOfTwoLargeTerms",
                     {{"FERRO FUCINATO", 1e35f, 1}, {"FERRO FUCINATO", 1e35f, 1}},
                     1.5f,
                     "evaluateCircuit: FMMC"}),
    [](const auto& info) { return std::string(info.param.name); });

using ResultTooSmall = CircuitFixture;

TEST_F(ResultTooSmall, FluxOfTheSmallestSectionIsKept) {
    setCircuit({{"FERRO FUCINATO", 1, SMALLEST}}, 1000, 1, 1.0f);
    ASSERT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::Completed);
    EXPECT_EQ(circuit.flux, SMALLEST);
    EXPECT_EQ(column(1).B, 1.0f);
    EXPECT_EQ(column(1).H, 400);
}

TEST_F(ResultTooSmall, FluxBelowTheSmallestRealBecomesZero) {
    // 0.1 x 1.4E-45 is less than half the smallest Real: zero, and with it an induction
    // of 0 T, out of range but no failure of the computation.
    setCircuit({{"FERRO FUCINATO", 1, SMALLEST}}, 1000, 1, 0.1f);
    EXPECT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::ImpossibleCircuit);
    EXPECT_EQ(circuit.flux, 0);
    EXPECT_EQ(column(1).B, 0);
    EXPECT_EQ(host.impossibleColumns, std::vector<Real>{1});
}

TEST_F(ResultTooSmall, TinyTermsOfTheMagnetomotiveForceAreKept) {
    // 1.4E-45 m x 400 A/m is 400 times the smallest Real, exactly.
    setCircuit({{"FERRO FUCINATO", SMALLEST, 1}}, 1, 1, 1.0f);
    ASSERT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::Completed);
    EXPECT_EQ(circuit.FMMC, 400 * SMALLEST);
    EXPECT_EQ(circuit.difference, -1.0f);
}

TEST_F(ResultTooSmall, AirGapOfAMinuteFluxHasAMinuteField) {
    setCircuit({{"FERRO FUCINATO", 1, 1e-30f}, {"ARIA", 1, 1}}, 1000, 1, 1.0f);
    ASSERT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::Completed);
    EXPECT_NEAR(column(2).B, 1e-30 / 1.05, 1e-36);
    EXPECT_NEAR(column(2).H, 1e-30 / 1.05 / 1.25664E-06, 1e-30);
    EXPECT_EQ(circuit.FMMC, 400);  // the air gap's share is far below the last place
}

TEST_F(ResultTooSmall, FmmaNearTheLargestLeavesADifferenceWithinRange) {
    setCircuit({{"FERRO FUCINATO", 1, 1}}, LARGEST, 1, 1.0f);
    ASSERT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::Completed);
    EXPECT_EQ(circuit.difference, -LARGEST);  // 400 is far below the last place
}

}  // namespace
}  // namespace magnetics
