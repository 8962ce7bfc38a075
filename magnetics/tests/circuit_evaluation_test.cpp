#include "magnetics/circuit_evaluation.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "magnetics/magnetization_curves.h"
#include "testing/circuit_fixture.h"

namespace magnetics {
namespace {

using testing_support::agreesToSixDigits;
using testing_support::CircuitFixture;
using testing_support::ColumnData;
using testing_support::fatalFailureOf;

using CircuitEvaluation = CircuitFixture;

TEST_F(CircuitEvaluation, SheetSteelInSeriesWithAnAirGap) {
    setCircuit({{"LAMIERA NORMALE", 1, 0.01f}, {"ARIA", 0.001f, 0.01f}}, 1000, 1, 1.05f);

    ASSERT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::Completed);

    // By hand: flux 1.05 x 0.01; the sheet halfway between 470 A/m at 1.0 T and 630 A/m
    // at 1.1 T; the air gap at 0.0105 / (0.01 x 1.05) = 1 T and 1 / 1.25664E-06 A/m;
    // FMMC = 1 x 550 + 0.001 x 795773.
    EXPECT_TRUE(agreesToSixDigits(circuit.flux, 0.0105));
    EXPECT_TRUE(agreesToSixDigits(column(1).B, 1.05));
    EXPECT_TRUE(agreesToSixDigits(column(1).H, 550.0));
    EXPECT_TRUE(agreesToSixDigits(column(2).B, 1.0));
    EXPECT_TRUE(agreesToSixDigits(column(2).H, 795773));
    EXPECT_TRUE(agreesToSixDigits(circuit.FMMC, 1345.77));
    EXPECT_TRUE(agreesToSixDigits(circuit.difference, 345.773));
    EXPECT_TRUE(host.impossibleColumns.empty());
}

// An induction on an axis point takes the curve entry itself, even where the next entry
// lies outside the range; at the top point the last interval is used.
TEST_F(CircuitEvaluation, InductionOnAnAxisPointGivesTheCurveEntry) {
    struct Case {
        const char* material;
        Real B;
        Real H;
    };
    const Case cases[] = {
        {"FERRO FUCINATO", 0.1f, 70},
        {"FERRO FUCINATO", 1.5f, 2000},
        {"ACCIAIO FUSO", 1.5f, 2000},
        {"FERRO FUCINATO", 2.5f, 300000},
        {"GHISA", 0.1f, 200},
        {"GHISA", 1.2f, 20000},
        {"LAMIERA NORMALE", 1.0f, 470},
        {"LAMIERA NORMALE", 2.5f, 150000},
        {"LAMIERA AL SILICIO", 2.0f, 51000},
        {"LAMIERA A CRISTALLI ORIENTATI", 1.0f, 40},
        {"LAMIERA A CRISTALLI ORIENTATI", 1.3f, 88},
        {"LAMIERA A CRISTALLI ORIENTATI", 1.7f, 1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.material) + " at " + std::to_string(c.B));
        setCircuit({{c.material, 1, 1}}, 100, 1, c.B);
        ASSERT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::Completed);
        EXPECT_EQ(column(1).B, c.B);
        EXPECT_EQ(column(1).H, c.H);
        EXPECT_EQ(circuit.FMMC, c.H);
        EXPECT_EQ(circuit.difference, c.H - 100);
    }
}

TEST_F(CircuitEvaluation, TopInductionWithAHundredthOfASquareMetreKeepsItsValue) {
    setCircuit({{"FERRO FUCINATO", 1, 0.01f}}, 100, 1, 2.5f);
    ASSERT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::Completed);
    EXPECT_EQ(column(1).B, 2.5f);
    EXPECT_EQ(column(1).H, 300000);
}

TEST_F(CircuitEvaluation, InductionBetweenAxisPointsIsInterpolated) {
    struct Case {
        const char* material;
        Real B;
        double H;          // halfway between the two entries, by hand
        double tolerance;  // the slope of the interval times the rounding of B
    };
    const Case cases[] = {
        {"FERRO FUCINATO", 0.15f, 80, 0.001},                  // 70 .. 90
        {"FERRO FUCINATO", 1.45f, 1600, 0.01},                 // 1200 .. 2000
        {"FERRO FUCINATO", 2.45f, 255000, 0.5},                // 210000 .. 300000
        {"GHISA", 1.15f, 17500, 0.01},                         // 15000 .. 20000
        {"LAMIERA NORMALE", 1.05f, 550, 0.001},                // 470 .. 630
        {"LAMIERA AL SILICIO", 1.95f, 44000, 0.02},            // 37000 .. 51000
        {"LAMIERA A CRISTALLI ORIENTATI", 1.65f, 1025, 0.01},  // 450 .. 1600
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.material) + " at " + std::to_string(c.B));
        setCircuit({{c.material, 1, 1}}, 100, 1, c.B);
        ASSERT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::Completed);
        EXPECT_NEAR(column(1).H, c.H, c.tolerance);
    }
}

