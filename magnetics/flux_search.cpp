#include "magnetics/flux_search.h"

#include <cmath>

#include "magnetics/checked_real.h"

namespace magnetics {

namespace {

// What a trial starts from. The evaluation and the stop test depend on nothing else,
// so a trial that starts like an earlier one repeats everything after it.
struct TrialStart {
    Real B;
    Real previousDifference;

    // B first: most trials differ at once in it, and the comparison stops there.
    friend bool operator==(const TrialStart&, const TrialStart&) = default;
};

}  // namespace

void resetSearch(core::Circuit& circuit) {
    circuit.previousDifference = INITIAL_PREVIOUS_DIFFERENCE;
}

EvaluationOutcome searchFlux(core::Circuit& circuit, SearchHost& host) {
    core::Column& varied = circuit.columns[core::columnIndex(circuit.chosenColumn)];
    const double tolerance = static_cast<double>(circuit.FMMA) / TOLERANCE_DIVISOR;
    TrialStart current{varied.B, circuit.previousDifference};
    TrialStart before = current;
    for (;;) {
        host.checkInterrupt();
        if (evaluateCircuit(circuit, host) == EvaluationOutcome::ImpossibleCircuit) {
            return EvaluationOutcome::ImpossibleCircuit;
        }

        const double d = std::fabs(circuit.difference);
        const double p = std::fabs(circuit.previousDifference);
        if (d > p || d < tolerance) return EvaluationOutcome::Completed;

        Real stepped = varied.B;
        if (circuit.difference > 0) {
            stepped =
                storeReal(static_cast<double>(varied.B) - INDUCTION_STEP, host, "searchFlux: B");
        } else if (circuit.difference < 0) {
            stepped =
                storeReal(static_cast<double>(varied.B) + INDUCTION_STEP, host, "searchFlux: B");
        }

        // When the difference is as large on both sides of the solution, the step back
        // and forth returns to the trial before; and a step too small for the induction
        // held leaves the trial as it is. Neither would ever meet the stop test, so the
        // search ends on this trial, as close as any it would reach.
        const TrialStart next{stepped, circuit.difference};
        if (next == current || next == before) return EvaluationOutcome::Completed;

        varied.B = stepped;
        circuit.previousDifference = circuit.difference;
        before = current;
        current = next;
    }
}

}  // namespace magnetics
