// The program's evaluation and search against the kept copy of the search that looked every
// column's material up by name and searched every bracket from the bottom of the axis in every
// trial: on random circuits both must make the same trials, report the same and leave the same
// record, to the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "magnetics/circuit_evaluation.h"
#include "magnetics/flux_search.h"
#include "magnetics/material_catalogue.h"
#include "magnetics/tests/search_looking_up_each_trial.h"
#include "testing/recording_search_host.h"

namespace magnetics {
namespace {

using testing_support::FatalFailure;
using testing_support::RecordingSearchHost;

class RandomCircuit {
  public:
    explicit RandomCircuit(unsigned seed) : random_(seed) {}

    // Any circuit the entry dialogues accept, now and then with extreme lengths or
    // sections, an element no circuit filled, a fractional count or column number, and
    // a start on either side of the solution.
    core::Circuit next() {
        core::Circuit circuit;
        const int columns = between(1, core::MAX_COLUMNS);
        const double section = logUniform(1e-4, 1);
        bool someIron = false;
        for (int i = 0; i < core::MAX_COLUMNS; ++i) {
            core::Column& column = circuit.columns[i];
            const Material& material = materialCatalogue()[between(0, MATERIAL_COUNT - 1)];
            column.material = chance(50) ? "" : std::string(material.name);
            column.L = chance(50) ? std::numeric_limits<Real>::max() / 4 : logUniform(1e-4, 10);
            column.S = chance(50)    ? logUniform(1e-44, 1e-36)
                       : chance(100) ? 0
                                     : logUniform(section * 0.6, section * 1.6);
            column.B = logUniform(0.01, 3);
            column.H = logUniform(1, 1e5);
            // Columns alike in section, and in material too, as circuits often have.
            if (i > 0 && chance(3)) {
                const core::Column& earlier = circuit.columns[between(0, i - 1)];
                column.S = earlier.S;
                if (chance(2)) column.material = earlier.material;
            }
            const Material* named = materialByName(column.material);
            if (i < columns && named != nullptr && !named->isAir()) someIron = true;
        }
        const bool halfMore = columns < core::MAX_COLUMNS && chance(5);
        circuit.NC = static_cast<Real>(columns) + (halfMore ? 0.5f : 0);

        // The column to vary, of iron or steel: a column of the circuit, or the column
        // number NC itself, which with a half beyond an even count selects the element
        // past the circuit (only where the circuit has iron, to stop a walk that never
        // comes close).
        circuit.chosenColumn = static_cast<Real>(between(1, columns));
        if (halfMore && someIron && chance(3)) circuit.chosenColumn = circuit.NC;
        core::Column& varied = circuit.columns[core::columnIndex(circuit.chosenColumn)];
        const Material& iron = materialCatalogue()[between(0, 5)];
        varied.material = std::string(iron.name);
        varied.S = static_cast<Real>(logUniform(section * 0.6, section * 1.6));
        std::uniform_real_distribution<Real> induction(iron.minInduction, iron.maxInduction);

        // FMMA near what the circuit needs at some induction, so that most searches have
        // a solution to walk to; where that induction is impossible, any FMMA.
        varied.B = induction(random_);
        circuit.FMMA = static_cast<Real>(logUniform(0.1, 1e7));
        try {
            RecordingSearchHost host;
            if (evaluationLookingUpEachTrial(circuit, host) == EvaluationOutcome::Completed &&
                circuit.FMMC > 0)
                circuit.FMMA = circuit.FMMC * logUniform(0.7, 1.4);
        } catch (const FatalFailure&) {
        }
        varied.B = induction(random_);
        circuit.previousDifference = 1E+09f;
        return circuit;
    }

  private:
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    bool chance(int oneIn) { return between(1, oneIn) == 1; }
    Real logUniform(double low, double high) {
        std::uniform_real_distribution<double> exponent(std::log10(low), std::log10(high));
        return static_cast<Real>(std::pow(10.0, exponent(random_)));
    }

