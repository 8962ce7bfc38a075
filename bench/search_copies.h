#pragma once

#include "core/circuit.h"
#include "magnetics/circuit_evaluation.h"

namespace bench {

// The flux search step for step as the program runs it, twice from one text: with the
// interrupt check per trial and without. Side by side they show what the check alone
// costs, the rest of the two being the same. Both count the trials.
magnetics::EvaluationOutcome searchCopyWithInterruptCheck(core::Circuit& circuit,
                                                          magnetics::SearchHost& host,
                                                          long& trials);
magnetics::EvaluationOutcome searchCopyWithoutInterruptCheck(core::Circuit& circuit,
                                                             magnetics::SearchHost& host,
                                                             long& trials);

}  // namespace bench