TEST(InterpolateField, FormsTheStraightLineBetweenTwoCurvePoints) {
    EXPECT_EQ(interpolateField(1.25f, 1.0f, 1.5f, 100, 300), 200);
    EXPECT_EQ(interpolateField(1.0f, 1.0f, 1.1f, 470, 630), 470);  // on the lower point
    EXPECT_EQ(interpolateField(2.5f, 2.4f, 2.5f, 210000, 300000), 300000);
}

TEST(InterpolateField, KeepsItsIntermediateValuesUnrounded) {
    // 16777218 - 1 = 16777217 is no Real: rounded on the way it would lose the last unit
    // and the result would come out as 16777216.
    EXPECT_EQ(interpolateField(1.5f, 1.0f, 1.5f, 1, 16777218), 16777218);
}

TEST_F(CircuitEvaluation, ChosenColumnTakesTheInductionRecomputedFromTheFlux) {
    // 1.7 T is 14260634 x 2^-23; times 3 is 42781902 x 2^-23, which as a Real rounds
    // (halfway, to even) to 42781904 x 2^-23; divided by 3 that is 14260634.67 x 2^-23,
    // stored as 14260635 x 2^-23: one place above the top of the range.
    setCircuit({{"LAMIERA A CRISTALLI ORIENTATI", 1, 3}}, 100, 1, 1.7f);
    EXPECT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::ImpossibleCircuit);
    EXPECT_EQ(column(1).B, 0x1.b33336p0f);
    EXPECT_EQ(host.impossibleColumns, std::vector<Real>{1});
}

TEST_F(CircuitEvaluation, ImpossibleCircuitNamesTheFirstColumnOutOfRangeAndStopsThere) {
    setCircuit({{"FERRO FUCINATO", 1, 1},
                {"GHISA", 1, 0.5f},
                {"FERRO FUCINATO", 1, 1},
                {"GHISA", 1, 0.5f}},
               100, 1, 1.0f);
    // What an earlier evaluation left.
    for (core::Column& c : circuit.columns) {
        c.B = 0.777f;
        c.H = 11;
    }
    column(1).B = 1.0f;
    circuit.FMMC = 22;
    circuit.difference = 33;

    EXPECT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::ImpossibleCircuit);

    EXPECT_EQ(host.impossibleColumns, std::vector<Real>{2});
    EXPECT_EQ(circuit.flux, 1.0f);
    EXPECT_EQ(column(1).B, 1.0f);
    EXPECT_EQ(column(2).B, 2.0f);  // 1 / 0.5, above the 1.2 T of cast iron
    EXPECT_EQ(column(3).B, 0.777f);
    EXPECT_EQ(column(4).B, 0.777f);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(column(n).H, 11) << "column " << n;
    EXPECT_EQ(circuit.FMMC, 22);
    EXPECT_EQ(circuit.difference, 33);
}

TEST_F(CircuitEvaluation, ChosenColumnCanBeTheOneOutOfRange) {
    setCircuit({{"ARIA", 0.001f, 0.01f}, {"GHISA", 1, 0.01f}}, 100, 2, 0.09f);
    EXPECT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::ImpossibleCircuit);
    EXPECT_EQ(host.impossibleColumns, std::vector<Real>{2});
    EXPECT_TRUE(agreesToSixDigits(column(1).B, 0.0009 / 0.0105));
}

TEST_F(CircuitEvaluation, AirGapIsNeverOutOfRange) {
    setCircuit({{"FERRO FUCINATO", 1, 1}, {"ARIA", 0.001f, 1e-6f}}, 100, 1, 2.5f);
    ASSERT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::Completed);
    const double airB = 2.5 / (1e-6 * 1.05);
    const double airH = airB / 1.25664E-06;
    EXPECT_TRUE(agreesToSixDigits(column(2).B, airB));
    EXPECT_TRUE(agreesToSixDigits(column(2).H, airH));
    EXPECT_TRUE(agreesToSixDigits(circuit.FMMC, 300000 + 0.001 * airH));
}

TEST_F(CircuitEvaluation, AirGapSectionIsEnlargedWithoutRoundingBeforeTheDivision) {
    // 0.001 m^2 is stored as 0.00100000004750 and 1.05 as 1.04999995232; their product
    // is 0.00105000000219, and 1 Wb over it is 952.380950396. The Reals on either side
    // are 952.380920410 and 952.380981445, 6.1E-05 apart, and the nearer is the lower
    // one. Rounding the product to a Real first (0.00104999996256) would give the upper.
    setCircuit({{"FERRO FUCINATO", 1, 1}, {"ARIA", 0.001f, 0.001f}}, 1000, 1, 1.0f);
    ASSERT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::Completed);
    EXPECT_EQ(column(2).B, 952.380920410f);
}

