/*
 * Runs the flux search against a console and calls no interrupt check of its own between trials.
 * Each trial evaluates the circuit, compares the new difference with the last one, and moves the
 * chosen column's B one step against the sign of the error. The circuit is changed in place and
 * keeps the values of the last trial.
 */
#include "search_without_interrupt_check.h"

#include <cmath>

#include "magnetics/checked_real.h"
#include "magnetics/flux_search.h"

namespace bench {

namespace {

// Kept for the last two trials, so that the search can tell when it is about to repeat itself.
struct TrialStart {
    console::Real B;
    console::Real previousDifference;

    friend bool operator==(const TrialStart&, const TrialStart&) = default;
};

}  // namespace

magnetics::EvaluationOutcome searchWithoutInterruptCheck(app::Circuit& circuit,
                                                         console::Console& console, long& trials) {
    using magnetics::EvaluationOutcome;
    app::Column& varied = circuit.columns[app::columnIndex(circuit.chosenColumn)];
    TrialStart current{varied.B, circuit.previousDifference};
    TrialStart before = current;
    trials = 0;
    for (;;) {
        // Counted before the evaluation, so the trial that ends the search is included, even one
        // that finds the circuit impossible.
        ++trials;
        if (magnetics::evaluateCircuit(circuit, console) == EvaluationOutcome::ImpossibleCircuit)
            return EvaluationOutcome::ImpossibleCircuit;

        const double d = std::fabs(circuit.difference);
        const double p = std::fabs(circuit.previousDifference);
        const double tolerance = static_cast<double>(circuit.FMMA) / magnetics::TOLERANCE_DIVISOR;
        if (d > p || d < tolerance) return EvaluationOutcome::Completed;

        console::Real stepped = varied.B;
        if (circuit.difference > 0) {
            stepped =
                magnetics::storeReal(static_cast<double>(varied.B) - magnetics::INDUCTION_STEP,
                                     console, "searchFlux: B");
        } else if (circuit.difference < 0) {
            stepped =
                magnetics::storeReal(static_cast<double>(varied.B) + magnetics::INDUCTION_STEP,
                                     console, "searchFlux: B");
        }
        const TrialStart next{stepped, circuit.difference};
        // A difference of exactly zero leaves B unstepped; with a zero tolerance, this test is
        // what ends the search.
        if (next == current || next == before) return EvaluationOutcome::Completed;

        varied.B = stepped;
        circuit.previousDifference = circuit.difference;
        before = current;
        current = next;
    }
}

}  // namespace bench
