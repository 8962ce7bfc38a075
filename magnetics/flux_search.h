#pragma once

#include "magnetics/circuit_evaluation.h"

namespace magnetics {

constexpr Real INDUCTION_STEP = 0.001f;
constexpr Real TOLERANCE_DIVISOR = 1000;
// The difference a new search's first trial is compared with: larger than any it meets,
// so that only the tolerance can end the search at its first trial.
constexpr Real INITIAL_PREVIOUS_DIFFERENCE = 1E+09f;

// Makes ready for a new search what the last one left in the circuit: its last
// difference. Called once a new FMMA is entered, before the starting point.
void resetSearch(core::Circuit& circuit);

// Steps the chosen column's induction until FMMC agrees with FMMA to one part in a
// thousand, the difference grows, or the next trial would only repeat an earlier one.
EvaluationOutcome searchFlux(core::Circuit& circuit, SearchHost& host);

}  // namespace magnetics