// 0.0005 m is stored as 0.000500000023749, so at 1.5 T (2000 A/m) a column of it adds
// 1.0000000475 A. Reals are 2 apart above 16777216: after the 16778000 A of a column of
// 8389 m the first short column brings 16778001.0000000475, just past halfway, so
// 16778002; the second 16778003.00000005, so 16778004. Rounding the products first would
// land exactly halfway twice and stay at 16778000 (to even); summing in double and
// rounding once at the end would give 16778002.
TEST_F(CircuitEvaluation, MagnetomotiveForceIsStoredAfterEveryColumnFromUnroundedProducts) {
    setCircuit({{"FERRO FUCINATO", 8389, 1},
                {"FERRO FUCINATO", 0.0005f, 1},
                {"FERRO FUCINATO", 0.0005f, 1}},
               16778000, 1, 1.5f);
    ASSERT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::Completed);
    EXPECT_EQ(circuit.FMMC, 16778004);
    EXPECT_EQ(circuit.difference, 4);
}

TEST_F(CircuitEvaluation, ColumnsOfOneMaterialAndSectionShareTheChosenInduction) {
    setCircuit({{"LAMIERA NORMALE", 0.5f, 0.03f},
                {"LAMIERA NORMALE", 0.5f, 0.03f},
                {"LAMIERA NORMALE", 0.5f, 0.03f}},
               1000, 2, 1.234f);
    ASSERT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::Completed);
    EXPECT_EQ(column(1).B, column(2).B);
    EXPECT_EQ(column(3).B, column(2).B);
    EXPECT_NEAR(column(2).B, 1.234, 1e-6);
    // 800 + (1050 - 800) x 0.34 at 1.234 T, three times half a metre.
    EXPECT_NEAR(column(2).H, 885, 0.001);
    EXPECT_NEAR(circuit.FMMC, 3 * 0.5 * 885, 0.01);
}

TEST_F(CircuitEvaluation, FractionalColumnCountCoversItsWholePart) {
    setCircuit({{"LAMIERA NORMALE", 1, 2.55f}, {"LAMIERA NORMALE", 1, 2.55f}}, 1000, 1, 1.0f);
    // Column 3 is left from an earlier circuit and chosen through the column number 2.5.
    // Rewritten from the flux it would come back one place above 1.7 T, out of its range
    // (see ChosenColumnTakesTheInductionRecomputedFromTheFlux).
    column(3) = core::Column{"LAMIERA A CRISTALLI ORIENTATI", 5, 3, 1.7f, 123};
    circuit.NC = 2.5f;
    circuit.chosenColumn = 2.5f;

    ASSERT_EQ(evaluateCircuit(circuit, host), EvaluationOutcome::Completed);

    EXPECT_EQ(circuit.flux, 0x1.466668p2f);  // 1.7 x 3, 42781904 x 2^-23
    EXPECT_NEAR(column(1).B, 2.0, 1e-6);     // 5.1 / 2.55
    EXPECT_EQ(column(2).B, column(1).B);
    EXPECT_NEAR(column(1).H, 30000, 0.1);
    EXPECT_EQ(column(3).B, 1.7f);  // not part of the circuit: never rewritten
    EXPECT_EQ(column(3).H, 123);
    EXPECT_NEAR(circuit.FMMC, 60000, 0.2);
}

