#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "magnetics/circuit_evaluation.h"
#include "magnetics/flux_search.h"
#include "magnetics/material_catalogue.h"
#include "testing/circuit_fixture.h"

namespace magnetics {
namespace {

using testing_support::CircuitFixture;

class RandomCircuits : public CircuitFixture {
  protected:
    Real logUniform(double low, double high) {
        std::uniform_real_distribution<double> exponent(std::log10(low), std::log10(high));
        return static_cast<Real>(std::pow(10.0, exponent(random)));
    }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // Any circuit the entry dialogues accept: 1 to 10 columns (sometimes with a half column
    // more), any materials, a chosen column that is not air with a starting induction
    // within its range.
    void makeCircuit() {
        circuit = core::Circuit{};
        columns = between(1, 10);
        // Sections of one order of magnitude, as in a real core, so that most circuits
        // have a solution; a few are impossible whatever the flux.
        const double section = logUniform(1e-4, 1);
        for (int i = 0; i < columns; ++i) {
            const Material& material = materialCatalogue()[between(0, MATERIAL_COUNT - 1)];
            circuit.columns[i] = core::Column{std::string(material.name), logUniform(1e-4, 10),
                                              logUniform(section * 0.6, section * 1.6), 0, 0};
        }
        circuit.NC = static_cast<Real>(columns) + (columns < 10 && between(0, 4) == 0 ? 0.5f : 0);
        const int chosen = between(1, columns);
        core::Column& varied = circuit.columns[chosen - 1];
        if (materialByName(varied.material)->isAir())
            varied.material = std::string(materialCatalogue()[between(0, 5)].name);
        const Material& material = *materialByName(varied.material);
        std::uniform_real_distribution<Real> induction(material.minInduction,
                                                       material.maxInduction);
        circuit.chosenColumn = static_cast<Real>(chosen);

        // FMMA near what the circuit needs at some induction, so that most searches have
        // a solution to find; where that induction is impossible, any FMMA.
        varied.B = induction(random);
        circuit.FMMA = 1;
        if (evaluateCircuit(circuit, host) == EvaluationOutcome::Completed && circuit.FMMC > 0) {
            circuit.FMMA = circuit.FMMC * logUniform(0.7, 1.4);
        } else {
            circuit.FMMA = logUniform(0.1, 1e6);
        }
        varied.B = induction(random);
        circuit.previousDifference = 1E+09f;
    }

    std::mt19937 random{20261222};
    int columns = 0;
};

TEST_F(RandomCircuits, SearchAlwaysEndsWithAConsistentRecord) {
    int completed = 0;
    int impossible = 0;
    for (int n = 0; n < 3000; ++n) {
        makeCircuit();
        host.impossibleColumns.clear();  // of the trial evaluation
        SCOPED_TRACE("circuit " + std::to_string(n));

        const EvaluationOutcome outcome = searchFlux(circuit, host);

        if (outcome == EvaluationOutcome::ImpossibleCircuit) {
            ++impossible;
            EXPECT_EQ(host.impossibleColumns.size(), 1u);
            continue;
        }
        ++completed;
        EXPECT_TRUE(host.impossibleColumns.empty());
        const double d = std::fabs(circuit.difference);
        const double p = std::fabs(circuit.previousDifference);
        // Within the tolerance, or grown with the last step, or as large as the previous
        // difference where the trials would only repeat.
        EXPECT_TRUE(d < circuit.FMMA / 1000.0 || d > p || d == p)
            << "difference " << circuit.difference << ", previous " << circuit.previousDifference
            << ", FMMA " << circuit.FMMA;

        double sum = 0;
        for (int i = 0; i < columns; ++i) {
            const core::Column& c = circuit.columns[i];
            const Material& material = *materialByName(c.material);
            EXPECT_TRUE(isAdmissible(material, c.B)) << "column " << i + 1;
            const double section = material.isAir() ? c.S * 1.05 : c.S;
            EXPECT_NEAR(c.B * section, circuit.flux, 3e-7 * circuit.flux) << "column " << i + 1;
            sum += static_cast<double>(c.L) * c.H;
        }
        EXPECT_NEAR(circuit.FMMC, sum, 1e-6 * sum);
        EXPECT_NEAR(circuit.difference, circuit.FMMC - static_cast<double>(circuit.FMMA),
                    1e-6 * std::max<double>(circuit.FMMC, circuit.FMMA));
    }
    // Both endings must have been met, or the checks above say little.
    EXPECT_GT(completed, 300);
    EXPECT_GT(impossible, 300);
}

}  // namespace
}  // namespace magnetics
