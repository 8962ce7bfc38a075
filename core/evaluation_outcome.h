#pragma once

namespace core {

// What one evaluation of the circuit, and so the whole flux search, comes to: every
// column computed, or a column's induction outside its material's range.
enum class EvaluationOutcome { Completed, ImpossibleCircuit };

}  // namespace core
