#include "magnetics/circuit_evaluation.h"

#include "core/column_count.h"
#include "magnetics/checked_real.h"
#include "magnetics/magnetization_curves.h"
#include "magnetics/material_catalogue.h"

namespace magnetics {

namespace {

// The first axis point strictly above B; an induction on the top point keeps the last
// interval, so that it still has a point below it.
int bracketIndex(Real B) {
    for (int j = 0; j < CURVE_POINTS; ++j) {
        if (B < INDUCTION_AXIS[j]) return j;
    }
    return CURVE_POINTS - 1;
}

bool isAir(const Material* material) {
    return material != nullptr && material->isAir();
}

// Every column's induction from the flux, each tested before the next is computed.
// Returns the number of the first column outside its range, or 0 when all are within.
Real computeInductions(core::Circuit& circuit, SearchHost& host) {
    const int count = core::circuitColumnCount(circuit.NC);
    for (int i = 0; i < count; ++i) {
        core::Column& column = circuit.columns[i];
        const Material* material = materialByName(column.material);
        if (isAir(material)) {
            const double enlargedSection =
                static_cast<double>(column.S) * static_cast<double>(AIR_GAP_SECTION_FACTOR);
            column.B = storeQuotient(circuit.flux, enlargedSection, host, "evaluateCircuit: B");
        } else {
            column.B = storeQuotient(circuit.flux, column.S, host, "evaluateCircuit: B");
            // A name outside the catalogue admits no induction at all.
            if (material == nullptr || !isAdmissible(*material, column.B))
                return static_cast<Real>(i + 1);
        }
    }
    return 0;
}

void computeFields(core::Circuit& circuit, SearchHost& host) {
    const int count = core::circuitColumnCount(circuit.NC);
    for (int i = 0; i < count; ++i) {
        core::Column& column = circuit.columns[i];
        const Material* material = materialByName(column.material);
        if (isAir(material)) {
            column.H = storeQuotient(column.B, MU0, host, "evaluateCircuit: H");
        } else {
            const int j = bracketIndex(column.B);
            const MagnetizationCurve& curve = *material->curve;
            column.H = interpolateField(column.B, INDUCTION_AXIS[j - 1], INDUCTION_AXIS[j],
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
