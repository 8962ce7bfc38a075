#include "magnetics/circuit_evaluation.h"

#include <algorithm>
#include <cstddef>

#include "core/column_count.h"
#include "magnetics/checked_real.h"
#include "magnetics/magnetization_curves.h"

namespace magnetics {

namespace {

bool isAirGap(const Material* material) {
    return material != nullptr && material->isAir();
}

// Every column's induction from the flux, in column order. Returns the number of the
// first column whose induction its material does not admit (a name outside the catalogue
// admits none), or 0; the columns after it are left as they were.
Real computeInductions(core::Circuit& circuit, SearchHost& host) {
    const int count = core::circuitColumnCount(circuit.NC);
    for (int i = 0; i < count; ++i) {
        core::Column& column = circuit.columns[i];
        const Material* material = materialByName(column.material);
        if (isAirGap(material)) {
            // The enlarged section is not rounded to a Real before the division.
            const double section =
                static_cast<double>(column.S) * static_cast<double>(AIR_GAP_SECTION_FACTOR);
            column.B = storeQuotient(circuit.flux, section, host, "evaluateCircuit: B");
        } else {
            column.B = storeQuotient(circuit.flux, column.S, host, "evaluateCircuit: B");
            if (material == nullptr || !isAdmissible(*material, column.B))
                return static_cast<Real>(i + 1);
        }
    }
    return 0;
}

// H on the curve at an admissible B: the interval up to the first axis point strictly
// above B, or the top interval for B on the top point.
Real fieldOnCurve(Real B, const MagnetizationCurve& curve) {
    const auto above = std::upper_bound(INDUCTION_AXIS.begin(), INDUCTION_AXIS.end() - 1, B);
    const auto j = static_cast<std::size_t>(above - INDUCTION_AXIS.begin());
    return interpolateField(B, INDUCTION_AXIS[j - 1], INDUCTION_AXIS[j], curve[j - 1], curve[j]);
}

// Every column's field strength from its induction, once every induction is admitted (so
// every material is one of the catalogue's).
void computeFields(core::Circuit& circuit, SearchHost& host) {
    const int count = core::circuitColumnCount(circuit.NC);
    for (int i = 0; i < count; ++i) {
        core::Column& column = circuit.columns[i];
        const Material& material = *materialByName(column.material);
        if (material.isAir()) {
            column.H = storeQuotient(column.B, MU0, host, "evaluateCircuit: H");
        } else {
            column.H = fieldOnCurve(column.B, *material.curve);
        }
    }
}

// FMMC, stored as a Real after every column, each term L x H formed unrounded.
void sumMagnetomotiveForce(core::Circuit& circuit, SearchHost& host) {
    circuit.FMMC = 0;
    const int count = core::circuitColumnCount(circuit.NC);
    for (int i = 0; i < count; ++i) {
        const core::Column& column = circuit.columns[i];
        const double term = static_cast<double>(column.L) * static_cast<double>(column.H);
        circuit.FMMC = storeReal(term + circuit.FMMC, host, "evaluateCircuit: FMMC");
    }
}

}  // namespace

EvaluationOutcome evaluateCircuit(core::Circuit& circuit, SearchHost& host) {
    const core::Column& chosen = circuit.columns[core::columnIndex(circuit.chosenColumn)];
    circuit.flux = storeReal(static_cast<double>(chosen.B) * static_cast<double>(chosen.S), host,
                             "evaluateCircuit: flux");

    const Real inadmissibleColumn = computeInductions(circuit, host);
    if (inadmissibleColumn != 0) {
        host.reportImpossibleCircuit(inadmissibleColumn);
        return EvaluationOutcome::ImpossibleCircuit;
    }

    computeFields(circuit, host);
    sumMagnetomotiveForce(circuit, host);
    circuit.difference = storeReal(static_cast<double>(circuit.FMMC) - circuit.FMMA, host,
                                   "evaluateCircuit: difference");
    return EvaluationOutcome::Completed;
}

Real interpolateField(Real B, Real B1, Real B2, Real H1, Real H2) {
    const double rise = static_cast<double>(H2) - H1;
    const double offset = static_cast<double>(B) - B1;
    const double width = static_cast<double>(B2) - B1;
    return static_cast<Real>(rise * offset / width + H1);
}

}  // namespace magnetics
