// Placeholder bodies until the magnetic model lands.
#include "circuit_evaluation.h"
#include "flux_search.h"
#include "magnetization_curves.h"

namespace magnetics {
void buildCurves() {}
EvaluationOutcome searchFlux(app::Circuit&, console::Console&) { return EvaluationOutcome::Completed; }
}  // namespace magnetics
