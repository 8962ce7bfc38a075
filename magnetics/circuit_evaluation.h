#pragma once

#include "console/console.h"
#include "core/circuit.h"

namespace magnetics {

using core::Real;

enum class EvaluationOutcome { Completed, ImpossibleCircuit };

// One trial: from the chosen column's induction, the flux, every column's B and H,
// FMMC and the difference. An inadmissible induction writes the impossible-circuit
// message and gives ImpossibleCircuit.
EvaluationOutcome evaluateCircuit(core::Circuit& circuit, console::Console& console);

// Linear interpolation of H at B between (B1, H1) and (B2, H2).
Real interpolateField(Real B, Real B1, Real B2, Real H1, Real H2);

}  // namespace magnetics
