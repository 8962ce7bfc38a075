/*
 * Searches the flux by trial: each pass evaluates the circuit, then moves the chosen column's B
 * one fixed step against the sign of the difference. The two public functions instantiate one
 * template, so the interrupt check is decided at compile time and leaves no branch in the loop.
 * The caller's circuit is changed in place and ends at the last B evaluated.
 */
#include "search_copies.h"

#include <cmath>

#include "magnetics/checked_real.h"
#include "magnetics/flux_search.h"

namespace bench {

namespace {

struct TrialStart {
    core::Real B;
    core::Real previousDifference;

    friend bool operator==(const TrialStart&, const TrialStart&) = default;
};

template <bool CHECKED>
magnetics::EvaluationOutcome search(core::Circuit& circuit, magnetics::SearchHost& host,
                                    long& trials) {
    using magnetics::EvaluationOutcome;
    magnetics::CircuitEvaluator evaluator(circuit, host);
    core::Column& varied = circuit.columns[core::columnIndex(circuit.chosenColumn)];
    const double tolerance = static_cast<double>(circuit.FMMA) / magnetics::TOLERANCE_DIVISOR;
    TrialStart current{varied.B, circuit.previousDifference};
    TrialStart before = current;
    trials = 0;
    for (;;) {
        ++trials;
        if constexpr (CHECKED) host.checkInterrupt();
        if (evaluator.evaluate() == EvaluationOutcome::ImpossibleCircuit)
            return EvaluationOutcome::ImpossibleCircuit;

        const double d = std::fabs(circuit.difference);
        const double p = std::fabs(circuit.previousDifference);
        // The first trial compares with the previousDifference the caller left in the circuit, so
        // a small value there ends the search at once. An equal difference goes on: after 5, a -5
        // takes another step and a 6 ends.
        if (d > p || d < tolerance) return EvaluationOutcome::Completed;

        core::Real stepped = varied.B;
        if (circuit.difference > 0) {
            stepped = magnetics::storeReal(
                static_cast<double>(varied.B) - magnetics::INDUCTION_STEP, host, "searchFlux: B");
        } else if (circuit.difference < 0) {
            stepped = magnetics::storeReal(
                static_cast<double>(varied.B) + magnetics::INDUCTION_STEP, host, "searchFlux: B");
        }
        const TrialStart next{stepped, circuit.difference};
        // Stops a search that swings between two values without the difference growing. With
        // differences 2, -2, 2 and steps that cancel exactly, the third trial's next start equals
        // the first trial's, which is then held in before.
        if (next == current || next == before) return EvaluationOutcome::Completed;

        varied.B = stepped;
        circuit.previousDifference = circuit.difference;
        before = current;
        current = next;
    }
}

}  // namespace

magnetics::EvaluationOutcome searchCopyWithInterruptCheck(core::Circuit& circuit,
                                                          magnetics::SearchHost& host,
                                                          long& trials) {
    return search<true>(circuit, host, trials);
}

magnetics::EvaluationOutcome searchCopyWithoutInterruptCheck(core::Circuit& circuit,
                                                             magnetics::SearchHost& host,
                                                             long& trials) {
    return search<false>(circuit, host, trials);
}

}  // namespace bench
