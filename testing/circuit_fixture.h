#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/circuit.h"
#include "testing/recording_search_host.h"

namespace testing_support {

using core::Real;

struct ColumnData {
    std::string_view material;
    Real L;
    Real S;
};

// The circuit record the evaluation and the search work on, and a host that records
// what they report.
class CircuitFixture : public ::testing::Test {
  protected:
    // A circuit of whole columns, the chosen one holding the trial induction.
    void setCircuit(const std::vector<ColumnData>& columns, Real FMMA, Real chosenColumn,
                    Real trialB) {
        host.impossibleColumns.clear();
        int i = 0;
        for (const ColumnData& column : columns) {
            circuit.columns[i].material = std::string(column.material);
            circuit.columns[i].L = column.L;
            circuit.columns[i].S = column.S;
            ++i;
        }
        circuit.NC = static_cast<Real>(i);
        circuit.FMMA = FMMA;
        circuit.chosenColumn = chosenColumn;
        circuit.columns[core::columnIndex(chosenColumn)].B = trialB;
        circuit.previousDifference = 1E+09f;
    }

    core::Column& column(int number) { return circuit.columns[number - 1]; }

    RecordingSearchHost host;
    core::Circuit circuit;
};

// True when `actual` agrees with `expected` to six significant digits.
inline ::testing::AssertionResult agreesToSixDigits(double actual, double expected) {
    const double scale = std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 5);
    if (std::fabs(actual - expected) <= 0.5 * scale) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " differs from " << expected << " within six significant digits";
}

}  // namespace testing_support