// What each ending of a trial leaves in the record: the passes store as they go, so a
// failure leaves what came before it and nothing after it. The record starts from what
// an earlier trial left (every B 0.777 T, every H 11 A/m, flux 44, FMMC 22, difference
// 33); a fourth element, past the circuit, is never touched.
TEST_F(CircuitEvaluation, EachEndingLeavesWhatThePassesHadStored) {
    constexpr double LEFT_B = 0.777f;
    constexpr double LEFT_H = 11;
    constexpr Real LARGEST = std::numeric_limits<Real>::max();
    struct Case {
        const char* name;
        std::vector<ColumnData> columns;
        Real chosen;
        Real trialB;
        const char* failure;  // message and location, or "" for none
        std::vector<Real> impossibleColumns;
        double flux;
        std::array<double, 4> B;  // to six digits
        std::array<double, 4> H;
        double FMMC;
        double difference;
    };
    const Case cases[] = {
        // 1.5 x 1, then 1.5 T, 470 A/m and 11000 A/m at 1 T: 2 x 400 + 470 + 0.5 x 11000.
        {"Completed",
         {{"FERRO FUCINATO", 2, 1.5f}, {"LAMIERA NORMALE", 1, 1.5f}, {"GHISA", 0.5f, 1.5f}},
         1,
         1.0f,
         "",
         {},
         1.5,
         {1, 1, 1, LEFT_B},
         {400, 470, 11000, LEFT_H},
         6770,
         770},
        // A name outside the catalogue admits no induction: its B is stored, then the
        // trial ends.
        {"NameOutsideTheCatalogue",
         {{"FERRO FUCINATO", 1, 1}, {"", 1, 1}, {"FERRO FUCINATO", 1, 1}},
         1,
         1.5f,
         "",
         {2},
         1.5,
         {1.5, 1.5, LEFT_B, LEFT_B},
         {LEFT_H, LEFT_H, LEFT_H, LEFT_H},
         22,
         33},
        {"ZeroSectionAfterTheChosenColumn",
         {{"FERRO FUCINATO", 1, 1}, {"FERRO FUCINATO", 1, 0}, {"FERRO FUCINATO", 1, 1}},
         1,
         1.5f,
         "Divisione per zero in evaluateCircuit: B",
         {},
         1.5,
         {1.5, LEFT_B, LEFT_B, LEFT_B},
         {LEFT_H, LEFT_H, LEFT_H, LEFT_H},
         22,
         33},
        // The chosen column without a section gives no flux, and 0 / 0 is an overflow;
        // the air gap before it took 0 T, which no range tests.
        {"ZeroFluxOverAZeroSection",
         {{"ARIA", 1, 1}, {"FERRO FUCINATO", 1, 0}},
         2,
         1.5f,
         "Overflow in evaluateCircuit: B",
         {},
         0,
         {0, 1.5, LEFT_B, LEFT_B},
         {LEFT_H, LEFT_H, LEFT_H, LEFT_H},
         22,
         33},
        // 1E+30 Wb: 1 T in the iron, 1E+30 / 1.05E-03 = 9.52381E+32 T in the air gap, whose
        // field 7.6E+38 A/m is beyond a Real. Every induction was stored, the field before.
        {"FieldOfAnAirGapBeyondAReal",
         {{"FERRO FUCINATO", 1, 1e30f}, {"ARIA", 1, 1e-3f}, {"FERRO FUCINATO", 1, 1e30f}},
         1,
         1.0f,
         "Overflow in evaluateCircuit: H",
         {},
         1e30,
         {1, 1e30 / 1.05e-3, 1, LEFT_B},
         {400, LEFT_H, LEFT_H, LEFT_H},
         22,
         33},
        // 1E+35 m x 2000 A/m is 2E+38 A; the second column's term takes the sum beyond a
        // Real, and FMMC keeps the first.
        {"SumBeyondAReal",
         {{"FERRO FUCINATO", 1e35f, 1}, {"FERRO FUCINATO", 1e35f, 1}, {"FERRO FUCINATO", 1, 1}},
         1,
         1.5f,
         "Overflow in evaluateCircuit: FMMC",
         {},
         1.5,
         {1.5, 1.5, 1.5, LEFT_B},
         {2000, 2000, 2000, LEFT_H},
         2e38,
         33},
        {"FluxBeyondAReal",
         {{"FERRO FUCINATO", 1, LARGEST}, {"FERRO FUCINATO", 1, 1}},
         1,
         2.5f,
         "Overflow in evaluateCircuit: flux",
         {},
         44,
         {2.5, LEFT_B, LEFT_B, LEFT_B},
         {LEFT_H, LEFT_H, LEFT_H, LEFT_H},
         22,
         33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (core::Column& earlier : circuit.columns)
            earlier = core::Column{"GHISA", 1, 1, 0.777f, 11};
        setCircuit(c.columns, 6000, c.chosen, c.trialB);
        circuit.flux = 44;
        circuit.FMMC = 22;
        circuit.difference = 33;

        std::string failure;
        if (const auto fatal = fatalFailureOf([&] { evaluateCircuit(circuit, host); }))
            failure = fatal->message + " in " + fatal->location;

        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(host.impossibleColumns, c.impossibleColumns);
        EXPECT_TRUE(agreesToSixDigits(circuit.flux, c.flux));
        for (int n = 1; n <= 4; ++n) {
            EXPECT_TRUE(agreesToSixDigits(column(n).B, c.B[n - 1])) << "column " << n;
            EXPECT_TRUE(agreesToSixDigits(column(n).H, c.H[n - 1])) << "column " << n;
        }
        EXPECT_TRUE(agreesToSixDigits(circuit.FMMC, c.FMMC));
        EXPECT_TRUE(agreesToSixDigits(circuit.difference, c.difference));
    }
}

}  // namespace
}  // namespace magnetics
