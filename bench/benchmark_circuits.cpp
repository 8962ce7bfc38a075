/*
 * Builds ten-column circuits for the benchmarks. Both builders fill a fresh circuit with materials
 * and common geometry, then set its FMMA and the starting B of column 1. For the long walks, one
 * evaluation at the wanted end gives the FMMC that becomes the target FMMA.
 */
#include "benchmark_circuits.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "app/console_search_host.h"
#include "magnetics/circuit_evaluation.h"
#include "testing/model_console.h"

namespace bench {

namespace {

constexpr Real SECTION = 0.01f;

void fill(core::Circuit& circuit,
          const std::array<std::string_view, core::MAX_COLUMNS>& materials) {
    for (int i = 0; i < core::MAX_COLUMNS; ++i) {
        core::Column& column = circuit.columns[i];
        column.material = std::string(materials[i]);
        column.S = SECTION;
        // The air gap is a hundredth of the length of the other columns.
        column.L = column.material == "ARIA" ? 0.001f : 0.1f;
    }
    circuit.NC = core::MAX_COLUMNS;
    circuit.chosenColumn = 1;
    circuit.previousDifference = 1E+09f;
}

// The FMMA whose solution lies at `B` of column 1.
Real fmmaSolvedAt(core::Circuit circuit, Real B) {
    testing_support::QuietConsole quiet;
    app::ConsoleSearchHost host{quiet.console};
    // The circuit came by value, so the caller's FMMA and B stay untouched.
    circuit.FMMA = 1;
    circuit.columns[0].B = B;
    if (magnetics::evaluateCircuit(circuit, host) != magnetics::EvaluationOutcome::Completed)
        throw std::logic_error("the walk's end is outside a column's range");
    return circuit.FMMC;
}

}  // namespace

core::Circuit tenColumnsOfEveryMaterial(Real trialB) {
    core::Circuit circuit;
    fill(circuit,
         {"FERRO FUCINATO", "ACCIAIO FUSO", "GHISA", "LAMIERA NORMALE", "LAMIERA AL SILICIO",
          "LAMIERA A CRISTALLI ORIENTATI", "ARIA", "FERRO FUCINATO", "LAMIERA NORMALE", "ARIA"});
    circuit.FMMA = 1000;
    circuit.columns[0].B = trialB;
    return circuit;
}

core::Circuit longestWalk(Walk walk) {
    core::Circuit circuit;
    fill(circuit,
         {"FERRO FUCINATO", "ACCIAIO FUSO", "LAMIERA NORMALE", "FERRO FUCINATO", "ACCIAIO FUSO",
          "LAMIERA NORMALE", "FERRO FUCINATO", "ACCIAIO FUSO", "LAMIERA NORMALE", "ARIA"});
    const bool upwards = walk == Walk::Upwards;
    // Needs the filled columns, since the result depends on them. Upwards runs from 0.1 to 2.49,
    // downwards from 2.5 to 0.11: 2.39 T either way, or 2390 steps of 0.001.
    circuit.FMMA = fmmaSolvedAt(circuit, upwards ? 2.49f : 0.11f);
    circuit.columns[0].B = upwards ? 0.1f : 2.5f;
    return circuit;
}

}  // namespace bench
