#pragma once

#include "app/circuit.h"
#include "magnetics/circuit_evaluation.h"

namespace bench {

// The flux search step for step as the program runs it, but with no interrupt check
// per trial: run beside the real one, it shows what the check costs. Counts the trials.
magnetics::EvaluationOutcome searchWithoutInterruptCheck(app::Circuit& circuit,
                                                         console::Console& console, long& trials);

}  // namespace bench
