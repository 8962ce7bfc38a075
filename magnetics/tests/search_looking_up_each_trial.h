#pragma once

#include "core/circuit.h"
#include "magnetics/circuit_evaluation.h"

namespace magnetics {

// The evaluation and the search as they were before each column's material, curve and
// bracket were kept from trial to trial: every trial looks each material up by name and
// searches each bracket from the bottom of the axis. The program's search must give the
// same trials and the same record, to the last bit. The search counts its trials.
EvaluationOutcome searchLookingUpEachTrial(core::Circuit& circuit, SearchHost& host, long& trials);
EvaluationOutcome evaluationLookingUpEachTrial(core::Circuit& circuit, SearchHost& host);

}  // namespace magnetics
