#include "magnetics/flux_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "magnetics/material_catalogue.h"
#include "testing/circuit_fixture.h"

namespace magnetics {
namespace {

using testing_support::CircuitFixture;

using FluxSearch = CircuitFixture;

// LAMIERA NORMALE, 1 m and 0.01 m^2, with an air gap of 1 mm and 0.01 m^2, FMMA 1000.
// The gap sees B / 1.05, so FMMC = H(B) + 0.001 x B / (1.05 x 1.25664E-06)
// = H(B) + 757.879 B. Between 0.8 T and 0.9 T the sheet has H = 230 + 1000 (B - 0.8),
// so FMMC = 1757.879 B - 570: 1001.544 at 0.894 T (difference above the tolerance of
// 1) and 999.786 at 0.893 T (difference -0.214, within it).

TEST_F(FluxSearch, ReachesTheSameTrialFromAboveAndFromBelow) {
    for (const Real start : {1.05f, 0.8f}) {
        SCOPED_TRACE(start);
        setCircuit({{"LAMIERA NORMALE", 1, 0.01f}, {"ARIA", 0.001f, 0.01f}}, 1000, 1, start);

        ASSERT_EQ(searchFlux(circuit, host), EvaluationOutcome::Completed);

        // Some hundred steps of 0.001, each rounded to a Real: within 1E-05 of 0.893.
        EXPECT_NEAR(column(1).B, 0.893, 1e-5);
        EXPECT_NEAR(circuit.difference, -0.214, 0.02);
        EXPECT_LT(std::fabs(circuit.difference), 1.0);
        EXPECT_NEAR(circuit.flux, 0.00893, 1e-7);
        EXPECT_NEAR(column(2).B, 0.893 / 1.05, 1e-5);
    }
}

// FERRO FUCINATO of 1 m and 1 m^2: between 1.4 T and 1.5 T, H = 1200 + 8000 (B - 1.4),
// 8 A/m per step. With FMMA 1603: 1608 at 1.451 T (difference +5), 1600 at 1.450 T
// (difference -3, the sign changes and the magnitude falls), so the search steps back
// to 1.451 T, where +5 is larger than 3 and ends it there.
TEST_F(FluxSearch, SignChangeIsFollowedByTheStepBackThatEndsTheSearch) {
    setCircuit({{"FERRO FUCINATO", 1, 1}}, 1603, 1, 1.5f);

    ASSERT_EQ(searchFlux(circuit, host), EvaluationOutcome::Completed);

    EXPECT_NEAR(column(1).B, 1.451, 1e-5);
    EXPECT_NEAR(column(1).H, 1608, 0.1);
    EXPECT_NEAR(circuit.difference, 5, 0.1);
    EXPECT_NEAR(circuit.previousDifference, -3, 0.1);
    EXPECT_NEAR(circuit.FMMC, 1608, 0.1);
    EXPECT_NEAR(circuit.flux, 1.451, 1e-5);
    // 50 steps down to 1.450 T, one back: 52 trials, one interrupt check each.
    EXPECT_EQ(host.interruptChecks, 52);
}

// The search above ends at 1.451 T with -3 as its last difference. A new FMMA of 2000
// gives a first difference of -392 there: compared with the -3 left behind, it has grown
// and the search would end at once; after the reset it climbs to 1.5 T, where H is 2000
// A/m exactly.
TEST_F(FluxSearch, ResetLetsTheNextSearchStartAfresh) {
    setCircuit({{"FERRO FUCINATO", 1, 1}}, 1603, 1, 1.5f);
    ASSERT_EQ(searchFlux(circuit, host), EvaluationOutcome::Completed);
    ASSERT_NEAR(column(1).B, 1.451, 1e-5);
    circuit.FMMA = 2000;

    core::Circuit stale = circuit;
    ASSERT_EQ(searchFlux(stale, host), EvaluationOutcome::Completed);
    EXPECT_NEAR(stale.columns[0].B, 1.451, 1e-5) << "the left-over difference ends it at once";

    resetSearch(circuit);
    EXPECT_EQ(circuit.previousDifference, INITIAL_PREVIOUS_DIFFERENCE);
    ASSERT_EQ(searchFlux(circuit, host), EvaluationOutcome::Completed);
    EXPECT_NEAR(column(1).B, 1.5, 1e-5);
    EXPECT_NEAR(circuit.difference, 0, 0.5);
}

// FERRO FUCINATO of 1 m and 0.7 m^2 from 1.7 T: the flux 1.7 x 0.7 is stored as
// 1.19000006 Wb, and over 0.7 m^2 that gives back 1.70000017 T, one place above the
// 1.70000005 of 1.7 T, so H = 6000 + 40000 x 1.2E-07 = 6000.005 A/m. The step goes from
// there to 1.69900012 T; from the entered 1.7 T it would have given 1.69900000 T. With
// FMMA 5993 the first difference, +7.005, is above the tolerance of 5.993; at 1.699 T
// H = 3500 + 25000 x 0.099 = 5975 A/m, and the difference of -18 has grown.
TEST_F(FluxSearch, StepStartsFromTheInductionTheEvaluationWroteBack) {
    setCircuit({{"FERRO FUCINATO", 1, 0.7f}}, 5993, 1, 1.7f);
    ASSERT_EQ(searchFlux(circuit, host), EvaluationOutcome::Completed);
    EXPECT_EQ(column(1).B, 0x1.b2f1acp0f);
    EXPECT_NEAR(circuit.previousDifference, 7.005, 0.001);
    EXPECT_NEAR(circuit.difference, -18, 0.01);
    EXPECT_EQ(host.interruptChecks, 2);
}

TEST_F(FluxSearch, DifferenceOfExactlyZeroEndsAtTheFirstTrial) {
    setCircuit({{"FERRO FUCINATO", 1, 1}}, 2000, 1, 1.5f);  // 2000 A/m at 1.5 T
    ASSERT_EQ(searchFlux(circuit, host), EvaluationOutcome::Completed);
    EXPECT_EQ(circuit.difference, 0);
    EXPECT_EQ(column(1).B, 1.5f);  // not stepped after the last trial
    EXPECT_EQ(circuit.previousDifference, 1E+09f);
    EXPECT_EQ(host.interruptChecks, 1);
}

// Two columns of FERRO FUCINATO at 1.5 T (2000 A/m), of 1000 m and 1 m: FMMC is 2002000
// exactly. With FMMA 2000000 the difference is 2000, exactly FMMA / 1000, which is not
// within the tolerance; the step to 1.499 T (1992 A/m, FMMC 1993992, difference -6008)
// then makes it grow.
TEST_F(FluxSearch, DifferenceExactlyAtTheToleranceIsNotWithinIt) {
    setCircuit({{"FERRO FUCINATO", 1000, 1}, {"FERRO FUCINATO", 1, 1}}, 2000000, 1, 1.5f);

    ASSERT_EQ(searchFlux(circuit, host), EvaluationOutcome::Completed);

    EXPECT_EQ(circuit.previousDifference, 2000);
    EXPECT_NEAR(column(1).B, 1.499, 1e-6);
    EXPECT_NEAR(circuit.difference, -6008, 1);
    EXPECT_EQ(host.interruptChecks, 2);
}

TEST_F(FluxSearch, DifferenceJustBelowTheToleranceEndsTheSearch) {
    // As above with FMMA 2000064: the difference 1936 is below 2000.064.
    setCircuit({{"FERRO FUCINATO", 1000, 1}, {"FERRO FUCINATO", 1, 1}}, 2000064, 1, 1.5f);
    ASSERT_EQ(searchFlux(circuit, host), EvaluationOutcome::Completed);
    EXPECT_EQ(circuit.difference, 1936);
    EXPECT_EQ(column(1).B, 1.5f);
}

// FERRO FUCINATO of 32 m at 1.5 T: FMMC 64000 exactly. FMMA 1000064000 gives a difference
// of exactly -1E+09, as large as the previous difference the search starts from; FMMA
// 64 more (the next Real) gives one larger than that.
TEST_F(FluxSearch, FirstTrialIsMeasuredAgainstOneThousandMillion) {
    setCircuit({{"FERRO FUCINATO", 32, 1}}, 1000064064, 1, 1.5f);
    ASSERT_EQ(searchFlux(circuit, host), EvaluationOutcome::Completed);
    EXPECT_EQ(circuit.difference, -1000000064);
    EXPECT_EQ(column(1).B, 1.5f);

    setCircuit({{"FERRO FUCINATO", 1, 1}}, std::numeric_limits<Real>::max(), 1, 1.5f);
    ASSERT_EQ(searchFlux(circuit, host), EvaluationOutcome::Completed);
    EXPECT_EQ(column(1).B, 1.5f);
}

TEST_F(FluxSearch, SearchThatNeverComesCloseWalksIntoAnImpossibleCircuit) {
    struct Case {
        const char* material;
        Real L;
        Real FMMA;
        Real startB;
        Real lastAdmissible;  // the range end the walk crosses
        long trials;          // every step of 0.001 T to it, and the one beyond
        double lastDifference;
        double tolerance;
    };
    const Case cases[] = {
        // Difference exactly -1E+09 first: not larger, so the walk goes up from 1.5 T and
        // 32 x 300000 A/m at 2.5 T is still far below FMMA; the 1001st step passes 2.5 T.
        {"FERRO FUCINATO", 32, 1000064000, 1.5f, 2.5f, 1002, 9600000.0 - 1000064000.0, 2000},
        // GHISA of 1 m with FMMA 100: at 0.1 T it still gives 200 A/m, so the walk goes
        // down from 0.2 T below the range. Each step rounded to a Real, the hundredth
        // lands at 0.0999998 T, one place short of 0.1 T: 101 trials.
        {"GHISA", 1, 100, 0.2f, 0.1f, 101, 100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        setCircuit({{c.material, c.L, 1}}, c.FMMA, 1, c.startB);
        host.interruptChecks = 0;

        ASSERT_EQ(searchFlux(circuit, host), EvaluationOutcome::ImpossibleCircuit);

        EXPECT_EQ(host.impossibleColumns, std::vector<Real>{1});
        EXPECT_NEAR(column(1).B, c.lastAdmissible, 0.0011);
        EXPECT_FALSE(isAdmissible(*materialByName(c.material), column(1).B));
        // The difference of the last completed trial, next to the end of the range.
        EXPECT_NEAR(circuit.previousDifference, c.lastDifference, c.tolerance);
        EXPECT_EQ(host.interruptChecks, c.trials);
    }
}

TEST_F(FluxSearch, InterruptRaisedBeforehandEndsTheRunAtTheFirstTrial) {
    setCircuit({{"FERRO FUCINATO", 1, 1}}, 1603, 1, 1.5f);
    host.interruptRaised = true;

    EXPECT_THROW(searchFlux(circuit, host), testing_support::Interrupted);

    EXPECT_EQ(host.interruptChecks, 1);
    EXPECT_EQ(circuit.flux, 0);  // no evaluation was made
    EXPECT_EQ(column(1).B, 1.5f);
    EXPECT_EQ(circuit.previousDifference, 1E+09f);
}

// FERRO FUCINATO of 1 m and 1 m^2 from 1.5 T: ten steps down give FMMC 1919.99634 at
// about 1.490 T and 1911.99585 at about 1.489 T. FMMA 1915.99609375 lies exactly halfway
// between the two, so the differences are +4.000244 and -4.000244 to the last place: the
// search would step back and forth between the two trials for ever. It ends on the
// trial that would repeat the one before it: 1.490 T again, the thirteenth trial.
TEST_F(FluxSearch, DifferencesEquallyLargeOnBothSidesEndTheSearch) {
    setCircuit({{"FERRO FUCINATO", 1, 1}}, 1915.99609375f, 1, 1.5f);

    ASSERT_EQ(searchFlux(circuit, host), EvaluationOutcome::Completed);

    EXPECT_EQ(std::fabs(circuit.difference), 4.000244140625);
    EXPECT_EQ(circuit.previousDifference, -circuit.difference);
    EXPECT_NEAR(column(1).B, 1.4895, 0.0006);
    EXPECT_EQ(host.interruptChecks, 13);
}

// Where the chosen column lies past a fractional column count it is never rewritten or
// tested, and with an air-only circuit its induction can climb where a step of 0.001 no
// longer changes it (above 32768 T); the trials would then repeat for ever.
TEST_F(FluxSearch, StepTooSmallToChangeTheInductionEndsTheSearch) {
    setCircuit({{"ARIA", 1e-6f, 1}, {"ARIA", 1e-6f, 1}}, 1e9f, 1, 1.0f);
    column(3) = core::Column{"FERRO FUCINATO", 1, 1, 40000, 0};
    circuit.NC = 2.5f;
    circuit.chosenColumn = 2.5f;

    ASSERT_EQ(searchFlux(circuit, host), EvaluationOutcome::Completed);

    EXPECT_EQ(column(3).B, 40000);
    EXPECT_LT(circuit.difference, 0);
    EXPECT_EQ(circuit.previousDifference, circuit.difference);
}

}  // namespace
}  // namespace magnetics
