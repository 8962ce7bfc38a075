#pragma once

#include "core/circuit.h"
#include "core/evaluation_outcome.h"
#include "magnetics/search_host.h"

namespace magnetics {

using core::EvaluationOutcome;

// One trial: from the chosen column's induction, the flux, every column's B and H,
// FMMC and the difference. An inadmissible induction is reported to the host, which
// tells the user, and gives ImpossibleCircuit.
EvaluationOutcome evaluateCircuit(core::Circuit& circuit, SearchHost& host);

// Linear interpolation of H at B between (B1, H1) and (B2, H2).
Real interpolateField(Real B, Real B1, Real B2, Real H1, Real H2);

}  // namespace magnetics
