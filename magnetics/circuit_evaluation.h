#pragma once

#include "core/circuit.h"
#include "core/evaluation_outcome.h"
#include "magnetics/material_catalogue.h"
#include "magnetics/search_host.h"

namespace magnetics {

using core::EvaluationOutcome;

// One trial, from the chosen column's induction: the flux; every column's induction,
// each tested against its material's range before the next is formed; every column's
// field strength; their sum FMMC and the difference from FMMA. The first column outside
// its range is reported to the host, which tells the user, and gives ImpossibleCircuit
// with no field formed. A result beyond the range of a Real, or a zero section, is the
// host's fatal failure; what the record holds then is what the passes had stored.
EvaluationOutcome evaluateCircuit(core::Circuit& circuit, SearchHost& host);

// Linear interpolation of H at B between (B1, H1) and (B2, H2).
Real interpolateField(Real B, Real B1, Real B2, Real H1, Real H2);

}  // namespace magnetics
