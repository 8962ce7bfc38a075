#pragma once

#include "magnetics/circuit_evaluation.h"

namespace magnetics {

constexpr Real INDUCTION_STEP = 0.001f;
constexpr Real TOLERANCE_DIVISOR = 1000;

// Steps the chosen column's induction until FMMC agrees with FMMA to one part in a
// thousand, the difference grows, or the next trial would only repeat an earlier one.
EvaluationOutcome searchFlux(core::Circuit& circuit, SearchHost& host);

}  // namespace magnetics