    std::mt19937 random_;
};

std::uint32_t bits(Real value) {
    return std::bit_cast<std::uint32_t>(value);
}

void expectSameRecord(const core::Circuit& actual, const core::Circuit& expected) {
    EXPECT_EQ(bits(actual.flux), bits(expected.flux));
    EXPECT_EQ(bits(actual.FMMC), bits(expected.FMMC));
    EXPECT_EQ(bits(actual.difference), bits(expected.difference));
    EXPECT_EQ(bits(actual.previousDifference), bits(expected.previousDifference));
    for (int i = 0; i < core::MAX_COLUMNS; ++i) {
        EXPECT_EQ(bits(actual.columns[i].B), bits(expected.columns[i].B)) << "column " << i + 1;
        EXPECT_EQ(bits(actual.columns[i].H), bits(expected.columns[i].H)) << "column " << i + 1;
    }
}

// What one run of a search or an evaluation came to.
struct Ending {
    std::optional<EvaluationOutcome> outcome;  // none after a fatal failure
    std::optional<FatalFailure> failure;
};

template <typename Run>
Ending endingOf(Run&& run) {
    Ending ending;
    try {
        ending.outcome = run();
    } catch (const FatalFailure& failure) {
        ending.failure = failure;
    }
    return ending;
}

void expectSameEnding(const Ending& actual, const Ending& expected) {
    EXPECT_EQ(actual.outcome, expected.outcome);
    ASSERT_EQ(actual.failure.has_value(), expected.failure.has_value());
    if (actual.failure) {
        EXPECT_EQ(actual.failure->message, expected.failure->message);
        EXPECT_EQ(actual.failure->location, expected.failure->location);
    }
}

TEST(SearchAgainstTheCopyThatLookedUpEveryTrial, MakesTheSameTrialsAndLeavesTheSameRecord) {
    RandomCircuit circuits(20261224);
    int completed = 0;
    int impossible = 0;
    std::set<std::string> failures;  // message and location
    int upwards = 0;
    int downwards = 0;
    long longest = 0;
    for (int n = 0; n < 3000; ++n) {
        SCOPED_TRACE("circuit " + std::to_string(n));
        core::Circuit program = circuits.next();
        core::Circuit copy = program;
        const Real startB = program.columns[core::columnIndex(program.chosenColumn)].B;
        RecordingSearchHost programHost;
        RecordingSearchHost copyHost;
        long copyTrials = 0;

        const Ending programEnding = endingOf([&] { return searchFlux(program, programHost); });
        const Ending copyEnding =
            endingOf([&] { return searchLookingUpEachTrial(copy, copyHost, copyTrials); });

        expectSameEnding(programEnding, copyEnding);
        EXPECT_EQ(programHost.interruptChecks, copyTrials);
        EXPECT_EQ(copyHost.interruptChecks, copyTrials);
        EXPECT_EQ(programHost.impossibleColumns, copyHost.impossibleColumns);
        expectSameRecord(program, copy);

        if (copyEnding.failure) {
            failures.insert(copyEnding.failure->message + " in " + copyEnding.failure->location);
        } else if (copyEnding.outcome == EvaluationOutcome::Completed) {
            ++completed;
        } else {
            ++impossible;
        }
        const Real endB = copy.columns[core::columnIndex(copy.chosenColumn)].B;
        if (copyTrials > 10) (endB > startB ? upwards : downwards) += 1;
        longest = std::max(longest, copyTrials);
    }
    // Every ending must have been met, and long walks among them, or the checks above
    // say little.
    EXPECT_GT(completed, 500);
    EXPECT_GT(impossible, 500);
    EXPECT_EQ(failures,
              (std::set<std::string>{
                  "Divisione per zero in evaluateCircuit: B", "Overflow in evaluateCircuit: B",
                  "Overflow in evaluateCircuit: H", "Overflow in evaluateCircuit: FMMC"}));
    EXPECT_GT(upwards, 200);
    EXPECT_GT(downwards, 200);
    EXPECT_GT(longest, 1000);
}

// A single evaluation, from any induction of the chosen column, in range or not.
TEST(SearchAgainstTheCopyThatLookedUpEveryTrial, EvaluatesOneTrialAlike) {
    RandomCircuit circuits(20261225);
    std::mt19937 random(7);
    std::uniform_real_distribution<Real> induction(0.05f, 2.6f);
    for (int n = 0; n < 5000; ++n) {
        SCOPED_TRACE("circuit " + std::to_string(n));
        core::Circuit program = circuits.next();
        program.columns[core::columnIndex(program.chosenColumn)].B = induction(random);
        core::Circuit copy = program;
        RecordingSearchHost programHost;
        RecordingSearchHost copyHost;

        const Ending programEnding =
            endingOf([&] { return evaluateCircuit(program, programHost); });
        const Ending copyEnding =
            endingOf([&] { return evaluationLookingUpEachTrial(copy, copyHost); });

        expectSameEnding(programEnding, copyEnding);
        EXPECT_EQ(programHost.impossibleColumns, copyHost.impossibleColumns);
        expectSameRecord(program, copy);
    }
}

}  // namespace
}  // namespace magnetics
