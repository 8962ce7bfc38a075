/*
 * Walks the chosen column's induction by fixed steps until the magnetomotive force the circuit
 * needs (FMMC) comes close to the given one (FMMA). A trial turns that induction into a flux, the
 * flux into an induction B per column, each B into a field H, and the sum of L times H into FMMC.
 * The stages pass their results on through the Circuit record, so their order matters, and a trial
 * that stops early leaves the later fields as they were. Arithmetic is done in double and rounded
 * to Real when stored.
 */
#include "magnetics/tests/search_looking_up_each_trial.h"

#include <cmath>
#include <string_view>

#include "core/column_count.h"
#include "magnetics/flux_search.h"
#include "magnetics/magnetization_curves.h"
#include "magnetics/material_catalogue.h"

namespace magnetics {

namespace {

// With lengths, sections, materials and FMMA fixed during a search, these two values decide what a
// trial does, so an equal pair met again means the walk would repeat itself.
struct TrialStart {
    core::Real B;
    core::Real previousDifference;

    friend bool operator==(const TrialStart&, const TrialStart&) = default;
};

// The evaluation and the search as they were while every trial looked each column's
// material up by name and searched its bracket from the bottom of the axis, text for
// text; calls are qualified so that none reaches the program's own functions.
namespace looked_up_each_trial {

using core::Real;
using magnetics::EvaluationOutcome;
using magnetics::SearchHost;

// Halfway between the largest float and 2^128: a double of this size or more would round to
// infinity as a Real, a smaller one still rounds to a finite value.
constexpr double FIRST_OVERFLOWING = 0x1.ffffffp127;

Real storeReal(double value, SearchHost& host, std::string_view location) {
    if (std::fabs(value) >= FIRST_OVERFLOWING) host.fatalFailure("Overflow", location);
    return static_cast<Real>(value);
}

Real storeQuotient(double numerator, double denominator, SearchHost& host,
                   std::string_view location) {
    // Zero over zero is reported as an overflow, a nonzero numerator as a division by zero. The
    // division below relies on fatalFailure not returning.
    if (denominator == 0) {
        host.fatalFailure(numerator == 0 ? "Overflow" : "Divisione per zero", location);
    }
    return looked_up_each_trial::storeReal(numerator / denominator, host, location);
}

// Only the final result is rounded to Real. For B = 1.05 between 1.0 and 1.1, with H from 470 to
// 630, it gives 160 x 0.05 / 0.1 + 470, about 550.
Real interpolateField(Real B, Real B1, Real B2, Real H1, Real H2) {
    const double rise = static_cast<double>(H2) - H1;
    const double offset = static_cast<double>(B) - B1;
    const double width = static_cast<double>(B2) - B1;
    return static_cast<Real>(rise * offset / width + H1);
}

// Gives the upper end of the bracket. The comparison is strict, so a B equal to an axis point
// takes that point as its lower end: 1.0, at index 9, gives 10. A B at or past the last point gets
// the last bracket.
int bracketIndex(Real B) {
    for (int j = 0; j < magnetics::CURVE_POINTS; ++j) {
        if (B < magnetics::INDUCTION_AXIS[j]) return j;
    }
    return magnetics::CURVE_POINTS - 1;
}

bool isAir(const magnetics::Material* material) {
    return material != nullptr && material->isAir();
}

// Returns the number, counted from 1, of the first column that cannot carry the flux, or 0 if
// there is none. The refused column already holds its new B; those after it keep their old one.
Real computeInductions(core::Circuit& circuit, SearchHost& host) {
    const int count = core::circuitColumnCount(circuit.NC);
    for (int i = 0; i < count; ++i) {
        core::Column& column = circuit.columns[i];
        const magnetics::Material* material = magnetics::materialByName(column.material);
        if (isAir(material)) {
            const double enlargedSection = static_cast<double>(column.S) *
                                           static_cast<double>(magnetics::AIR_GAP_SECTION_FACTOR);
            column.B = looked_up_each_trial::storeQuotient(circuit.flux, enlargedSection, host,
                                                           "evaluateCircuit: B");
        } else {
            column.B = looked_up_each_trial::storeQuotient(circuit.flux, column.S, host,
                                                           "evaluateCircuit: B");
            // An unknown material is refused here, which is what lets computeFields dereference
            // the material unchecked.
            if (material == nullptr || !magnetics::isAdmissible(*material, column.B))
                return static_cast<Real>(i + 1);
        }
    }
    return 0;
}

void computeFields(core::Circuit& circuit, SearchHost& host) {
    const int count = core::circuitColumnCount(circuit.NC);
    for (int i = 0; i < count; ++i) {
        core::Column& column = circuit.columns[i];
        const magnetics::Material* material = magnetics::materialByName(column.material);
        if (isAir(material)) {
            column.H = looked_up_each_trial::storeQuotient(column.B, magnetics::MU0, host,
                                                           "evaluateCircuit: H");
        } else {
            const int j = bracketIndex(column.B);
            const magnetics::MagnetizationCurve& curve = *material->curve;
            // At the top of a material's range the upper entry may be the 0 beyond its curve. Cast
            // iron at exactly 1.2 has offset 0, so H is still 20000.
            column.H = looked_up_each_trial::interpolateField(
                column.B, magnetics::INDUCTION_AXIS[j - 1], magnetics::INDUCTION_AXIS[j],
                curve[j - 1], curve[j]);
        }
    }
}

void sumMagnetomotiveForce(core::Circuit& circuit, SearchHost& host) {
    circuit.FMMC = 0;
    const int count = core::circuitColumnCount(circuit.NC);
    for (int i = 0; i < count; ++i) {
        const core::Column& column = circuit.columns[i];
        const double term = static_cast<double>(column.L) * static_cast<double>(column.H);
        // The running sum is rounded to Real after each column, so the order of the columns can
        // affect the last bits.
        circuit.FMMC =
            looked_up_each_trial::storeReal(term + circuit.FMMC, host, "evaluateCircuit: FMMC");
    }
}

EvaluationOutcome evaluateCircuit(core::Circuit& circuit, SearchHost& host) {
    const core::Column& chosen = circuit.columns[core::columnIndex(circuit.chosenColumn)];
    // The flux must be taken first, because computeInductions then overwrites the chosen column's
    // B too.
    circuit.flux = looked_up_each_trial::storeReal(
        static_cast<double>(chosen.B) * static_cast<double>(chosen.S), host,
        "evaluateCircuit: flux");

    const Real inadmissibleColumn = computeInductions(circuit, host);
    if (inadmissibleColumn != 0) {
        host.reportImpossibleCircuit(inadmissibleColumn);
        return EvaluationOutcome::ImpossibleCircuit;
    }

    computeFields(circuit, host);
    sumMagnetomotiveForce(circuit, host);
    circuit.difference = looked_up_each_trial::storeReal(
        static_cast<double>(circuit.FMMC) - circuit.FMMA, host, "evaluateCircuit: difference");
    return EvaluationOutcome::Completed;
}

EvaluationOutcome searchFlux(core::Circuit& circuit, SearchHost& host, long& trials) {
    core::Column& varied = circuit.columns[core::columnIndex(circuit.chosenColumn)];
    TrialStart current{varied.B, circuit.previousDifference};
    TrialStart before = current;
    trials = 0;
    for (;;) {
        ++trials;
        host.checkInterrupt();
        if (looked_up_each_trial::evaluateCircuit(circuit, host) ==
            EvaluationOutcome::ImpossibleCircuit) {
            return EvaluationOutcome::ImpossibleCircuit;
        }

        const double d = std::fabs(circuit.difference);
        const double p = std::fabs(circuit.previousDifference);
        const double tolerance = static_cast<double>(circuit.FMMA) / magnetics::TOLERANCE_DIVISOR;
        // A difference that has grown ends the walk as well, and the record keeps this last trial,
        // not the closer one before it.
        if (d > p || d < tolerance) return EvaluationOutcome::Completed;

        Real stepped = varied.B;
        if (circuit.difference > 0) {
            stepped = looked_up_each_trial::storeReal(
                static_cast<double>(varied.B) - magnetics::INDUCTION_STEP, host, "searchFlux: B");
        } else if (circuit.difference < 0) {
            stepped = looked_up_each_trial::storeReal(
                static_cast<double>(varied.B) + magnetics::INDUCTION_STEP, host, "searchFlux: B");
        }

        const TrialStart next{stepped, circuit.difference};
        // Looking two starts back also catches a walk that swings between two inductions without
        // ending.
        if (next == current || next == before) return EvaluationOutcome::Completed;

        varied.B = stepped;
        circuit.previousDifference = circuit.difference;
        before = current;
        current = next;
    }
}

}  // namespace looked_up_each_trial

}  // namespace

EvaluationOutcome searchLookingUpEachTrial(core::Circuit& circuit, SearchHost& host, long& trials) {
    return looked_up_each_trial::searchFlux(circuit, host, trials);
}

EvaluationOutcome evaluationLookingUpEachTrial(core::Circuit& circuit, SearchHost& host) {
    return looked_up_each_trial::evaluateCircuit(circuit, host);
}

}  // namespace magnetics
